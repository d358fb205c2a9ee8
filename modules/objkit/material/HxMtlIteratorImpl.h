#pragma once

#include "material/HxMtlDbImpl.h"

namespace ObjKit {

// Walks a copy of a material database's map taken at creation.
class HxMtlIteratorImpl : public HxMtlIterator
{
  HX_DECLARE_MEMBERS(HxMtlIteratorImpl);

  void setMaterials(const HxMtlMap& materials);
  void start() override { m_current = m_materials.begin(); }
  bool done() const override { return m_current == m_materials.end(); }
  HxMtlEntry item() const override;
  void step() override;
  HxSmartPtr<HxMtl> element() const override;

private:
  HxMtlMap m_materials;
  HxMtlMap::const_iterator m_current = m_materials.end();
};

} // namespace ObjKit
