#pragma once

#include "ge/HxGePoint3d.h"

#include <cstdint>
#include <vector>

namespace lumiste {

// A tube along a path as a shell: a ring of `segments` vertices around each path point with
// that point's radius, joined ring to ring by quadrilaterals. Capping bit 1 closes the start
// and bit 2 the end with a polygon (rings of radius 0 are not closed). Faces are
// count-prefixed, as shells take them.
struct TubeShell
{
  std::vector<HxGePoint3d> vertices;
  std::vector<std::int32_t> faces;
};

// Fails (false) for fewer than two points, a radius count that differs from the point count,
// fewer than three segments, a negative radius, or a path of zero length.
bool makeTubeShell(const std::vector<HxGePoint3d>& path, const std::vector<double>& radii, int capping,
                   int segments, TubeShell& out);

} // namespace lumiste
