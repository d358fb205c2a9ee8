#include "document/brep/HxObjBrComplex.h"
#include "document/brep/HxObjBrRing.h"
#include "document/brep/HxObjBrShell.h"

namespace ObjKit
{

void HxObjBrComplex::next(const HxIBrShell* pPrev, HxIBrShell*& pOut)
{
  ringNext<HxObjBrShell, HxIBrShell>(m_pShell, pPrev, pOut);
}

void HxObjBrComplex::setShell(HxObjBrShell* pShell)
{
  m_pShell = pShell;
  pShell->setNext(pShell);
}

} // namespace ObjKit
