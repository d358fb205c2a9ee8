#include "document/brep/HxObjBrEdge.h"
#include "document/brep/HxObjBrCoedge.h"
#include "document/brep/HxObjBrVertex.h"

namespace ObjKit {

HxIBrVertex* HxObjBrEdge::getVertex1() const
{
  return m_pStart;
}
HxIBrVertex* HxObjBrEdge::getVertex2() const
{
  return m_pEnd;
}

int HxObjBrEdge::getGeCurve(HxGeCurve3d*& pCurve) const
{
  pCurve = getGeCurve();
  return kBrOk;
}

void HxObjBrEdge::next(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut)
{
  const HxIBrCoedge* pCurrent = pOut ? pOut : pPrev;
  HxObjBrCoedge* pCast = pPrev ? dynamic_cast<HxObjBrCoedge*>(const_cast<HxIBrCoedge*>(pCurrent)) : nullptr;
  pOut = pCast ? static_cast<HxIBrCoedge*>(pCast) : static_cast<HxIBrCoedge*>(m_pCoedge);
}

} // namespace ObjKit
