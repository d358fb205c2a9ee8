#pragma once

#include "geometry/MeshTypes.h"

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ifcimport {

// An opening's solid as the solid kernel cuts it: the exact shape, its box, and its
// triangles where they are exact too (its faces are planes bounded by straight edges, or it
// came from the mesh kernel), so that a cut of such solids can be made on the triangles.
struct SolidCutter
{
  TopoDS_Shape shape;
  Box3 bounds;
  Mesh mesh;
  bool meshIsExact = false;
  bool meshMade = false;     // the triangles were made (or found impossible to make)
  bool facetedTried = false; // a mesh's faceted solid was tried for the exact kernel
  std::uint64_t label = 0;
  // The content of the item whose solid it is, where the solid was built from it alone, and
  // where the opening placed it.
  std::shared_ptr<const std::string> content;
  Transform placement;
};

// The cutters with each one that repeats another (the same corners, faces and edges, as
// openings drawn twice or many times over are) left out: repeats would only make the
// boolean find the same faces on top of each other again and again.
std::vector<SolidCutter> withoutRepeats(std::vector<SolidCutter> cutters);

// How many faces the shape has: what the kernel's booleans cost grows with.
std::size_t faceCount(const TopoDS_Shape& shape);

} // namespace ifcimport
