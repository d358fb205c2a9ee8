#pragma once

#include "br/HxIBrEntity.h"

#include <set>
#include <vector>

namespace ObjKit
{

class HxObjBrBrep;
class HxObjBrComplex;
class HxObjBrEdge;
class HxObjBrFace;
class HxObjBrShell;
class HxObjBrVertex;

// Root of the boundary representation of one trimmed surface: it lists the faces, edges
// and vertices for whole-body walks and owns every other adapter object.
class HxObjBrFile : public HxIBrFile
{
public:
  HxObjBrFile() = default;
  ~HxObjBrFile() override;
  HxObjBrFile(const HxObjBrFile&) = delete;
  HxObjBrFile& operator=(const HxObjBrFile&) = delete;

  void next(const HxIBrBrep* pPrev, HxIBrBrep*& pOut) override;
  void next(const HxIBrVertex* pPrev, HxIBrVertex*& pOut) override;
  void next(const HxIBrShell* pPrev, HxIBrShell*& pOut) override;
  void next(const HxIBrFace* pPrev, HxIBrFace*& pOut) override;
  void next(const HxIBrEdge* pPrev, HxIBrEdge*& pOut) override;
  void next(const HxIBrComplex* pPrev, HxIBrComplex*& pOut) override;
  int setSubentPath(const void*) override { return 0; }
  HxIBrFile* getIBr() override { return this; }

  void setBody(HxObjBrBrep* pBody) { m_pBody = pBody; }
  void setComplex(HxObjBrComplex* pComplex);
  // Takes ownership of an adapter object.
  void adopt(HxIBrEntity* pEntity) { m_ownedEntities.insert(pEntity); }
  // Lists the faces, edges and vertices (each point once) reached from the body.
  void formEntityList();
  void clearEntityList();
  const std::vector<HxObjBrVertex*>& vertexList() const { return m_vertexList; }
  const std::vector<HxObjBrEdge*>& edgeList() const { return m_edgeList; }
  std::size_t ownedCount() const { return m_ownedEntities.size(); }

private:
  void listEdgeVertices(HxObjBrEdge* pEdge);

  HxObjBrBrep* m_pBody = nullptr;
  HxObjBrComplex* m_pComplex = nullptr;
  unsigned m_facePos = 0;
  unsigned m_vertexPos = 0;
  unsigned m_edgePos = 0;
  unsigned m_shellPos = 0;
  std::vector<HxObjBrShell*> m_shellList;
  std::vector<HxObjBrFace*> m_faceList;
  std::vector<HxObjBrEdge*> m_edgeList;
  std::vector<HxObjBrVertex*> m_vertexList;
  std::set<HxIBrEntity*> m_ownedEntities;
};

} // namespace ObjKit
