#include "material/HxMtlIteratorImpl.h"

namespace ObjKit {

void HxMtlIteratorImpl::setMaterials(const HxMtlMap& materials)
{
  m_materials = materials;
  start();
}

void HxMtlIteratorImpl::step()
{
  if (!done())
    ++m_current;
}

HxMtlEntry HxMtlIteratorImpl::item() const
{
  return done() ? HxMtlEntry() : HxMtlEntry(m_current->first, element());
}

HxSmartPtr<HxMtl> HxMtlIteratorImpl::element() const
{
  return done() ? HxSmartPtr<HxMtl>() : HxSmartPtr<HxMtl>(m_current->second.get());
}

} // namespace ObjKit
