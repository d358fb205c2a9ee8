#include "br/HxBrTraversers.h"

namespace HxBrTraversers
{
namespace
{
// Collects a cyclic sequence: the owner's next from null gives the first element, each
// later call the one after; a repeat of the first element or null ends the walk. The
// bound guards against an implementation whose ring never closes.
template <class Element, class Owner>
std::vector<Element*> walk(Owner* pOwner)
{
  std::vector<Element*> out;
  if (!pOwner)
    return out;
  try
  {
    Element* pFirst = nullptr;
    pOwner->next(static_cast<const Element*>(nullptr), pFirst);
    for (Element* pCurrent = pFirst; pCurrent && out.size() < 1000000;)
    {
      out.push_back(pCurrent);
      Element* pNext = nullptr;
      pOwner->next(static_cast<const Element*>(pCurrent), pNext);
      if (!pNext || pNext == pFirst)
        break;
      pCurrent = pNext;
    }
  }
  catch (...)
  {
    // An implementation that has no element of this kind throws at the first step, which
    // leaves the walk empty; a throw later ends the walk with what came before it.
  }
  return out;
}
} // namespace

std::vector<HxIBrFace*> faces(const HxBrBrep& brep) { return walk<HxIBrFace>(brep.impl()); }
std::vector<HxIBrEdge*> edges(const HxBrBrep& brep) { return walk<HxIBrEdge>(brep.impl()); }
std::vector<HxIBrVertex*> vertices(const HxBrBrep& brep) { return walk<HxIBrVertex>(brep.impl()); }
std::vector<HxIBrLoop*> loops(HxIBrFace* pFace) { return walk<HxIBrLoop>(pFace); }
std::vector<HxIBrCoedge*> coedges(HxIBrLoop* pLoop) { return walk<HxIBrCoedge>(pLoop); }
std::vector<HxIBrFace*> faces(HxIBrShell* pShell) { return walk<HxIBrFace>(pShell); }

} // namespace HxBrTraversers
