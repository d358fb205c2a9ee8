#pragma once

#include "objtoolkit/HxMtlDb.h"
#include "objtoolkit/HxObjGroup.h"
#include "kit/HxResult.h"

class HxBrBrep;

namespace ObjKit
{

// Everything one OBJ file states, held in memory.
class HxObjDb : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjDb);


  // True when no group holds an entity or no vertex was read.
  virtual bool isEmpty() const = 0;
  virtual HxSmartPtr<HxObjGroupIterator> createGroupsIterator() = 0;
  virtual HxSmartPtr<HxMtlDb> getMtlDb() const = 0;
  // The faces of a group as one shell: one vertex list with matching texture
  // coordinates and normals, a face list (count, indices...) and face materials.
  virtual HxResult getGroupShell(HxSmartPtr<HxObjGroup> group, HxArray<HxGePoint3d>& vertices,
                                 HxArray<HxGePoint2d>& texCoords, HxArray<HxGeVector3d>& normals,
                                 HxArray<unsigned>& faces, HxArray<HxSmartPtr<HxMtl>>& materials) = 0;
  // The trimmed surface as a boundary representation, valid while the document lives.
  virtual HxResult getBrep(HxBrBrep& brep, const HxObjSurface* pSurface) = 0;
  virtual bool getVS(HxArray<HxGePoint3d>& points, const HxArray<unsigned>& indices) const = 0;
  virtual bool getVTS(HxArray<HxGePoint2d>& points, const HxArray<unsigned>& indices) const = 0;
  virtual bool getVNS(HxArray<HxGeVector3d>& normals, const HxArray<unsigned>& indices) const = 0;
  virtual bool getVPS(HxArray<HxGePoint3d>& points, const HxArray<unsigned>& indices) const = 0;
  // Adds smooth normals to the faces of the group that have none.
  virtual void calculateVertexNormals(HxSmartPtr<HxObjGroup> group) = 0;
};

typedef HxSmartPtr<HxObjDb> HxObjDbPtr;

} // namespace ObjKit
