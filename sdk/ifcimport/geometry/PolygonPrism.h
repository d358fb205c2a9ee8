#pragma once

#include "geometry/MeshTypes.h"

class TopoDS_Shape;

namespace ifcimport {

// The exact solid that sweeps a polygon region of the plane z = 0 (with holes) along the
// vector, built face by face as the planes it is made of: the kernel's general sweep finds
// the same faces at several times the cost. Null where the vector does not leave the plane
// or a loop has fewer than three corners.
TopoDS_Shape polygonPrism(const Region& region, Vec3 sweep);

} // namespace ifcimport
