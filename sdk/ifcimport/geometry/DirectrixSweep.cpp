#include "geometry/DirectrixSweep.h"

#include "geometry/GeometryError.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

// The profile's frame along one segment of the path.
struct SegmentFrame
{
  Vec3 x, y, tangent;
};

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

// The loop's points at a path vertex: placed in the frame of the segment that reaches it and
// carried along that segment onto the plane between it and the next.
Vec3 onMitre(Vec2 p, Vec3 vertex, const SegmentFrame& frame, Vec3 mitre)
{
  const Vec3 placed = vertex + frame.x * p.x + frame.y * p.y;
  return placed + frame.tangent * (dot(vertex - placed, mitre) / dot(frame.tangent, mitre));
}

std::vector<Vec3> ringAt(const std::vector<Vec2>& loop, Vec3 vertex, const SegmentFrame& frame, Vec3 mitre)
{
  std::vector<Vec3> ring;
  ring.reserve(loop.size());
  for (const Vec2& p : loop)
    ring.push_back(onMitre(p, vertex, frame, mitre));
  return ring;
}

void addTube(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, bool closedPath)
{
  for (std::size_t r = 0; r + 1 < rings.size() + (closedPath ? 1 : 0); ++r) {
    const auto& a = rings[r];
    const auto& b = rings[(r + 1) % rings.size()];
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::size_t j = (i + 1) % a.size();
      const auto base = static_cast<std::uint32_t>(mesh.points.size());
      mesh.points.insert(mesh.points.end(), {a[i], a[j], b[j], b[i]});
      mesh.triangles.push_back({base, base + 1, base + 2});
      mesh.triangles.push_back({base, base + 2, base + 3});
    }
  }
}

// The cap square to the frame at the path's end, or (given `face`) on the plane through the
// end that is square to it, where the tube's end ring lies.
void addEndCap(Mesh& mesh, const Region& region, const SegmentFrame& frame, Vec3 at, bool facingAlong, const Vec3* face)
{
  const auto base = static_cast<std::uint32_t>(mesh.points.size());
  auto place = [&](Vec2 p) { return face ? onMitre(p, at, frame, *face) : at + frame.x * p.x + frame.y * p.y; };
  auto add = [&](const std::vector<Vec2>& loop) {
    for (const Vec2& p : loop)
      mesh.points.push_back(place(p));
  };
  add(region.outer);
  for (const auto& hole : region.holes)
    add(hole);
  std::vector<MadeCorner> made;
  const auto triangles = triangulate(region, made);
  for (const MadeCorner& m : made)
    mesh.points.push_back(place(m.at));
  for (const auto& t : triangles)
    mesh.triangles.push_back(facingAlong ? std::array<std::uint32_t, 3>{base + t[0], base + t[1], base + t[2]}
                                         : std::array<std::uint32_t, 3>{base + t[0], base + t[2], base + t[1]});
}

// A path without repeated points; one that returns to its start loses its closing point.
struct SweepPath
{
  Polyline3 points;
  bool closed = false;

  std::size_t segments() const { return closed ? points.size() : points.size() - 1; }
};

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

// The regions swept along the path in the frames of its segments.
// The directions an open path's two ends face along, where they are not its end segments'.
struct EndFaces
{
  Vec3 start, end;
};

Mesh sweepInFrames(const std::vector<Region>& regions, const SweepPath& sweep, const std::vector<SegmentFrame>& frames,
                   const EndFaces* ends = nullptr)
{
  const Polyline3& path = sweep.points;
  const bool closedPath = sweep.closed;
  const std::size_t vertices = path.size();
  const std::size_t segments = sweep.segments();

  // Each vertex takes the frame of the segment reaching it (the first that of the segment
  // leaving it) and the plane that halves the turn there.
  std::vector<const SegmentFrame*> frameAt(vertices);
  std::vector<Vec3> mitreAt(vertices);
  for (std::size_t i = 0; i < vertices; ++i) {
    const bool hasIncoming = i > 0 || closedPath;
    const bool hasOutgoing = i + 1 < vertices || closedPath;
    const SegmentFrame* incoming = hasIncoming ? &frames[(i + segments - 1) % segments] : nullptr;
    const SegmentFrame* outgoing = hasOutgoing ? &frames[i % segments] : nullptr;
    frameAt[i] = incoming ? incoming : outgoing;
    const Vec3 halfway = incoming && outgoing ? incoming->tangent + outgoing->tangent : frameAt[i]->tangent;
    // A path that turns straight back has no plane between: the end of the segment is kept.
    mitreAt[i] = length(halfway) > 1e-6 ? normalized(halfway) : frameAt[i]->tangent;
  }
  const bool facedEnds = ends && !closedPath;
  if (facedEnds) {
    mitreAt.front() = ends->start;
    mitreAt.back() = ends->end;
  }

  // The mesh takes its room at once: four points and two triangles a side of a loop between
  // rings, and the two caps of an open path (a loop's points and as many triangles, and two
  // more a hole, where the loops cross nowhere).
  std::size_t sides = 0, holes = 0;
  for (const Region& region : regions) {
    sides += region.outer.size();
    for (const auto& hole : region.holes)
      sides += hole.size();
    holes += region.holes.size();
  }
  const std::size_t quads = sides * (closedPath ? vertices : vertices - 1);
  const std::size_t caps = closedPath ? 0 : 2;
  Mesh mesh;
  mesh.points.reserve(4 * quads + caps * sides);
  mesh.triangles.reserve(2 * quads + caps * (sides + 2 * holes));
  for (const Region& region : regions) {
    auto tube = [&](const std::vector<Vec2>& loop) {
      std::vector<std::vector<Vec3>> rings;
      rings.reserve(vertices);
      for (std::size_t i = 0; i < vertices; ++i)
        rings.push_back(ringAt(loop, path[i], *frameAt[i], mitreAt[i]));
      addTube(mesh, rings, closedPath);
    };
    tube(region.outer);
    for (const auto& hole : region.holes)
      tube(hole);
    if (!closedPath) {
      addEndCap(mesh, region, frames.front(), path.front(), false, facedEnds ? &ends->start : nullptr);
      addEndCap(mesh, region, frames.back(), path.back(), true, facedEnds ? &ends->end : nullptr);
    }
  }
  return mesh;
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

// The solid turned outwards, whichever way the profile's frame went round.
Mesh facingOut(Mesh mesh)
{
  if (mesh.volume() < 0)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

} // namespace

Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, Vec3 reference, std::uint64_t label)
{
  const SweepPath sweep = sweepPathOf(std::move(path), label);
  return facingOut(
      sweepInFrames(regions, sweep,
                    segmentFrames(
                        sweep.points, sweep.segments(), [reference](Vec3, Vec3) { return reference; }, label)));
}

Mesh sweepAlongPath(const std::vector<Region>& regions, Polyline3 path, const ReferenceAlongPath& reference,
                    std::uint64_t label)
{
  const SweepPath sweep = sweepPathOf(std::move(path), label);
  const std::vector<SegmentFrame> frames = segmentFrames(sweep.points, sweep.segments(), reference, label);
  const EndFaces ends{curveDirectionAtEnd(sweep, frames, false), curveDirectionAtEnd(sweep, frames, true)};
  return facingOut(sweepInFrames(regions, sweep, frames, &ends));
}

Mesh sweepDiskAlongPath(double radius, double innerRadius, unsigned segments, Polyline3 path, std::uint64_t label)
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
  // Rings counter-clockwise about the path face their walls outwards, the hole's clockwise
  // inwards, and each cap faces away from the tube: the solid needs no turning over.
  return sweepInFrames({disk}, sweep, transportedFrames(sweep.points, sweep.segments()));
}

} // namespace ifcimport
