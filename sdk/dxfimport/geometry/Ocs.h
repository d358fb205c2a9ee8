#pragma once

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGeVector3d.h"

namespace dxfimport {

// The object coordinate system of an extrusion direction, by the DXF's arbitrary-axis
// rule: object coordinates to world coordinates. A zero direction stands for +Z.
HxGeMatrix3d ocsToWorld(const HxGeVector3d& extrusion);

} // namespace dxfimport
