#pragma once

#include "geometry/MeshTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ifcimport {

// The solid of profile regions swept along a path: at each point the profile stands square to
// the path, its x axis along the reference direction made square to the path (a reference
// surface's normal, or a fixed direction). Corners are mitred, so each wall meets the next on
// the plane halving their angle; a path that returns to its start closes on itself without
// caps. GeometryError (with the label) when the path is too short or runs along the
// reference.
Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, Vec3 reference, std::uint64_t label);

// The reference direction at a point of the path, given the path's direction there: a curved
// reference surface's normal.
using ReferenceAlongPath = std::function<Vec3(Vec3 at, Vec3 tangent)>;

// The same sweep with the reference taken anew for each segment of the path, at its middle.
// The path stands for a smooth curve: where it turns gently, its open ends are cut square to
// the curve through its end points rather than to its end segments.
Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, const ReferenceAlongPath& reference,
                    std::uint64_t label);

// The solid of a disk of the radius (less the inner radius's, when not zero) swept along the
// path, each circle cut in `segments`: the rings stand square to the path, are carried round
// each bend by the least rotation and meet on the plane halving it, so the volume is the
// polygon's area along the path. A path that returns to its start closes without caps.
// GeometryError (with the label) when the path is too short.
Mesh sweepDiskAlongPath(double radius, double innerRadius, unsigned segments, Polyline3 path, std::uint64_t label);

} // namespace ifcimport
