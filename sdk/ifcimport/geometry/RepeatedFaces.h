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

// One flag per face of a shell, true for a face that other faces cover again: each of its
// sides is run its way by another face too, and once more than the other way, so that
// without it every one of its sides is met (Revit writes the face of a wall's top as one
// polygon and again as a fan of triangles over its corners). A face whose sides are each met
// once, or whose copy has corners along its sides that it lacks, is kept; of two copies, the
// first goes.
std::vector<bool> facesCoveredAgain(const std::vector<std::vector<std::vector<std::uint32_t>>>& faces);

} // namespace ifcimport
