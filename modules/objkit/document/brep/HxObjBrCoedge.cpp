#include "document/brep/HxObjBrCoedge.h"
#include "document/brep/HxObjBrEdge.h"
#include "document/brep/HxObjBrLoop.h"

namespace ObjKit
{

HxIBrEdge* HxObjBrCoedge::getEdge() const { return m_pEdge; }
HxIBrLoop* HxObjBrCoedge::getLoop() const { return m_pLoop; }

// An edge has exactly one coedge, so the walk around it stays on this one.
void HxObjBrCoedge::nextOnEdge(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut)
{
  if (!pPrev)
  {
    pOut = this;
    return;
  }
  const HxIBrCoedge* pCurrent = pOut ? pOut : pPrev;
  HxObjBrCoedge* pCast = dynamic_cast<HxObjBrCoedge*>(const_cast<HxIBrCoedge*>(pCurrent));
  pOut = pCast ? static_cast<HxIBrCoedge*>(pCast) : const_cast<HxIBrCoedge*>(pPrev);
}

} // namespace ObjKit
