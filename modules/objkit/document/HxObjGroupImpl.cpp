/*
 * Owns a group's entities and passes shell and material requests to the document, whose pools the
 * face indices refer to. Once the document is gone these requests return kNullPtr.
 */
#include "document/HxObjGroupImpl.h"
#include "document/HxObjDbImpl.h"
#include "document/HxObjEntityIteratorImpl.h"

namespace ObjKit {

HxObjGroupImpl::~HxObjGroupImpl()
{
  // This body runs before the members are destroyed, so the faces are gone before m_indexPool
  // checks its blocks for shared lists.
  for (HxObjGeomEntity* pEntity : m_entities)
    delete pEntity;
}

HxSmartPtr<HxObjEntityIterator> HxObjGroupImpl::createEntitiesIterator()
{
  HxSmartPtr<HxObjEntityIteratorImpl> pIterator = HxObjEntityIteratorImpl::createObject();
  pIterator->setGroup(HxSmartPtr<HxObjGroupImpl>(this));
  // Leading faces are skipped here; a caller wanting them must call start(false).
  pIterator->start(true);
  return HxSmartPtr<HxObjEntityIterator>(pIterator.get());
}

HxResult HxObjGroupImpl::getGroupShell(HxArray<HxGePoint3d>& vertices, HxArray<HxGePoint2d>& texCoords,
                                       HxArray<HxGeVector3d>& normals, HxArray<unsigned>& faces,
                                       HxArray<HxSmartPtr<HxMtl>>& materials)
{
  if (!m_pDb)
    return kNullPtr;
  return m_pDb->getGroupShell(HxSmartPtr<HxObjGroup>(this), vertices, texCoords, normals, faces, materials);
}

HxResult HxObjGroupImpl::getFaceMaterials(HxArray<HxSmartPtr<HxMtl>>& materials)
{
  if (!m_pDb)
    return kNullPtr;
  return m_pDb->getFaceMaterials(HxSmartPtr<HxObjGroup>(this), materials);
}

} // namespace ObjKit
