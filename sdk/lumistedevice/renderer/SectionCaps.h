#pragma once

#include "vectorizer/DisplayList.h"

#include "ge/HxGePlane.h"

#include <vector>

// The faces a section closes a solid's cut with, made from the solid's own triangles so that
// each cap shows in the colour of what was cut.
namespace lumistedevice {

struct SectionCaps
{
  // Per cut triangle batch and plane: the cap's triangles in the batch's colour and
  // transparency, facing away from the kept side, then the cut's outline as lines.
  std::vector<DisplayBatch> batches;
  // Whether some cut left an outline that does not close (a shell with a gap): that cut has
  // no cap here.
  bool openCuts = false;
};

// The caps the planes cut from the closed shells of the triangle batches, lying a little off
// each plane towards the side it cuts away (by a share of the batches' size), so that they
// show in front of the cut faces. A cut whose outline does not close, or has more than a few
// thousand corners, is left without a cap. Without faces only the outlines are made.
SectionCaps sectionCaps(const std::vector<DisplayBatch>& batches, const std::vector<HxGePlane>& planes,
                        bool faces = true);

} // namespace lumistedevice
