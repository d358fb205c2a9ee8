#pragma once

#include "br/HxIBrEntity.h"

#include <memory>

namespace ObjKit
{

class HxObjBrEdge;
class HxObjBrLoop;

// The use of an edge by a loop, with the trimming curve in the surface's parameter plane.
class HxObjBrCoedge : public HxIBrCoedge
{
public:
  HxIBrEdge* getEdge() const override;
  HxIBrLoop* getLoop() const override;
  void nextOnEdge(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut) override;

  void setEdge(HxObjBrEdge* pEdge) { m_pEdge = pEdge; }
  HxObjBrEdge* GetEdge() const { return m_pEdge; }
  void setLoop(HxObjBrLoop* pLoop) { m_pLoop = pLoop; }
  HxObjBrLoop* GetLoop() const { return m_pLoop; }
  // Takes ownership of the curve.
  void setHxGeNurbCurve2d(HxGeNurbCurve2d* pCurve) { m_pParamCurve.reset(pCurve); }
  HxGeNurbCurve2d* getHxGeNurbCurve2d() const { return m_pParamCurve.get(); }
  HxObjBrCoedge* getNext() const { return m_pNext; }
  void setNext(HxObjBrCoedge* pNext) { m_pNext = pNext; }

private:
  HxObjBrLoop* m_pLoop = nullptr;
  HxObjBrEdge* m_pEdge = nullptr;
  HxObjBrCoedge* m_pNext = nullptr;
  std::unique_ptr<HxGeNurbCurve2d> m_pParamCurve;
};

} // namespace ObjKit
