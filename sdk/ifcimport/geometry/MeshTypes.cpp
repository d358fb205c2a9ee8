#include "geometry/MeshTypes.h"

#include <algorithm>

namespace ifcimport {

Transform Transform::inverse() const
{
  const double det = determinant();
  if (std::fabs(det) < 1e-300)
    return Transform{};
  // Rows of the inverse are the cross products of the columns over the determinant.
  const Vec3 r0 = cross(y, z) * (1.0 / det), r1 = cross(z, x) * (1.0 / det), r2 = cross(x, y) * (1.0 / det);
  Transform inv;
  inv.x = {r0.x, r1.x, r2.x};
  inv.y = {r0.y, r1.y, r2.y};
  inv.z = {r0.z, r1.z, r2.z};
  inv.origin = -inv.vector(origin);
  return inv;
}

void Box3::add(Vec3 p)
{
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Box3::add(const Box3& b)
{
  if (!b.isEmpty()) {
    add(b.min);
    add(b.max);
  }
}

bool Box3::overlaps(const Box3& b, double tolerance) const
{
  return !isEmpty() && !b.isEmpty() && min.x <= b.max.x + tolerance && b.min.x <= max.x + tolerance &&
         min.y <= b.max.y + tolerance && b.min.y <= max.y + tolerance && min.z <= b.max.z + tolerance &&
         b.min.z <= max.z + tolerance;
}

void Mesh::append(const Mesh& other)
{
  const auto base = static_cast<std::uint32_t>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  // Grown once, as an insert grows: by at least its size, so that many appends stay linear.
  std::size_t at = triangles.size();
  triangles.resize(at + other.triangles.size());
  for (const auto& t : other.triangles)
    triangles[at++] = {t[0] + base, t[1] + base, t[2] + base};
  crossesItself = crossesItself || other.crossesItself;
}

void Mesh::transform(const Transform& t)
{
  for (Vec3& p : points)
    p = t.point(p);
  if (t.determinant() < 0.0) // a mirror turns the faces inside out
    for (auto& tri : triangles)
      std::swap(tri[1], tri[2]);
}

Box3 Mesh::bounds() const
{
  Box3 box;
  for (const auto& t : triangles)
    for (std::uint32_t i : t)
      box.add(points[i]);
  return box;
}

double Mesh::volume() const
{
  double v = 0.0;
  for (const auto& t : triangles)
    v += dot(points[t[0]], cross(points[t[1]], points[t[2]]));
  return v / 6.0;
}

double signedArea(const std::vector<Vec2>& loop)
{
  double a = 0.0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i)
    a += cross(loop[i], loop[(i + 1) % n]);
  return a * 0.5;
}

namespace {

// The points kept are written over the loop's own, never past the one read: a loop is
// cleaned without a list of its own.
void dropRepeats(std::vector<Vec2>& loop, double precision)
{
  std::size_t kept = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 p = loop[i];
    if (kept == 0 || std::fabs(p.x - loop[kept - 1].x) + std::fabs(p.y - loop[kept - 1].y) > precision)
      loop[kept++] = p;
  }
  loop.resize(kept);
  while (loop.size() > 1 &&
         std::fabs(loop.front().x - loop.back().x) + std::fabs(loop.front().y - loop.back().y) <= precision)
    loop.pop_back();
}

bool samePoint(Vec2 a, Vec2 b, double precision)
{
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) <= precision;
}

// Whether the path a, p, b turns straight back at p: by its angle, or because the shorter leg
// ends within the precision of the longer one's line, so that the two cannot be told apart.
bool turnsBack(Vec2 a, Vec2 p, Vec2 b, double precision)
{
  const Vec2 in = p - a, out = b - p;
  if (!(dot(in, out) < 0.0))
    return false;
  const double across = std::fabs(cross(in, out)), longer = std::sqrt(std::max(dot(in, in), dot(out, out)));
  return across <= 1e-9 * std::sqrt(dot(in, in) * dot(out, out)) || across <= precision * longer;
}

// Drops the points where the loop (without repeats) turns straight back along itself: a spike
// out and back, a side run over again. They bound nothing, and the faces an exact kernel makes
// along them leave its solid open.
void dropSpikes(std::vector<Vec2>& loop, double precision)
{
  // The first `kept` points of the loop are those kept, as in dropRepeats.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 p = loop[i];
    if (kept > 0 && samePoint(p, loop[kept - 1], precision))
      continue;
    loop[kept++] = p;
    // A point dropped may leave the one before it turning back in turn.
    while (kept >= 3 && turnsBack(loop[kept - 3], loop[kept - 2], loop[kept - 1], precision)) {
      loop[kept - 2] = loop[kept - 1];
      --kept;
      if (samePoint(loop[kept - 2], loop[kept - 1], precision))
        --kept;
    }
  }
  loop.resize(kept);
  // The same across the loop's seam.
  while (loop.size() >= 3) {
    const std::size_t n = loop.size();
    if (samePoint(loop.front(), loop.back(), precision) || turnsBack(loop[n - 2], loop[n - 1], loop[0], precision))
      loop.pop_back();
    else if (turnsBack(loop[n - 1], loop[0], loop[1], precision))
      loop.erase(loop.begin());
    else
      break;
  }
}

// Loops of more points are left as they are: each point is looked for along every side.
constexpr std::size_t kMostBridgedPoints = 256;

// The loop with each of its points that lies inside one of its sides (within the precision)
// put into that side, in order along it.
std::vector<Vec2> withPointsOnSides(const std::vector<Vec2>& loop, double precision)
{
  const std::size_t n = loop.size();
  std::vector<Vec2> out;
  std::vector<std::pair<double, Vec2>> along;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = loop[i], d = loop[(i + 1) % n] - a;
    const double l2 = dot(d, d);
    out.push_back(a);
    along.clear();
    for (std::size_t k = 0; k < n && l2 > 0.0; ++k) {
      const double t = dot(loop[k] - a, d) / l2;
      if (k == i || k == (i + 1) % n || !(t > 0.0 && t < 1.0))
        continue;
      if (std::fabs(cross(d, loop[k] - a)) <= precision * std::sqrt(l2) && !samePoint(loop[k], a, precision) &&
          !samePoint(loop[k], a + d, precision))
        along.push_back({t, loop[k]});
    }
    std::sort(along.begin(), along.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [t, p] : along)
      out.push_back(p);
  }
  return out;
}

// A loop that runs back along a side of its own (a bridge Tekla writes from a profile's outline
// to a hole in it) bounds the outline and the hole, and the walls swept along the bridge would
// face one another. Where that is so, the outer loop becomes the outline and the hole its own;
// a loop whose pieces bound more than one outline, or meet at more than a bridge, is left.
// Whether two sides of the loop lie along one line running opposite ways and overlap, as a
// bridge's do: the sides sorted by the way they run, only those that run alike compared.
bool runsBackAlongItself(const std::vector<Vec2>& loop, double precision)
{
  struct Line
  {
    double angle, offset, from, to;
    bool back; // runs against the way its line is taken
  };
  std::vector<Line> lines;
  lines.reserve(loop.size());
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    if (!(l > precision))
      continue;
    Vec2 u{(b.x - a.x) / l, (b.y - a.y) / l};
    const bool back = u.x < 0.0 || (u.x == 0.0 && u.y < 0.0);
    if (back)
      u = {-u.x, -u.y};
    const double s = dot(u, a), t = dot(u, b);
    lines.push_back({std::atan2(u.y, u.x), cross(u, a), std::min(s, t), std::max(s, t), back});
  }
  std::sort(lines.begin(), lines.end(), [](const Line& l, const Line& r) { return l.angle < r.angle; });
  constexpr double kAlike = 1e-7; // radians
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t j = i + 1; j < lines.size() && lines[j].angle - lines[i].angle <= kAlike; ++j)
      if (lines[i].back != lines[j].back && std::fabs(lines[i].offset - lines[j].offset) <= precision &&
          std::min(lines[i].to, lines[j].to) - std::max(lines[i].from, lines[j].from) > precision)
        return true;
  return false;
}

void splitAtBridges(Region& region, double precision)
{
  if (region.outer.size() < 6 || region.outer.size() > kMostBridgedPoints ||
      !runsBackAlongItself(region.outer, precision))
    return;
  const std::vector<Vec2> loop = withPointsOnSides(region.outer, precision);
  const std::size_t n = loop.size();
  // The sides that another side runs back along go, both of them.
  std::vector<bool> bridge(n, false);
  bool any = false;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n && !bridge[i]; ++j)
      if (!bridge[j] && samePoint(loop[i], loop[(j + 1) % n], precision) &&
          samePoint(loop[(i + 1) % n], loop[j], precision))
        bridge[i] = bridge[j] = any = true;
  if (!any)
    return;
  // The sides left, each from its start to the side that starts where it ends.
  std::vector<std::size_t> next(n, n);
  for (std::size_t i = 0; i < n; ++i) {
    if (bridge[i])
      continue;
    for (std::size_t j = 0; j < n; ++j)
      if (!bridge[j] && samePoint(loop[(i + 1) % n], loop[j], precision)) {
        if (next[i] != n)
          return; // more than a bridge meets there
        next[i] = j;
      }
    if (next[i] == n)
      return;
  }
  std::vector<std::vector<Vec2>> pieces;
  std::vector<bool> taken(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (bridge[i] || taken[i])
      continue;
    std::vector<Vec2>& piece = pieces.emplace_back();
    for (std::size_t k = i; !taken[k]; k = next[k]) {
      taken[k] = true;
      piece.push_back(loop[k]);
    }
    dropSpikes(piece, precision);
  }
  const double whole = signedArea(region.outer);
  const auto largest = std::max_element(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
    return std::fabs(signedArea(a)) < std::fabs(signedArea(b));
  });
  for (const auto& piece : pieces)
    if (&piece != &*largest && (piece.size() < 3 || (signedArea(piece) > 0.0) == (whole > 0.0)))
      return; // another outline beside the first, or a piece that bounds nothing
  if ((signedArea(*largest) > 0.0) != (whole > 0.0))
    return;
  region.outer = *largest;
  for (auto& piece : pieces)
    if (&piece != &*largest)
      region.holes.push_back(std::move(piece));
}

} // namespace

void normalizeRegion(Region& region, double precision)
{
  dropRepeats(region.outer, precision);
  dropSpikes(region.outer, precision);
  splitAtBridges(region, precision);
  if (signedArea(region.outer) < 0.0)
    std::reverse(region.outer.begin(), region.outer.end());
  for (auto& hole : region.holes) {
    dropRepeats(hole, precision);
    dropSpikes(hole, precision);
    if (signedArea(hole) > 0.0)
      std::reverse(hole.begin(), hole.end());
  }
  region.holes.erase(
      std::remove_if(region.holes.begin(), region.holes.end(), [](const std::vector<Vec2>& h) { return h.size() < 3; }),
      region.holes.end());
}

unsigned Tessellation::segments(double radius, double angle) const
{
  const double full = 2.0 * kPi;
  double perCircle = maxPerCircle;
  if (deviation > 0.0 && radius > deviation)
    perCircle = kPi / std::acos(1.0 - deviation / radius);
  else if (radius > 0.0)
    perCircle = minPerCircle;
  perCircle = std::clamp(perCircle, double(std::max(3u, minPerCircle)), double(std::max(minPerCircle, maxPerCircle)));
  const double n = std::ceil(perCircle * std::fabs(angle) / full - 1e-9);
  // Also false for NaN: an angle that is not a number gets one segment.
  if (!(n > 1.0))
    return 1;
  return n < kMaxSegments ? static_cast<unsigned>(n) : kMaxSegments;
}

unsigned Tessellation::segmentsWithinDeviation(double radius, double angle) const
{
  const unsigned coarse = segments(radius, angle);
  if (!(deviation > 0.0 && radius > deviation))
    return coarse;
  const double n = std::ceil(kPi / std::acos(1.0 - deviation / radius) * std::fabs(angle) / (2.0 * kPi) - 1e-9);
  if (!(n > coarse))
    return coarse;
  return n < kMaxSegments ? static_cast<unsigned>(n) : kMaxSegments;
}

bool Tessellation::isCut(double radius, double angle) const
{
  return segments(radius, angle) == kMaxSegments;
}

void Mesh::dropUnusedPoints()
{
  constexpr std::uint32_t kUnused = ~0u;
  std::vector<std::uint32_t> to(points.size(), kUnused);
  std::uint32_t count = 0;
  for (auto& t : triangles)
    for (std::uint32_t& i : t) {
      if (to[i] == kUnused)
        to[i] = count++;
      i = to[i];
    }
  std::vector<Vec3> used(count);
  for (std::size_t i = 0; i < to.size(); ++i)
    if (to[i] != kUnused)
      used[to[i]] = points[i];
  points = std::move(used);
}

} // namespace ifcimport
