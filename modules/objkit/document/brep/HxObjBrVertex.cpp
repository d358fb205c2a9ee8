#include "document/brep/HxObjBrVertex.h"
#include "document/brep/HxObjBrFace.h"
#include "document/brep/HxObjBrLoop.h"

namespace ObjKit
{

void HxObjBrVertex::addEdge(HxObjBrEdge* pEdge)
{
  if (pEdge)
    m_edges.push_back(pEdge);
}

bool HxObjBrVertex::getParamPoint(HxGePoint2d& point, const HxIBrLoop* pLoop) const
{
  const HxObjBrLoop* pObjLoop = dynamic_cast<const HxObjBrLoop*>(pLoop);
  if (!pObjLoop || !pObjLoop->GetFace() || !pObjLoop->GetFace()->surface())
    return false;
  point = pObjLoop->GetFace()->surface()->paramOf(m_point, HxGeContext::gTol);
  return true;
}

} // namespace ObjKit
