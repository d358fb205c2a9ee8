#pragma once

#include "io/IfcValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ifcimport {

// The triangles of a triangulated face set as the kernels draw them, their corners zero-based:
// each of its index list that names three points of its coordinate list, in their order, the
// repeats of an earlier one left out (some writers list each face more than once).
struct FaceSetTriangles
{
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<bool> kept;     // one per triangle of the index list, for a colour per face
  std::size_t unreadable = 0; // left out for naming no point of the list, or not three
};

FaceSetTriangles faceSetTriangles(const IfcValue& indexList, std::size_t points);

} // namespace ifcimport
