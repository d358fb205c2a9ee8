#pragma once

#include "br/HxIBrEntity.h"

namespace ObjKit {

class HxObjBrCoedge;
class HxObjBrFace;
class HxObjBrVertex;

// One trim or hole loop of the face: a ring of coedges.
class HxObjBrLoop : public HxIBrLoop
{
public:
  HxIBrFace* getFace() const override;
  void next(const HxIBrVertex* pPrev, HxIBrVertex*& pOut) override;
  void next(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut) override;
  HxIBrCoedge* find(const HxIBrEdge* pEdge) const override;
  const HxGeCurve2d* getParamCurve(const HxIBrCoedge* pCoedge) const override;
  bool getParamCurveAsNurb(const HxIBrCoedge* pCoedge, HxGeNurbCurve2d& curve) const override;
  bool getEdgeOrientToLoop(const HxIBrCoedge*) const override { return true; }
  // A loop's curves are known in the surface's parameter plane only.
  HxGeCurve3d* getOrientedCurve(const HxIBrCoedge*) const override { return nullptr; }
  bool getOrientedCurveAsNurb(const HxIBrCoedge*, HxGeNurbCurve3d&) const override { return false; }
  int getType() const override { return 0; }

  void addCoedge(HxObjBrCoedge* pCoedge);
  HxObjBrCoedge* getCoedge() const { return m_pCoedge; }
  HxObjBrCoedge* getLastCoedge() const { return m_pCoedge ? m_pLastCoedge : nullptr; }
  void setCoedge(HxObjBrCoedge* pCoedge) { m_pCoedge = pCoedge; }
  void setFace(HxObjBrFace* pFace) { m_pFace = pFace; }
  HxObjBrFace* GetFace() const { return m_pFace; }
  // The loop's vertex ring; the document sets none, so a walk over it gives nothing.
  void SetVertex(HxObjBrVertex* pVertex) { m_pVertex = pVertex; }
  HxObjBrVertex* getVertex() const { return m_pVertex; }
  HxObjBrLoop* getNext() const { return m_pNext; }
  void setNext(HxObjBrLoop* pNext) { m_pNext = pNext; }

private:
  HxObjBrFace* m_pFace = nullptr;
  HxObjBrLoop* m_pNext = nullptr;
  HxObjBrCoedge* m_pCoedge = nullptr;
  HxObjBrVertex* m_pVertex = nullptr;
  HxObjBrCoedge* m_pLastCoedge = nullptr;
};

} // namespace ObjKit
