#include "document/brep/HxObjBrFace.h"
#include "document/brep/HxObjBrLoop.h"
#include "document/brep/HxObjBrRing.h"
#include "document/brep/HxObjBrShell.h"

namespace ObjKit
{

bool HxObjBrFace::getSurfaceAsNurb(HxGeNurbSurface& surface) const
{
  if (!m_pSurface)
    return false;
  surface = *m_pSurface;
  return true;
}

bool HxObjBrFace::getSurfaceType(HxGe::EntityId& type) const
{
  type = HxGe::kNurbSurface;
  return true;
}

HxIBrShell* HxObjBrFace::getShell() const { return m_pShell; }

void HxObjBrFace::next(const HxIBrLoop* pPrev, HxIBrLoop*& pOut)
{
  ringNext<HxObjBrLoop, HxIBrLoop>(m_pLoop, pPrev, pOut);
}

void HxObjBrFace::addLoop(HxObjBrLoop* pLoop)
{
  pLoop->setFace(this);
  ringAppend(m_pLoop, pLoop);
}

} // namespace ObjKit
