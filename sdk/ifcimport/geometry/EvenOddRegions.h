#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// What a region's loops bound.
enum class LoopsBound
{
  // What they mean to: they touch at most. `pieces` is emptied.
  AsMeant,
  // They cross or overlap one another, or a hole lies outside the outer loop or inside another
  // hole (IFC forbids such profiles): `pieces` takes the area they bound an odd number of
  // times, as regions whose loops do neither (they may meet at a corner).
  OddTimes,
  // They cross too often to be sorted out in good time. `pieces` is emptied.
  Unsorted
};

// What the region's loops bound, and where they do not bound what they mean to, the pieces
// of what they bound an odd number of times.
LoopsBound evenOddRegions(const Region& region, std::vector<Region>& pieces);

} // namespace ifcimport
