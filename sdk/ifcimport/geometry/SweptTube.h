#pragma once

// The solid a profile sweeps through the frames of a path's segments, for the directrix
// sweeps: how its rings meet where the path turns.

#include "geometry/DirectrixSweep.h"

#include <vector>

namespace ifcimport {

// The profile's frame along one segment of the path.
struct SegmentFrame
{
  Vec3 x, y, tangent;
};

// A path without repeated points; one that returns to its start loses its closing point.
struct SweepPath
{
  Polyline3 points;
  bool closed = false;

  std::size_t segments() const { return closed ? points.size() : points.size() - 1; }
};

// The directions an open path's two ends face along, where they are not its end segments'.
struct EndFaces
{
  Vec3 start, end;
};

// How far the rings may stretch onto the plane halving a turn.
enum class Mitres
{
  // While no point of the ring lies further from the path than the profile's farthest point
  // does (beyond the deviation): a swept disk's.
  WithinReach,
  // While the mitre stays within four times a point's own distance from the path (a turn of
  // about 151 degrees), as walls, parapets and rails meet at their corners.
  UpToLimit
};

// The regions swept along the path in the frames of its segments (one a segment; the profile's
// x along a frame's x, its y along its y), facing outwards. Each vertex takes the frame of the
// segment reaching it and the plane halving the turn there, as far as `mitres` lets it, and
// where a segment is too short for the planes of its two ends, the end that asks more of it
// goes without: there the segments are swept apart, each ending square to itself, the
// profile's part outside the turn is turned about the vertex from the one segment's square
// onto the other's, and the pieces are joined. Asks `cut.checkPoints` before building.
Mesh sweepInFrames(const std::vector<Region>& regions, const SweepPath& sweep, const std::vector<SegmentFrame>& frames,
                   Mitres mitres, const SweepCut& cut, const EndFaces* ends = nullptr);

} // namespace ifcimport
