#include "document/brep/HxObjBrShell.h"
#include "document/brep/HxObjBrComplex.h"
#include "document/brep/HxObjBrFace.h"
#include "document/brep/HxObjBrRing.h"

namespace ObjKit
{

HxIBrComplex* HxObjBrShell::getComplex() const { return m_pComplex; }

void HxObjBrShell::next(const HxIBrFace* pPrev, HxIBrFace*& pOut)
{
  ringNext<HxObjBrFace, HxIBrFace>(m_pFace, pPrev, pOut);
}

void HxObjBrShell::SetFace(HxObjBrFace* pFace)
{
  m_pFace = pFace;
  pFace->setNext(pFace);
}

} // namespace ObjKit
