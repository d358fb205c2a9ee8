#pragma once

#include "geometry/MeshTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ifcimport {

// How a sweep is cut: the tessellation its turns are held to, and what is asked before the
// mesh is built, with the points it will make (the product's budget refuses them there).
struct SweepCut
{
  Tessellation tessellation;
  std::function<void(std::size_t points)> checkPoints;
};

// The solid of profile regions swept along a path: at each point the profile stands square to
// the path, its x axis along the reference direction made square to the path (a reference
// surface's normal, or a fixed direction). At a corner each wall meets the next on the plane
// halving the turn, as walls and rails meet; where that plane would stretch the profile to
// more than four times a point's distance from the path (a turn past about 151 degrees), or a
// segment is too short for the planes at its two ends, the segments are swept apart, each
// ending square to itself, the outside of the turn is filled by the profile turned about the
// vertex, and the pieces are joined into one solid whose overlap is counted once. A path that
// returns to its start closes on itself without caps. GeometryError (with the label) when the
// path is too short or runs along the reference.
Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, Vec3 reference, const SweepCut& cut,
                    std::uint64_t label);

// The reference direction at a point of the path, given the path's direction there: a curved
// reference surface's normal.
using ReferenceAlongPath = std::function<Vec3(Vec3 at, Vec3 tangent)>;

// The same sweep with the reference taken anew for each segment of the path, at its middle.
// The path stands for a smooth curve: where it turns gently, its open ends are cut square to
// the curve through its end points rather than to its end segments.
Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, const ReferenceAlongPath& reference,
                    const SweepCut& cut, std::uint64_t label);

// The solid of a disk of the radius (less the inner radius's, when not zero) swept along the
// path, each circle cut in `segments`: the rings stand square to the path and are carried
// round each bend by the least rotation; they meet on the plane halving a gentle bend, and a
// sharp one is turned about its vertex as the profile sweeps above, so that no point lies
// further from the path than the radius. A path that returns to its start closes without
// caps. GeometryError (with the label) when the path is too short.
Mesh sweepDiskAlongPath(double radius, double innerRadius, unsigned segments, Polyline3 path, const SweepCut& cut,
                        std::uint64_t label);

} // namespace ifcimport
