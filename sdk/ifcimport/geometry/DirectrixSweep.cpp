#include "geometry/DirectrixSweep.h"

#include "geometry/GeometryError.h"
#include "geometry/MeshBoolean.h"
#include "geometry/SweptTube.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

// Points closer than this fraction of the path's extent are one point.
constexpr double kSamePoint = 1e-9;

Polyline3 withoutRepeats(const Polyline3& path)
{
  double extent = 0.0;
  for (const Vec3& p : path)
    extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  const double tolerance = kSamePoint * std::max(extent, 1.0);
  Polyline3 kept;
  for (const Vec3& p : path)
    if (kept.empty() || length(p - kept.back()) > tolerance)
      kept.push_back(p);
  return kept;
}

std::vector<SegmentFrame> segmentFrames(const Polyline3& path, std::size_t segments,
                                        const ReferenceAlongPath& referenceAt, std::uint64_t label)
{
  std::vector<SegmentFrame> frames;
  for (std::size_t k = 0; k < segments; ++k) {
    const Vec3 next = path[(k + 1) % path.size()];
    const Vec3 tangent = normalized(next - path[k]);
    const Vec3 reference = referenceAt((path[k] + next) * 0.5, tangent);
    const Vec3 across = reference - tangent * dot(reference, tangent);
    if (!(length(across) > 1e-9))
      throw GeometryError(label, "the sweep's path runs along its reference direction");
    const Vec3 x = normalized(across);
    frames.push_back({x, cross(tangent, x), tangent});
  }
  return frames;
}

SweepPath sweepPathOf(Polyline3 path, std::uint64_t label)
{
  SweepPath out{withoutRepeats(path), false};
  out.closed = out.points.size() > 3 &&
               length(out.points.front() - out.points.back()) <= kSamePoint * std::max(1.0, length(out.points.front()));
  if (out.closed)
    out.points.pop_back();
  if (out.points.size() < 2)
    throw GeometryError(label, "the sweep's path is too short");
  return out;
}

// v turned by the least rotation that takes the unit vector `from` onto `to`.
Vec3 turned(Vec3 v, Vec3 from, Vec3 to)
{
  const Vec3 axis = cross(from, to);
  const double sine = length(axis), cosine = dot(from, to);
  if (sine < 1e-12)
    // No turn, or straight back, where any rotation of half a turn will do: v made square to `to`.
    return cosine > 0 ? v : normalized(v - to * dot(v, to));
  const Vec3 a = axis * (1.0 / sine);
  return v * cosine + cross(a, v) * sine + a * (dot(a, v) * (1 - cosine));
}

// Frames that turn with the path and never twist about it: each segment's is the last one's
// carried round the bend, so a ring meets the next point for point.
std::vector<SegmentFrame> transportedFrames(const Polyline3& path, std::size_t segments)
{
  std::vector<SegmentFrame> frames;
  for (std::size_t k = 0; k < segments; ++k) {
    const Vec3 tangent = normalized(path[(k + 1) % path.size()] - path[k]);
    Vec3 x;
    if (k == 0)
      x = normalized(std::fabs(tangent.z) < 0.9 ? cross(tangent, {0, 0, 1}) : cross(tangent, {1, 0, 0}));
    else
      x = normalized(turned(frames.back().x, frames.back().tangent, tangent));
    frames.push_back({x, cross(tangent, x), tangent});
  }
  return frames;
}

// Where a circle's chords meet, its direction halves their turn, and at a chord's other end it
// is that turned back about the chord: so the direction of the curve that the path's chords
// follow, at its first point (or its last, going on), from its first two segments (last two).
// Turns too sharp for chords of a curve are corners: their end keeps its segment's direction.
Vec3 curveDirectionAtEnd(const SweepPath& sweep, const std::vector<SegmentFrame>& frames, bool last)
{
  const Vec3 tangent = last ? frames.back().tangent : frames.front().tangent;
  if (sweep.closed || frames.size() < 2)
    return tangent;
  const Vec3 beyond = last ? frames[frames.size() - 2].tangent : frames[1].tangent;
  constexpr double kGentleTurn = 0.866; // cosine of 30 degrees
  if (dot(tangent, beyond) < kGentleTurn)
    return tangent;
  const Vec3 between = normalized(tangent + beyond);
  return normalized(tangent * (2 * dot(between, tangent)) - between);
}

} // namespace

Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, Vec3 reference, const SweepCut& cut,
                    std::uint64_t label)
{
  const SweepPath sweep = sweepPathOf(std::move(path), label);
  const std::vector<SegmentFrame> frames = segmentFrames(
      sweep.points, sweep.segments(), [reference](Vec3, Vec3) { return reference; }, label);
  return sweepInFrames(regions, sweep, frames, Mitres::UpToLimit, cut);
}

Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, const ReferenceAlongPath& reference,
                    const SweepCut& cut, std::uint64_t label)
{
  const SweepPath sweep = sweepPathOf(std::move(path), label);
  const std::vector<SegmentFrame> frames = segmentFrames(sweep.points, sweep.segments(), reference, label);
  const EndFaces ends{curveDirectionAtEnd(sweep, frames, false), curveDirectionAtEnd(sweep, frames, true)};
  return sweepInFrames(regions, sweep, frames, Mitres::UpToLimit, cut, &ends);
}

Mesh sweepDiskAlongPath(double radius, double innerRadius, unsigned segments, Polyline3 path, const SweepCut& cut,
                        std::uint64_t label)
{
  const SweepPath sweep = sweepPathOf(std::move(path), label);
  Region disk;
  std::vector<Vec2> hole;
  for (unsigned k = 0; k < segments; ++k) {
    const double a = 2 * kPi * k / segments;
    disk.outer.push_back({radius * std::cos(a), radius * std::sin(a)});
    hole.push_back({innerRadius * std::cos(a), -innerRadius * std::sin(a)});
  }
  if (innerRadius > 0.0)
    disk.holes.push_back(std::move(hole));
  return sweepInFrames({disk}, sweep, transportedFrames(sweep.points, sweep.segments()), Mitres::WithinReach, cut);
}

} // namespace ifcimport
