#pragma once

#include "document/HxObjGroupImpl.h"
#include "document/HxObjPools.h"
#include "material/HxMtlDbImpl.h"
#include "objtoolkit/HxObjDb.h"

#include <unordered_map>
#include <vector>

class HxGeNurbCurve2d;
class HxGeNurbSurface;

namespace ObjKit {

// Everything one OBJ file states: four vertex pools and the 2D curve list, each with a
// placeholder at index 0 so that an OBJ index n names entry n; the groups; the material
// database; and the free-form state of the statements being read.
class HxObjDbImpl : public HxObjDb
{
  HX_DECLARE_MEMBERS(HxObjDbImpl);

  HxObjDbImpl();
  ~HxObjDbImpl() override;

  bool isEmpty() const override;
  HxSmartPtr<HxObjGroupIterator> createGroupsIterator() override;
  HxSmartPtr<HxMtlDb> getMtlDb() const override;
  HxResult getGroupShell(HxSmartPtr<HxObjGroup> group, HxArray<HxGePoint3d>& vertices, HxArray<HxGePoint2d>& texCoords,
                         HxArray<HxGeVector3d>& normals, HxArray<unsigned>& faces,
                         HxArray<HxSmartPtr<HxMtl>>& materials) override;
  HxResult getBrep(HxBrBrep& brep, const HxObjSurface* pSurface) override;
  bool getVS(HxArray<HxGePoint3d>& points, const HxArray<unsigned>& indices) const override;
  bool getVTS(HxArray<HxGePoint2d>& points, const HxArray<unsigned>& indices) const override;
  bool getVNS(HxArray<HxGeVector3d>& normals, const HxArray<unsigned>& indices) const override;
  bool getVPS(HxArray<HxGePoint3d>& points, const HxArray<unsigned>& indices) const override;
  void calculateVertexNormals(HxSmartPtr<HxObjGroup> group) override;

  HxResult getFaceMaterials(HxSmartPtr<HxObjGroup> group, HxArray<HxSmartPtr<HxMtl>>& materials);
  void addGroup(const HxSmartPtr<HxObjGroupImpl>& pGroup);
  void putVS(unsigned count, const HxGePoint3d* pPoints, HxArray<unsigned>& indices, const int* pIndexMap = nullptr);
  void putVWS(unsigned count, const HxGePoint3d* pPoints, const double* pWeights, HxArray<unsigned>& indices);
  void putVTS(unsigned count, const HxGePoint2d* pPoints, HxArray<unsigned>& indices);
  void putVNS(unsigned count, const HxGeVector3d* pNormals, HxArray<unsigned>& indices);
  void putFace(const HxArray<HxGePoint3d>& points, const HxArray<HxGePoint2d>& texCoords);
  // New geometry owned by the caller; null for a null entity or one that does not describe a spline.
  HxGeNurbCurve2d* buildNurbCurve2d(const HxObjCurve2D* pCurve, bool periodic) const;
  HxGeNurbSurface* buildNurbSurface(const HxObjSurface* pSurface) const;
  // The group's position in the group list, or -1 when the document does not hold it.
  int groupIndex(const HxObjGroup* pGroup) const;

  HxSmartPtr<HxMtlDbImpl> m_pMtlDb;
  std::vector<HxObjVertex> m_vertices;
  std::vector<HxGePoint2d> m_texCoords;
  std::vector<HxGeVector3d> m_normals;
  std::vector<HxObjVertexPoint> m_paramVertices;
  std::vector<HxObjCurve2D*> m_curves2d;
  unsigned m_cstype = kCstypeBSpline;
  bool m_rational = false;
  unsigned m_degreeU = 0;
  unsigned m_degreeV = 0;
  HxObjGeomEntity* m_pPendingGeom = nullptr;
  HxObjCurve2D* m_pPendingCurve2d = nullptr;
  std::vector<HxSmartPtr<HxObjGroupImpl>> m_groups;
  HxSmartPtr<HxObjGroupImpl> m_pCurGroup;
  // Where each group sits in m_groups: files with many groups ask for each one.
  mutable std::unordered_map<const HxObjGroup*, std::size_t> m_groupIndex;

private:
  // The document's own group behind the caller's pointer, or null when it holds no such group.
  HxObjGroupImpl* ownGroup(const HxSmartPtr<HxObjGroup>& group) const;
  HxGeVector3d faceNormal(const HxObjFace& face) const;
};

} // namespace ObjKit
