#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ifcimport {

// Faces of an indexed face set that repeat an earlier face of the set: the same corners in
// the same cyclic order, whichever corner the face starts from. A face turned the other way
// is another face (the back of the first), and is kept.

// One flag per triangle, true for each repeat of an earlier one.
std::vector<bool> repeatedTriangles(const std::vector<std::array<std::uint32_t, 3>>& triangles);

// One flag per face; a face is its loops' corner indexes, the outer loop first.
std::vector<bool> repeatedFaces(const std::vector<std::vector<std::vector<std::uint32_t>>>& faces);

} // namespace ifcimport
