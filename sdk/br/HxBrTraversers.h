#pragma once

#include "br/HxBrBrep.h"

#include <vector>

// Walks over the topology of a boundary representation. Each function collects one ring
// or list through the implementation's "next" protocol: start from null, stop at the first
// element met again (or at null).
namespace HxBrTraversers
{
  std::vector<HxIBrFace*> faces(const HxBrBrep& brep);
  std::vector<HxIBrEdge*> edges(const HxBrBrep& brep);
  std::vector<HxIBrVertex*> vertices(const HxBrBrep& brep);
  std::vector<HxIBrLoop*> loops(HxIBrFace* pFace);
  std::vector<HxIBrCoedge*> coedges(HxIBrLoop* pLoop);
  std::vector<HxIBrFace*> faces(HxIBrShell* pShell);
}
