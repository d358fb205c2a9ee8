// The rings of a swept profile and how they meet where the path turns: on the plane halving
// a gentle turn; at a sharp one the segments apart, the outside of the turn filled by the
// profile turned about the vertex, and the pieces joined by a boolean union.
#include "geometry/SweptTube.h"

#include "geometry/FlatFaces.h"
#include "geometry/MeshBoolean.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace ifcimport {
namespace {

// Where the tube passes a vertex of the path: the frame its ring is placed in, and the plane
// (through the vertex, square to `face`) that the ring is carried onto along the frame's
// segment.
struct Station
{
  Vec3 at;
  const SegmentFrame* frame;
  Vec3 face;
};

Vec3 onFace(Vec2 p, const Station& s)
{
  const Vec3 placed = s.at + s.frame->x * p.x + s.frame->y * p.y;
  return placed + s.frame->tangent * (dot(s.at - placed, s.face) / dot(s.frame->tangent, s.face));
}

template <typename Visit>
void forEachLoop(const std::vector<Region>& regions, Visit&& visit)
{
  for (const Region& region : regions) {
    visit(region.outer);
    for (const auto& hole : region.holes)
      visit(hole);
  }
}

// How far the profile's farthest point lies from the path.
double reachOf(const std::vector<Region>& regions)
{
  double reach = 0.0;
  forEachLoop(regions, [&](const std::vector<Vec2>& loop) {
    for (const Vec2& p : loop)
      reach = std::max(reach, std::hypot(p.x, p.y));
  });
  return reach;
}

double distanceToSegment(Vec3 p, Vec3 a, Vec3 b)
{
  const Vec3 ab = b - a;
  const double squared = dot(ab, ab);
  const double t = squared > 0.0 ? std::clamp(dot(p - a, ab) / squared, 0.0, 1.0) : 0.0;
  return length(p - (a + ab * t));
}

bool samePoint(Vec3 a, Vec3 b)
{
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Quads between consecutive rings. Where two rings share a point (one turned about an axis
// through it), the quad beside it is the one triangle it leaves.
void addTube(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, bool closedPath)
{
  for (std::size_t r = 0; r + 1 < rings.size() + (closedPath ? 1 : 0); ++r) {
    const auto& a = rings[r];
    const auto& b = rings[(r + 1) % rings.size()];
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::size_t j = (i + 1) % a.size();
      const auto base = static_cast<std::uint32_t>(mesh.points.size());
      mesh.points.insert(mesh.points.end(), {a[i], a[j], b[j], b[i]});
      if (!samePoint(a[j], b[j]))
        mesh.triangles.push_back({base, base + 1, base + 2});
      if (!samePoint(a[i], b[i]))
        mesh.triangles.push_back({base, base + 2, base + 3});
    }
  }
}

// The region's triangles with each profile point placed where `place` puts it, facing along
// the frame's tangent as placed or against it.
template <typename Place>
void addCap(Mesh& mesh, const Region& region, Place&& place, bool facingAlong)
{
  const auto base = static_cast<std::uint32_t>(mesh.points.size());
  forEachLoop({region}, [&](const std::vector<Vec2>& loop) {
    for (const Vec2& p : loop)
      mesh.points.push_back(place(p));
  });
  std::vector<MadeCorner> made;
  const auto triangles = triangulate(region, made);
  for (const MadeCorner& m : made)
    mesh.points.push_back(place(m.at));
  for (const auto& t : triangles)
    mesh.triangles.push_back(facingAlong ? std::array<std::uint32_t, 3>{base + t[0], base + t[1], base + t[2]}
                                         : std::array<std::uint32_t, 3>{base + t[0], base + t[2], base + t[1]});
}

// The solid turned outwards, whichever way the profile's frame went round.
Mesh facingOut(Mesh mesh)
{
  if (mesh.volume() < 0)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

// The regions swept through the stations; an open run is capped at both ends.
Mesh tubeThrough(const std::vector<Region>& regions, const std::vector<Station>& stations, bool closed)
{
  Mesh mesh;
  for (const Region& region : regions) {
    forEachLoop({region}, [&](const std::vector<Vec2>& loop) {
      std::vector<std::vector<Vec3>> rings;
      rings.reserve(stations.size());
      for (const Station& s : stations) {
        std::vector<Vec3> ring;
        ring.reserve(loop.size());
        for (const Vec2& p : loop)
          ring.push_back(onFace(p, s));
        rings.push_back(std::move(ring));
      }
      addTube(mesh, rings, closed);
    });
    if (!closed) {
      const auto atStart = [&](Vec2 p) { return onFace(p, stations.front()); };
      const auto atEnd = [&](Vec2 p) { return onFace(p, stations.back()); };
      addCap(mesh, region, atStart, false);
      addCap(mesh, region, atEnd, true);
    }
  }
  return facingOut(std::move(mesh));
}

// The loop's part on the side of the line through the origin that `normal` points away from.
std::vector<Vec2> clippedLoop(const std::vector<Vec2>& loop, Vec2 normal)
{
  std::vector<Vec2> out;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
    const double ca = dot(a, normal), cb = dot(b, normal);
    if (ca <= 0.0)
      out.push_back(a);
    if ((ca < 0.0 && cb > 0.0) || (ca > 0.0 && cb < 0.0))
      out.push_back(a + (b - a) * (ca / (ca - cb)));
  }
  return out.size() < 3 ? std::vector<Vec2>() : out;
}

Region clippedRegion(const Region& region, Vec2 normal)
{
  Region half{clippedLoop(region.outer, normal), {}};
  if (half.outer.empty())
    return half;
  for (const auto& hole : region.holes)
    if (std::vector<Vec2> h = clippedLoop(hole, normal); !h.empty())
      half.holes.push_back(std::move(h));
  return half;
}

// The sharp turn at a vertex, from the frame of the segment reaching it onto the next one's.
struct Turn
{
  Vec3 vertex;
  const SegmentFrame* in;
  Vec3 axis;      // the turn is a rotation about it by `angle`
  double angle;   // radians, up to half a turn
  Vec2 inward;    // the profile's direction towards the inside of the turn
  unsigned steps; // the rotation is cut in
};

// How far the profile's part outside the turn lies from the turn's axis, at most.
double turnedRadius(const std::vector<Region>& regions, const SegmentFrame& in, Vec3 axis, Vec2 inward)
{
  double radius = 0.0;
  for (const Region& region : regions)
    forEachLoop({clippedRegion(region, inward)}, [&](const std::vector<Vec2>& loop) {
      for (const Vec2& p : loop) {
        const Vec3 q = in.x * p.x + in.y * p.y;
        radius = std::max(radius, length(q - axis * dot(axis, q)));
      }
    });
  return radius;
}

Turn turnAt(const std::vector<Region>& regions, Vec3 vertex, const SegmentFrame& in, const SegmentFrame& out,
            const Tessellation& tessellation)
{
  const Vec3 normal = cross(in.tangent, out.tangent);
  const double sine = length(normal), cosine = dot(in.tangent, out.tangent);
  // Straight back any axis across the path will do: the frame's x, about which a frame
  // carried round the turn or squared to a fixed reference turns.
  const Vec3 axis = sine > 1e-12 ? normal * (1.0 / sine) : in.x;
  const Vec3 towards = cross(axis, in.tangent);
  const Vec2 inward{dot(in.x, towards), dot(in.y, towards)};
  const double angle = std::atan2(sine, cosine);
  return {vertex, &in, axis, angle, inward, tessellation.segments(turnedRadius(regions, in, axis, inward), angle)};
}

// The profile's part outside the turn turned about its axis through the vertex: it fills what
// the two segments' pieces, each ending square to itself, leave of the turn. Its points on the
// axis stay where they are.
Mesh turnedPiece(const std::vector<Region>& regions, const Turn& turn, double reach)
{
  const double onAxis = 1e-9 * reach;
  const SegmentFrame& in = *turn.in;
  const auto placed = [&](Vec2 p, double angle) {
    const Vec3 q = in.x * p.x + in.y * p.y;
    if (std::fabs(dot(p, turn.inward)) <= onAxis)
      return turn.vertex + q;
    const Vec3& a = turn.axis;
    return turn.vertex + q * std::cos(angle) + cross(a, q) * std::sin(angle) + a * (dot(a, q) * (1 - std::cos(angle)));
  };
  Mesh mesh;
  for (const Region& region : regions) {
    const Region half = clippedRegion(region, turn.inward);
    if (half.outer.empty())
      continue;
    forEachLoop({half}, [&](const std::vector<Vec2>& loop) {
      std::vector<std::vector<Vec3>> rings;
      for (unsigned k = 0; k <= turn.steps; ++k) {
        const double angle = k == turn.steps ? turn.angle : turn.angle * k / turn.steps;
        std::vector<Vec3> ring;
        for (const Vec2& p : loop)
          ring.push_back(placed(p, angle));
        rings.push_back(std::move(ring));
      }
      addTube(mesh, rings, false);
    });
    const auto unturned = [&](Vec2 p) { return placed(p, 0.0); };
    const auto turned = [&](Vec2 p) { return placed(p, turn.angle); };
    addCap(mesh, half, unturned, false);
    addCap(mesh, half, turned, true);
  }
  return facingOut(std::move(mesh));
}

// The pieces joined into one solid, neighbours first; pieces the booleans cannot join in good
// time are kept side by side.
Mesh unionOf(std::vector<Mesh> pieces)
{
  while (pieces.size() > 1) {
    std::vector<Mesh> next;
    for (std::size_t i = 0; i < pieces.size(); i += 2) {
      if (i + 1 == pieces.size()) {
        next.push_back(std::move(pieces[i]));
        continue;
      }
      try {
        next.push_back(booleanOf(pieces[i], pieces[i + 1], BooleanOp::Union));
      } catch (const BooleanError&) {
        pieces[i].append(pieces[i + 1]);
        next.push_back(std::move(pieces[i]));
      }
    }
    pieces.swap(next);
  }
  return pieces.empty() ? Mesh() : std::move(pieces.front());
}

// The most sharp turns of one sweep whose pieces are joined: each union costs about a
// millisecond, and a zigzag of ten thousand turns took ten seconds.
constexpr std::size_t kMostJoinedTurns = 512;

// The pieces as one solid, each flat face made again from its outline (the booleans leave the
// walls in the pieces their splitting planes cut); past the turns joined, the pieces are kept
// side by side, each closed, what they share counted twice.
Mesh joined(std::vector<Mesh> pieces, std::size_t turns)
{
  if (turns > kMostJoinedTurns) {
    Mesh mesh;
    for (const Mesh& piece : pieces)
      mesh.append(piece);
    return mesh;
  }
  Mesh mesh = unionOf(std::move(pieces));
  const Vec3 size = mesh.bounds().size();
  mergeFlatFaces(mesh, 1e-8 * std::max({size.x, size.y, size.z, 1e-9}));
  return mesh;
}

// How the tube passes each vertex of a path.
class Joins
{
public:
  Joins(const std::vector<Region>& regions, const SweepPath& sweep, const std::vector<SegmentFrame>& frames,
        Mitres mitres, const SweepCut& cut, const EndFaces* ends)
      : m_regions(regions),
        m_sweep(sweep),
        m_frames(frames),
        m_reach(reachOf(regions)),
        m_limit(m_reach + std::max(cut.tessellation.deviation, 0.0))
  {
    placeOnHalvingPlanes(ends);
    for (std::size_t i = 0; i < m_stations.size(); ++i)
      if (isInterior(i) && !m_apart[i] && !(mitres == Mitres::WithinReach ? mitreWithinReach(i) : mitreWithinLimit(i)))
        setApart(i);
    makeRoom();
  }

  const Station& station(std::size_t i) const { return m_stations[i]; }
  std::size_t size() const { return m_stations.size(); }
  bool isInterior(std::size_t i) const { return m_sweep.closed || (i > 0 && i + 1 < m_stations.size()); }
  // The segments meeting at the vertex are swept apart.
  bool splits(std::size_t i) const { return m_apart[i] && isInterior(i); }
  double reach() const { return m_reach; }
  const SegmentFrame& reaching(std::size_t i) const { return m_frames[(i + m_frames.size() - 1) % m_frames.size()]; }
  const SegmentFrame& leaving(std::size_t i) const { return m_frames[i % m_frames.size()]; }
  // Where a run of the tube that starts at the vertex passes it.
  Station start(std::size_t i) const
  {
    return splits(i) ? Station{m_stations[i].at, &leaving(i), leaving(i).tangent} : m_stations[i];
  }

private:
  // Each vertex takes the frame of the segment reaching it (the first that of the segment
  // leaving it) and the plane that halves the turn there; a path that turns straight back
  // has no such plane.
  void placeOnHalvingPlanes(const EndFaces* ends)
  {
    const Polyline3& path = m_sweep.points;
    m_stations.resize(path.size());
    m_apart.assign(path.size(), false);
    for (std::size_t i = 0; i < path.size(); ++i) {
      const bool hasIncoming = i > 0 || m_sweep.closed;
      const bool hasOutgoing = i + 1 < path.size() || m_sweep.closed;
      const SegmentFrame* frame = hasIncoming ? &reaching(i) : &leaving(i);
      Vec3 face = frame->tangent;
      if (hasIncoming && hasOutgoing) {
        const Vec3 halfway = reaching(i).tangent + leaving(i).tangent;
        if (length(halfway) > 1e-6)
          face = normalized(halfway);
        else
          m_apart[i] = true;
      }
      m_stations[i] = {path[i], frame, face};
    }
    if (ends && !m_sweep.closed) {
      m_stations.front().face = ends->start;
      m_stations.back().face = ends->end;
    }
  }

  // Whether every point of the ring on the halving plane lies within the profile's reach (and
  // the deviation) of the two segments meeting there.
  bool mitreWithinReach(std::size_t i) const
  {
    const Polyline3& path = m_sweep.points;
    const Vec3 before = path[(i + path.size() - 1) % path.size()], after = path[(i + 1) % path.size()];
    bool within = true;
    forEachLoop(m_regions, [&](const std::vector<Vec2>& loop) {
      for (std::size_t k = 0; k < loop.size() && within; ++k) {
        const Vec3 p = onFace(loop[k], m_stations[i]);
        within = std::min(distanceToSegment(p, before, path[i]), distanceToSegment(p, path[i], after)) <= m_limit;
      }
    });
    return within;
  }

  // The mitre stretches a ring by one over the cosine of half the turn, which the face's
  // plane makes with the segment reaching it.
  bool mitreWithinLimit(std::size_t i) const
  {
    constexpr double kMitreLimit = 4.0;
    return dot(m_stations[i].frame->tangent, m_stations[i].face) * kMitreLimit >= 1.0;
  }

  // A vertex swept apart ends the run reaching it square to its segment; an open end is cut
  // square to its segment.
  void setApart(std::size_t i)
  {
    m_apart[i] = true;
    m_stations[i].face = m_stations[i].frame->tangent;
  }

  // How far along the segment a ring's points lie from its vertex, at most (`largest`) or at
  // least; zero for a ring square to the segment.
  double along(const Station& s, Vec3 tangent, bool largest) const
  {
    double reached = 0.0;
    forEachLoop(m_regions, [&](const std::vector<Vec2>& loop) {
      for (const Vec2& p : loop) {
        const double a = dot(onFace(p, s) - s.at, tangent);
        reached = largest ? std::max(reached, a) : std::min(reached, a);
      }
    });
    return reached;
  }

  // How far each point of the segment's start ring lies along it past the same point of its end
  // ring, at most: the rings cross where that reaches the segment's length.
  double crowding(const Station& from, const Station& to, Vec3 tangent) const
  {
    double most = -1e300;
    forEachLoop(m_regions, [&](const std::vector<Vec2>& loop) {
      for (const Vec2& p : loop)
        most = std::max(most, dot(onFace(p, from) - from.at, tangent) - dot(onFace(p, to) - to.at, tangent));
    });
    return most;
  }

  // The rings at the two ends of each segment must not cross: where a segment is too short
  // for the planes its ends lie on, the end that asks more of it is swept apart, until every
  // segment has room.
  void makeRoom()
  {
    const std::size_t vertices = m_stations.size(), segments = m_frames.size();
    std::deque<std::size_t> crowded;
    for (std::size_t k = 0; k < segments; ++k)
      crowded.push_back(k);
    while (!crowded.empty()) {
      const std::size_t k = crowded.front();
      crowded.pop_front();
      const std::size_t s = k, e = (k + 1) % vertices;
      const Vec3 tangent = m_frames[k].tangent;
      const double room = length(m_sweep.points[e] - m_sweep.points[s]);
      if (crowding(start(s), m_stations[e], tangent) < room * (1 - 1e-9))
        continue;
      const double startAsks = m_apart[s] ? -1.0 : along(start(s), tangent, true);
      const double endAsks = m_apart[e] ? -1.0 : -along(m_stations[e], tangent, false);
      if (startAsks < 0.0 && endAsks < 0.0)
        continue;
      const std::size_t v = startAsks >= endAsks ? s : e;
      setApart(v);
      // The segments on both sides of that vertex are looked at again.
      if (m_sweep.closed || v > 0)
        crowded.push_back((v + segments - 1) % segments);
      if (m_sweep.closed || v < segments)
        crowded.push_back(v % segments);
    }
  }

  const std::vector<Region>& m_regions;
  const SweepPath& m_sweep;
  const std::vector<SegmentFrame>& m_frames;
  double m_reach, m_limit;
  std::vector<Station> m_stations;
  std::vector<bool> m_apart;
};

std::size_t loopPoints(const std::vector<Region>& regions)
{
  std::size_t points = 0;
  forEachLoop(regions, [&](const std::vector<Vec2>& loop) { points += loop.size() + 2; });
  return points;
}

// The regions swept in runs from one split to the next (from an open path's ends to the first
// and the last), each followed by the turn at its end, and joined.
Mesh sweptApart(const std::vector<Region>& regions, const Joins& joins, const std::vector<std::size_t>& splits,
                const std::vector<Turn>& turns, bool closed)
{
  std::vector<std::size_t> bounds = splits;
  if (!closed) {
    bounds.insert(bounds.begin(), 0);
    bounds.push_back(joins.size() - 1);
  } else
    bounds.push_back(splits.front() + joins.size());
  std::vector<Mesh> pieces;
  for (std::size_t r = 0; r + 1 < bounds.size(); ++r) {
    std::vector<Station> stations{joins.start(bounds[r] % joins.size())};
    for (std::size_t v = bounds[r] + 1; v < bounds[r + 1]; ++v)
      stations.push_back(joins.station(v % joins.size()));
    stations.push_back(joins.station(bounds[r + 1] % joins.size()));
    pieces.push_back(tubeThrough(regions, stations, false));
    // The turn at the run's end: an open path's last run ends at its end.
    const std::size_t turn = closed ? (r + 1) % splits.size() : r;
    if (turn < turns.size() && turns[turn].angle > 1e-9)
      pieces.push_back(turnedPiece(regions, turns[turn], joins.reach()));
  }
  return joined(std::move(pieces), turns.size());
}

// A profile's regions without their holes, and its holes as regions of their own.
std::pair<std::vector<Region>, std::vector<Region>> filledAndHoles(const std::vector<Region>& regions)
{
  std::vector<Region> filled, holes;
  for (const Region& region : regions) {
    filled.push_back({region.outer, {}});
    for (const auto& hole : region.holes)
      holes.push_back({std::vector<Vec2>(hole.rbegin(), hole.rend()), {}});
  }
  return {std::move(filled), std::move(holes)};
}

} // namespace

Mesh sweepInFrames(const std::vector<Region>& regions, const SweepPath& sweep, const std::vector<SegmentFrame>& frames,
                   Mitres mitres, const SweepCut& cut, const EndFaces* ends)
{
  const Joins joins(regions, sweep, frames, mitres, cut, ends);
  std::vector<std::size_t> splits;
  for (std::size_t i = 0; i < joins.size(); ++i)
    if (joins.splits(i))
      splits.push_back(i);
  std::vector<Turn> turns;
  for (const std::size_t i : splits)
    turns.push_back(turnAt(regions, sweep.points[i], joins.reaching(i), joins.leaving(i), cut.tessellation));

  // Four points a side of a loop between rings, and the caps of each run; a turn's rings a
  // step of its rotation apart. A hollow profile is swept twice where it splits.
  const std::size_t perRing = loopPoints(regions);
  std::size_t points = 4 * perRing * (joins.size() + 2 * splits.size() + 2);
  for (const Turn& turn : turns)
    points += 4 * perRing * (turn.steps + 2);
  if (cut.checkPoints)
    cut.checkPoints(splits.empty() ? points : 2 * points);

  if (splits.empty()) {
    std::vector<Station> stations;
    for (std::size_t i = 0; i < joins.size(); ++i)
      stations.push_back(joins.station(i));
    return tubeThrough(regions, stations, sweep.closed);
  }
  // A hollow profile's pieces would fill the hollow where one runs through the hollow of the
  // next: what the filled profile sweeps, less what its holes sweep, keeps it open round the
  // turn, as a bent tube's bore is.
  const auto [filled, holes] = filledAndHoles(regions);
  if (holes.empty() || turns.size() > kMostJoinedTurns)
    return sweptApart(regions, joins, splits, turns, sweep.closed);
  try {
    std::vector<Mesh> bored{booleanOf(sweptApart(filled, joins, splits, turns, sweep.closed),
                                      sweptApart(holes, joins, splits, turns, sweep.closed), BooleanOp::Difference)};
    return joined(std::move(bored), turns.size());
  } catch (const BooleanError&) {
    return sweptApart(regions, joins, splits, turns, sweep.closed);
  }
}

} // namespace ifcimport
