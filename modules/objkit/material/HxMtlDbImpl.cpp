#include "material/HxMtlDbImpl.h"
#include "material/HxMtlIteratorImpl.h"

namespace ObjKit
{

HxSmartPtr<HxMtlImpl> HxMtlDbImpl::addMaterial(const HxString& name, const HxString& path)
{
  HxSmartPtr<HxMtlImpl> pMaterial = HxMtlImpl::createObject();
  pMaterial->init(name, path);
  m_materials[name] = pMaterial;
  m_pCurrent = pMaterial;
  return pMaterial;
}

HxSmartPtr<HxMtl> HxMtlDbImpl::createMaterial(const HxString& name)
{
  HxSmartPtr<HxMtlImpl> pMaterial = HxMtlImpl::createObject();
  pMaterial->init(name, HxString());
  m_materials[name] = pMaterial;
  return HxSmartPtr<HxMtl>(pMaterial.get());
}

HxSmartPtr<HxMtl> HxMtlDbImpl::getMaterial(const HxString& name, bool create)
{
  HxSmartPtr<HxMtlImpl> pFound = findMaterial(name);
  if (!pFound.isNull())
    return HxSmartPtr<HxMtl>(pFound.get());
  return create ? createMaterial(name) : HxSmartPtr<HxMtl>();
}

HxSmartPtr<HxMtlImpl> HxMtlDbImpl::findMaterial(const HxString& name) const
{
  const auto it = m_materials.find(name);
  return it == m_materials.end() ? HxSmartPtr<HxMtlImpl>() : it->second;
}

unsigned HxMtlDbImpl::appendMaterials(HxMtlDbImpl* pOther)
{
  if (!pOther || pOther == this || pOther->m_materials.empty())
    return 0;
  unsigned moved = 0;
  for (auto& entry : pOther->m_materials)
  {
    m_materials[entry.first] = entry.second;
    entry.second.release();
    ++moved;
  }
  return moved;
}

void HxMtlDbImpl::materialMapPut(const HxDbStub* pObject, const HxSmartPtr<HxMtlImpl>& pMaterial)
{
  m_objectMaterials[pObject] = HxSmartPtr<HxMtl>(pMaterial.get());
}

HxSmartPtr<HxMtl> HxMtlDbImpl::materialMapFind(const HxDbStub* pObject) const
{
  const auto it = m_objectMaterials.find(pObject);
  return it == m_objectMaterials.end() ? HxSmartPtr<HxMtl>() : it->second;
}

HxSmartPtr<HxMtlIterator> HxMtlDbImpl::createMtlIterator() const
{
  HxSmartPtr<HxMtlIteratorImpl> pIterator = HxMtlIteratorImpl::createObject();
  pIterator->setMaterials(m_materials);
  return HxSmartPtr<HxMtlIterator>(pIterator.get());
}

} // namespace ObjKit
