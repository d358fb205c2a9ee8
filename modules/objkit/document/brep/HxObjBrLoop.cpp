#include "document/brep/HxObjBrLoop.h"
#include "document/brep/HxObjBrCoedge.h"
#include "document/brep/HxObjBrEdge.h"
#include "document/brep/HxObjBrFace.h"
#include "document/brep/HxObjBrRing.h"
#include "document/brep/HxObjBrVertex.h"

namespace ObjKit
{

HxIBrFace* HxObjBrLoop::getFace() const { return m_pFace; }

void HxObjBrLoop::next(const HxIBrVertex* pPrev, HxIBrVertex*& pOut)
{
  ringNext<HxObjBrVertex, HxIBrVertex>(m_pVertex, pPrev, pOut);
}

void HxObjBrLoop::next(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut)
{
  ringNext<HxObjBrCoedge, HxIBrCoedge>(m_pCoedge, pPrev, pOut);
}

void HxObjBrLoop::addCoedge(HxObjBrCoedge* pCoedge)
{
  pCoedge->setLoop(this);
  ringAppend(m_pCoedge, pCoedge);
  m_pLastCoedge = pCoedge;
}

HxIBrCoedge* HxObjBrLoop::find(const HxIBrEdge* pEdge) const
{
  HxObjBrCoedge* pCoedge = m_pCoedge;
  while (pCoedge)
  {
    if (pCoedge->GetEdge() == pEdge)
      return pCoedge;
    pCoedge = pCoedge->getNext() == m_pCoedge ? nullptr : pCoedge->getNext();
  }
  return nullptr;
}

const HxGeCurve2d* HxObjBrLoop::getParamCurve(const HxIBrCoedge* pCoedge) const
{
  const HxObjBrCoedge* pObjCoedge = dynamic_cast<const HxObjBrCoedge*>(pCoedge);
  return pObjCoedge ? pObjCoedge->getHxGeNurbCurve2d() : nullptr;
}

bool HxObjBrLoop::getParamCurveAsNurb(const HxIBrCoedge* pCoedge, HxGeNurbCurve2d& curve) const
{
  const HxObjBrCoedge* pObjCoedge = dynamic_cast<const HxObjBrCoedge*>(pCoedge);
  if (!pObjCoedge || !pObjCoedge->getHxGeNurbCurve2d())
    return false;
  curve = *pObjCoedge->getHxGeNurbCurve2d();
  return true;
}

} // namespace ObjKit
