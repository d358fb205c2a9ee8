#pragma once

#include "objtoolkit/HxObjGroup.h"

namespace ObjKit
{

class HxObjDbImpl;

// Walks the groups of a document; it must not outlive the document.
class HxObjGroupIteratorImpl : public HxObjGroupIterator
{
  HX_DECLARE_MEMBERS(HxObjGroupIteratorImpl);


  void setDb(HxObjDbImpl* pDb) { m_pDb = pDb; }
  void start(bool atBeginning = true) override;
  bool done() const override { return m_index >= count(); }
  unsigned item() const override { return m_index; }
  HxSmartPtr<HxObjGroup> element() const override;
  void step(bool forward = true) override { m_index = forward ? m_index + 1 : m_index - 1; }
  bool seek(const unsigned& position) override;

private:
  unsigned count() const;

  unsigned m_index = 0;
  HxObjDbImpl* m_pDb = nullptr;
};

} // namespace ObjKit
