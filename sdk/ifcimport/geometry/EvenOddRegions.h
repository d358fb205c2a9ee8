#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// Whether the region's loops cross or overlap one another, or a hole lies outside the outer
// loop or inside another hole, so that they do not bound what they mean to (IFC forbids such
// profiles); then `pieces` takes the area they bound an odd number of times, as regions whose
// loops do neither (they may meet at a corner), and the answer is true. False, `pieces`
// emptied, for a region whose loops only touch, and for one whose loops cross too often to be
// sorted out in good time.
bool evenOddRegions(const Region& region, std::vector<Region>& pieces);

} // namespace ifcimport
