#pragma once

#include "geometry/GeometryKernel.h"
#include "geometry/Placements.h"

namespace ifcimport {

// The modelers of the import, numbered as its parameters number them.
enum ModelerType : unsigned
{
  kMeshKernel = 0,
  kSpatialAcis = 1, // a third-party kernel that is not part of this build
  kSolidKernel = 2
};

bool isModelerAvailable(unsigned modeler);
// A kernel of an available modeler for one thread.
std::unique_ptr<GeometryKernel> makeKernel(unsigned modeler, Placements& placements, const Tessellation& tessellation,
                                           double angleUnit);

} // namespace ifcimport
