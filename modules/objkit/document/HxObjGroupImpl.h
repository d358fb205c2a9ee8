#pragma once

#include "document/HxObjIndexPool.h"
#include "objtoolkit/HxObjGroup.h"

#include <vector>

namespace ObjKit
{

class HxObjDbImpl;

// The entities of one o or g statement, in statement order; the group owns them.
class HxObjGroupImpl : public HxObjGroup
{
  HX_DECLARE_MEMBERS(HxObjGroupImpl);

  HxObjGroupImpl() = default;
  ~HxObjGroupImpl() override;
  HxObjGroupImpl(const HxObjGroupImpl&) = delete;
  HxObjGroupImpl& operator=(const HxObjGroupImpl&) = delete;


  bool isEmpty() const override { return m_entities.empty(); }
  HxString getGroupName() const override { return m_name; }
  HxSmartPtr<HxObjEntityIterator> createEntitiesIterator() override;
  HxResult getGroupShell(HxArray<HxGePoint3d>& vertices, HxArray<HxGePoint2d>& texCoords,
                         HxArray<HxGeVector3d>& normals, HxArray<unsigned>& faces,
                         HxArray<HxSmartPtr<HxMtl>>& materials) override;
  HxResult getFaceMaterials(HxArray<HxSmartPtr<HxMtl>>& materials) override;

  // Takes ownership of the entity.
  void addEntity(HxObjGeomEntity* pEntity) { m_entities.push_back(pEntity); }

  HxObjDbImpl* m_pDb = nullptr;
  HxString m_name;
  std::vector<HxObjGeomEntity*> m_entities;
  // Storage for the index lists of the faces read into the group; it outlives them.
  HxObjIndexPool m_indexPool;
};

} // namespace ObjKit
