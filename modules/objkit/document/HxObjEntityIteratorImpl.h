#pragma once

#include "document/HxObjGroupImpl.h"

namespace ObjKit
{

// Walks the entities of a group, optionally passing over its faces; keeps the group alive.
class HxObjEntityIteratorImpl : public HxObjEntityIterator
{
  HX_DECLARE_MEMBERS(HxObjEntityIteratorImpl);


  void setGroup(const HxSmartPtr<HxObjGroupImpl>& pGroup) { m_pGroup = pGroup; }
  void start(bool skipFaces = true) override;
  bool done() const override { return m_index >= count(); }
  unsigned item() const override { return m_index; }
  void step(bool skipFaces = true) override;
  bool seek(const unsigned& position) override;
  HxObjGeomEntity* element() const override;

private:
  unsigned count() const;
  void skipFaces();

  HxSmartPtr<HxObjGroupImpl> m_pGroup;
  unsigned m_index = 0;
};

} // namespace ObjKit
