#include "geometry/MeshSeams.h"

#include "geometry/NewellNormal.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace ifcimport {
namespace {

// Beyond this many side-by-point tests a seam is left as it is.
constexpr std::size_t kMaxSeamTests = 50000000;
// The farthest weld cell from the origin, on each axis.
constexpr double kFarthestCell = 1e18;

// The mesh with points that lie within the tolerance of one another (in each coordinate) made
// one: each keeps the place of the first copy. Points go into cells twice the tolerance wide
// through an open-addressed table; a point's copies lie in its own cell or in the next one on
// the side of the cell it is nearer, so that eight cells at most are looked into, and points
// on either side of a cell's border weld as well as points inside one.
Mesh welded(const Mesh& mesh, double tolerance)
{
  using Cell = std::array<long long, 3>;
  const std::size_t n = mesh.points.size();
  std::size_t capacity = 16;
  while (capacity < 2 * n)
    capacity *= 2;
  constexpr std::uint32_t kEmpty = ~0u;
  std::vector<std::uint32_t> slots(capacity, kEmpty); // the newest welded point of each cell
  std::vector<Cell> cells;                            // of each welded point
  std::vector<std::uint32_t> nextInCell;              // the welded point after each in its cell
  cells.reserve(n);
  nextInCell.reserve(n);
  const double width = 2.0 * tolerance;
  auto slotOf = [&](const Cell& cell) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const long long c : cell)
      hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
    std::size_t slot = (hash ^ hash >> 29) & (capacity - 1);
    while (slots[slot] != kEmpty && cells[slots[slot]] != cell)
      slot = (slot + 1) & (capacity - 1);
    return slot;
  };
  Mesh out;
  std::vector<std::uint32_t> to(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 p = mesh.points[i];
    const double at[3] = {p.x / width, p.y / width, p.z / width};
    Cell own{}, toward{};
    for (int k = 0; k < 3; ++k) {
      // A coordinate past the cells' count (or no number) shares the outermost cell: such
      // points are still compared, coordinate by coordinate.
      const double f = std::clamp(std::floor(at[k]), -kFarthestCell, kFarthestCell);
      own[k] = f == f ? static_cast<long long>(f) : 0;
      toward[k] = at[k] - f < 0.5 ? -1 : 1;
    }
    std::uint32_t found = kEmpty;
    for (int corner = 0; corner < 8 && found == kEmpty; ++corner) {
      const Cell cell{own[0] + ((corner & 1) ? toward[0] : 0), own[1] + ((corner & 2) ? toward[1] : 0),
                      own[2] + ((corner & 4) ? toward[2] : 0)};
      for (std::uint32_t w = slots[slotOf(cell)]; w != kEmpty && found == kEmpty; w = nextInCell[w]) {
        const Vec3 q = out.points[w];
        if (std::fabs(q.x - p.x) <= tolerance && std::fabs(q.y - p.y) <= tolerance && std::fabs(q.z - p.z) <= tolerance)
          found = w;
      }
    }
    if (found == kEmpty) {
      found = static_cast<std::uint32_t>(out.points.size());
      // The cell's slot names its newest point, which names the one before it.
      const std::size_t slot = slotOf(own);
      nextInCell.push_back(slots[slot]);
      cells.push_back(own);
      slots[slot] = found;
      out.points.push_back(p);
    }
    to[i] = found;
  }
  out.triangles.reserve(mesh.triangles.size());
  for (const auto& t : mesh.triangles) {
    const std::array<std::uint32_t, 3> w{to[t[0]], to[t[1]], to[t[2]]};
    if (w[0] != w[1] && w[1] != w[2] && w[0] != w[2])
      out.triangles.push_back(w);
  }
  return out;
}

// The sides that triangles run along more often than back along it, each once with how many
// more times, in the order the triangles first run along them: a side no triangle runs back
// along, or one run twice over against once back (where a face of a cut is missing beside a
// face written twice). The sides go into an open-addressed table, each as its corners in one
// word.
using SidesInExcess = std::vector<std::pair<std::pair<std::uint32_t, std::uint32_t>, int>>;

SidesInExcess sidesInExcess(const Mesh& mesh)
{
  constexpr std::uint64_t kEmpty = ~std::uint64_t{0}; // no side: corners are fewer than 2^32 - 1
  int bits = 4;
  while ((std::size_t{1} << bits) < 6 * mesh.triangles.size())
    ++bits;
  const std::size_t capacity = std::size_t{1} << bits;
  std::vector<std::uint64_t> table(capacity, kEmpty);
  std::vector<int> runs(capacity, 0);
  auto slotOf = [&](std::uint64_t side) {
    std::size_t slot = (side * 0x9E3779B97F4A7C15ull) >> (64 - bits);
    while (table[slot] != kEmpty && table[slot] != side)
      slot = (slot + 1) & (capacity - 1);
    return slot;
  };
  std::vector<std::uint64_t> sides; // each once
  sides.reserve(mesh.triangles.size() * 3);
  for (const auto& t : mesh.triangles)
    for (int k = 0; k < 3; ++k) {
      const std::uint64_t side = std::uint64_t{t[k]} << 32 | t[(k + 1) % 3];
      const std::size_t slot = slotOf(side);
      if (table[slot] == kEmpty) {
        table[slot] = side;
        sides.push_back(side);
      }
      ++runs[slot];
    }
  std::vector<std::pair<std::pair<std::uint32_t, std::uint32_t>, int>> open;
  for (const std::uint64_t side : sides) {
    const auto from = static_cast<std::uint32_t>(side >> 32), to = static_cast<std::uint32_t>(side);
    const std::size_t back = slotOf(std::uint64_t{to} << 32 | from);
    const int excess = runs[slotOf(side)] - (table[back] == kEmpty ? 0 : runs[back]);
    if (excess > 0)
      open.push_back({{from, to}, excess});
  }
  return open;
}

bool isNeedle(const Mesh& mesh, const std::array<std::uint32_t, 3>& t, double tolerance)
{
  const Vec3 a = mesh.points[t[0]], b = mesh.points[t[1]], c = mesh.points[t[2]];
  const double longest = std::max({length(b - a), length(c - b), length(a - c)});
  return length(cross(b - a, c - a)) <= tolerance * longest;
}

// Splits a triangle at the points that lie inside its sides (sorted along each side from
// its first corner), so that it meets its neighbours corner to corner.
void splitAtSidePoints(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::vector<std::uint32_t> ab,
                       std::vector<std::uint32_t> bc, std::vector<std::uint32_t> ca)
{
  for (int turn = 0; turn < 3; ++turn) {
    if (!ab.empty()) {
      const std::size_t middle = ab.size() / 2;
      const std::uint32_t p = ab[middle];
      std::vector<std::uint32_t> before(ab.begin(), ab.begin() + static_cast<std::ptrdiff_t>(middle));
      std::vector<std::uint32_t> after(ab.begin() + static_cast<std::ptrdiff_t>(middle) + 1, ab.end());
      splitAtSidePoints(mesh, a, p, c, std::move(before), {}, std::move(ca));
      splitAtSidePoints(mesh, p, b, c, std::move(after), std::move(bc), {});
      return;
    }
    // Turn the triangle so that the next side comes first.
    std::swap(ab, bc);
    std::swap(bc, ca);
    const std::uint32_t first = a;
    a = b;
    b = c;
    c = first;
  }
  mesh.triangles.push_back({a, b, c});
}

// The seam points sorted along the axis they spread farthest on, so that a side visits only
// those that could lie within the tolerance of it: a point within it lies in the side's box
// widened by it. The box is widened twice over against rounding. Along a member notched many
// times over, each side's span on that axis holds only the points of its own notch, whichever
// way the member runs. With a point off every finite place, every side visits every point.
class SeamPointsSorted
{
public:
  SeamPointsSorted(const std::vector<Vec3>& points, const std::vector<std::uint32_t>& seamPoints)
      : m_points(points), m_all(seamPoints)
  {
    Box3 bounds;
    for (const std::uint32_t i : seamPoints) {
      const Vec3 p = points[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        m_finite = false;
        return;
      }
      bounds.add(p);
    }
    const Vec3 size = bounds.size();
    m_axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    m_sorted.reserve(seamPoints.size());
    for (const std::uint32_t i : seamPoints)
      m_sorted.push_back({along(points[i]), i});
    std::sort(m_sorted.begin(), m_sorted.end());
  }

  // How many points a side from a to b visits: those within its box's span along the axis.
  std::size_t countNear(Vec3 a, Vec3 b, double tolerance) const
  {
    if (!m_finite || !std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z))
      return m_all.size();
    const Span span = spanOf(a, b, tolerance);
    return static_cast<std::size_t>(span.end - span.begin);
  }

  template <class Visit>
  void visit(Vec3 a, Vec3 b, double tolerance, Visit&& visit) const
  {
    if (!m_finite || !std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z)) {
      for (const std::uint32_t i : m_all)
        visit(i);
      return;
    }
    const Span span = spanOf(a, b, tolerance);
    for (auto from = span.begin; from != span.end; ++from) {
      const Vec3 p = m_points[from->second];
      if (p.x >= span.low.x && p.x <= span.high.x && p.y >= span.low.y && p.y <= span.high.y && p.z >= span.low.z &&
          p.z <= span.high.z)
        visit(from->second);
    }
  }

private:
  using Sorted = std::vector<std::pair<double, std::uint32_t>>;

  // The side's box widened by the reach, and the points within its span along the axis.
  struct Span
  {
    Vec3 low, high;
    Sorted::const_iterator begin, end;
  };

  double along(Vec3 p) const { return m_axis == 0 ? p.x : m_axis == 1 ? p.y : p.z; }

  Span spanOf(Vec3 a, Vec3 b, double tolerance) const
  {
    const double size =
        std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x), std::fabs(b.y), std::fabs(b.z)});
    const double reach = 2.0 * tolerance + 1e-9 * size;
    Span span;
    span.low = {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::min(a.z, b.z) - reach};
    span.high = {std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, std::max(a.z, b.z) + reach};
    span.begin =
        std::lower_bound(m_sorted.begin(), m_sorted.end(), std::pair<double, std::uint32_t>{along(span.low), 0});
    span.end = std::upper_bound(span.begin, m_sorted.end(),
                                std::pair<double, std::uint32_t>{along(span.high), ~std::uint32_t{0}});
    return span;
  }

  const std::vector<Vec3>& m_points;
  const std::vector<std::uint32_t>& m_all;
  Sorted m_sorted;
  int m_axis = 0;
  bool m_finite = true;
};

// Points that lie inside a side no triangle runs back along are put into that side, the mesh's
// sides in excess given; whether any was.
bool splitAtOpenSides(Mesh& mesh, double tolerance, const SidesInExcess& excess)
{
  std::vector<std::pair<std::uint32_t, std::uint32_t>> open;
  open.reserve(excess.size());
  for (const auto& [side, count] : excess)
    open.push_back(side);
  std::vector<std::uint32_t> seamPoints;
  seamPoints.reserve(open.size() * 2);
  for (const auto& side : open) {
    seamPoints.push_back(side.first);
    seamPoints.push_back(side.second);
  }
  std::sort(seamPoints.begin(), seamPoints.end());
  seamPoints.erase(std::unique(seamPoints.begin(), seamPoints.end()), seamPoints.end());
  if (open.empty())
    return false;
  // The work is bounded by the tests the sides will make, not by every side against every
  // point: along a long member notched many times over, each side meets only the few points
  // beside it, and the product of the two counts passed the bound at about 600 notches.
  const SeamPointsSorted near(mesh.points, seamPoints);
  std::size_t tests = 0;
  for (const auto& side : open)
    if ((tests += near.countNear(mesh.points[side.first], mesh.points[side.second], tolerance)) > kMaxSeamTests)
      return false;
  // The points inside each open side, by their distance from its start.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::pair<double, std::uint32_t>>> inside;
  for (const auto& side : open) {
    const Vec3 a = mesh.points[side.first], b = mesh.points[side.second];
    const Vec3 d = b - a;
    const double l2 = dot(d, d);
    near.visit(a, b, tolerance, [&](std::uint32_t i) {
      if (i == side.first || i == side.second)
        return;
      const Vec3 p = mesh.points[i];
      const double t = dot(p - a, d) / l2;
      if (t * std::sqrt(l2) <= tolerance || (1.0 - t) * std::sqrt(l2) <= tolerance)
        return;
      if (length(p - (a + d * t)) <= tolerance)
        inside[side].push_back({t, i});
    });
  }
  if (inside.empty())
    return false;
  // Each side's points in order along it, sorted once; the sides looked up only from a corner
  // that starts one of them, where most triangles have none.
  std::vector<char> startsASide(mesh.points.size(), 0);
  for (auto& [side, along] : inside) {
    std::sort(along.begin(), along.end());
    startsASide[side.first] = 1;
  }
  auto pointsOf = [&](std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> out;
    if (!startsASide[from])
      return out;
    const auto found = inside.find({from, to});
    if (found != inside.end())
      for (const auto& p : found->second)
        out.push_back(p.second);
    return out;
  };
  const std::vector<std::array<std::uint32_t, 3>> triangles = std::move(mesh.triangles);
  mesh.triangles.clear();
  for (const auto& t : triangles)
    splitAtSidePoints(mesh, t[0], t[1], t[2], pointsOf(t[0], t[1]), pointsOf(t[1], t[2]), pointsOf(t[2], t[0]));
  return true;
}

// Places of open sides ordered by the sides' starts, or by their ends, to be looked up by a
// corner.
struct SideStartOrder
{
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sides;
  bool operator()(std::size_t side, std::uint32_t corner) const { return sides[side].first < corner; }
  bool operator()(std::uint32_t corner, std::size_t side) const { return corner < sides[side].first; }
};
struct SideEndOrder
{
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sides;
  bool operator()(std::size_t side, std::uint32_t corner) const { return sides[side].second < corner; }
  bool operator()(std::uint32_t corner, std::size_t side) const { return corner < sides[side].second; }
};

// A crack: three open sides that run round a triangle no thicker than a few times the
// tolerance, left where two seams from one corner part by less than a hair at their far end
// (the cuts of two openings along a curved wall's top). It is filled with that triangle.
// Where several corners would close a side's crack, the first open side from its end that
// does so is taken. The third corner is looked for among the fewer of the open sides from the
// side's end and those into its start, so that a corner many open sides meet (a fan's apex)
// costs no search through all of them for each side.
void fillCracks(Mesh& mesh, double tolerance, const SidesInExcess& excess)
{
  constexpr double kCrackWidth = 10.0; // in tolerances
  using Side = std::pair<std::uint32_t, std::uint32_t>;
  if (excess.empty())
    return;
  std::vector<Side> open;    // each open side once
  std::vector<int> unfilled; // how often each is still open
  open.reserve(excess.size());
  unfilled.reserve(excess.size());
  for (const auto& [side, count] : excess) {
    open.push_back(side);
    unfilled.push_back(count);
  }
  std::map<Side, std::size_t> place; // of each open side in `open`
  for (std::size_t i = 0; i < open.size(); ++i)
    place.emplace(open[i], i);
  // The open sides by their start and by their end, in the order of `open` where those agree.
  std::vector<std::size_t> byStart(open.size()), byEnd(open.size());
  std::iota(byStart.begin(), byStart.end(), std::size_t{0});
  std::iota(byEnd.begin(), byEnd.end(), std::size_t{0});
  std::stable_sort(byStart.begin(), byStart.end(),
                   [&](std::size_t x, std::size_t y) { return open[x].first < open[y].first; });
  std::stable_sort(byEnd.begin(), byEnd.end(),
                   [&](std::size_t x, std::size_t y) { return open[x].second < open[y].second; });
  const auto sidesFrom = [&](std::uint32_t corner) {
    return std::equal_range(byStart.begin(), byStart.end(), corner, SideStartOrder{open});
  };
  const auto sidesInto = [&](std::uint32_t corner) {
    return std::equal_range(byEnd.begin(), byEnd.end(), corner, SideEndOrder{open});
  };
  const auto thin = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = mesh.points[a], pb = mesh.points[b], pc = mesh.points[c];
    const double longest = std::max({length(pb - pa), length(pc - pb), length(pa - pc)});
    return length(cross(pb - pa, pc - pa)) <= kCrackWidth * tolerance * longest;
  };
  constexpr std::size_t kNone = ~std::size_t{0};
  for (std::size_t i = 0; i < open.size(); ++i) {
    const std::uint32_t a = open[i].first, b = open[i].second;
    const auto closes = [&](std::size_t toC, std::size_t fromC, std::uint32_t c) {
      return c != a && unfilled[toC] > 0 && unfilled[fromC] > 0 && thin(a, b, c);
    };
    // A side open more than once may close as many cracks.
    while (unfilled[i] > 0) {
      // The sides b -> c and c -> a of the crack, by their places.
      std::size_t next = kNone, back = kNone;
      const auto from = sidesFrom(b), into = sidesInto(a);
      if (from.second - from.first <= into.second - into.first) {
        for (auto k = from.first; k != from.second && next == kNone; ++k) {
          const std::uint32_t c = open[*k].second;
          const auto found = place.find({c, a});
          if (found != place.end() && closes(*k, found->second, c))
            next = *k, back = found->second;
        }
      } else {
        for (auto k = into.first; k != into.second; ++k) {
          const std::uint32_t c = open[*k].first;
          const auto found = place.find({b, c});
          if (found != place.end() && found->second < next && closes(found->second, *k, c))
            next = found->second, back = *k;
        }
      }
      if (next == kNone)
        break;
      mesh.triangles.push_back({a, open[next].second, b}); // running back along the three sides
      --unfilled[i];
      --unfilled[next];
      --unfilled[back];
    }
  }
}

// Loops of more open sides than this are left: a cut leaves pieces of faces out, not surfaces.
constexpr std::size_t kMostHoleSides = 4096;

Vec3 normalOf(const Mesh& mesh, const std::array<std::uint32_t, 3>& t)
{
  return normalized(cross(mesh.points[t[1]] - mesh.points[t[0]], mesh.points[t[2]] - mesh.points[t[0]]));
}

// The loops that the open sides run round, each corner met by one open side in and one out;
// the faces each side of a loop belongs to beside them.
struct HoleLoop
{
  std::vector<std::uint32_t> corners;
  std::vector<std::uint32_t> beside; // the triangle that runs along each side
};

std::vector<HoleLoop> holeLoops(const Mesh& mesh)
{
  const auto open = sidesInExcess(mesh);
  std::vector<HoleLoop> loops;
  if (open.empty() || open.size() > kMostHoleSides)
    return loops;
  std::map<std::uint32_t, std::uint32_t> next; // the corner each open side from a corner runs to
  std::map<std::uint32_t, int> in, out;
  for (const auto& [side, excess] : open) {
    next[side.first] = side.second;
    out[side.first] += excess;
    in[side.second] += excess;
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> along; // a triangle running each open side
  for (std::uint32_t t = 0; t < mesh.triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) {
      const std::pair<std::uint32_t, std::uint32_t> side{mesh.triangles[t][k], mesh.triangles[t][(k + 1) % 3]};
      if (next.count(side.first) && next[side.first] == side.second)
        along.emplace(side, t);
    }
  std::map<std::uint32_t, bool> walked;
  for (const auto& [side, excess] : open) {
    if (walked[side.first])
      continue;
    HoleLoop loop;
    bool simple = true;
    std::uint32_t at = side.first;
    while (!walked[at]) {
      walked[at] = true;
      simple = simple && in[at] == 1 && out[at] == 1;
      loop.corners.push_back(at);
      loop.beside.push_back(along.at({at, next[at]}));
      const auto to = next.find(next[at]);
      if (to == next.end()) {
        simple = false;
        break;
      }
      at = to->first;
    }
    if (simple && at == side.first && loop.corners.size() >= 3)
      loops.push_back(std::move(loop));
  }
  return loops;
}

} // namespace

void fillFlatHoles(Mesh& mesh, double tolerance)
{
  for (const HoleLoop& hole : holeLoops(mesh)) {
    // The face runs back along the open sides.
    std::vector<std::uint32_t> corners(hole.corners.rbegin(), hole.corners.rend());
    const Vec3 normal =
        normalized(newellNormal(corners.size(), [&](std::size_t i) { return mesh.points[corners[i]]; }));
    if (!(length(normal) > 0.5))
      continue;
    bool flat = true;
    for (const std::uint32_t c : corners)
      flat = flat && std::fabs(dot(mesh.points[c] - mesh.points[corners[0]], normal)) <= tolerance;
    // A face beside the hole that folds back over it (the rim of an open sheet) is no face the
    // hole continues.
    for (const std::uint32_t t : hole.beside)
      flat = flat && dot(normalOf(mesh, mesh.triangles[t]), normal) > -0.5;
    if (!flat)
      continue;
    Polyline3 outline;
    for (const std::uint32_t c : corners)
      outline.push_back(mesh.points[c]);
    Mesh face;
    addPlanarFace(face, outline, {});
    for (const auto& t : face.triangles)
      mesh.triangles.push_back({corners[t[0]], corners[t[1]], corners[t[2]]});
  }
}

// A boolean's pieces are split where the planes of either operand met them, so neighbours
// along a seam may have corners the other lacks (T-junctions), which leave the shell open.
void closeSeams(Mesh& mesh, double tolerance)
{
  mesh = welded(mesh, tolerance);
  mesh.triangles.erase(
      std::remove_if(mesh.triangles.begin(), mesh.triangles.end(),
                     [&](const std::array<std::uint32_t, 3>& t) { return isNeedle(mesh, t, tolerance); }),
      mesh.triangles.end());
  // A shell that closes has no seam to split or crack to fill; its sides are counted once more
  // only where the split changed them.
  SidesInExcess excess = sidesInExcess(mesh);
  if (excess.empty())
    return;
  if (splitAtOpenSides(mesh, tolerance, excess))
    excess = sidesInExcess(mesh);
  fillCracks(mesh, tolerance, excess);
}

// Faces of the result that lie on one another facing opposite ways (where the operands,
// or the parts of one, met face to face) bound nothing: both of each such pair go. A face
// pairs with the latest unpaired one before it on the same corners turning the other way.
// Only faces on the same three corners can pair, so the faces are sorted by their corners
// and each run of them is paired on its own, in face order.
void dropFacePairs(Mesh& mesh)
{
  using Corners = std::array<std::uint32_t, 3>;
  // The turn that starts at the least corner: one key from whichever corner a face starts.
  auto key = [](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (b < a && b < c)
      return Corners{b, c, a};
    if (c < a && c < b)
      return Corners{c, a, b};
    return Corners{a, b, c};
  };
  constexpr std::uint32_t kNone = ~0u;
  const std::size_t n = mesh.triangles.size();
  std::vector<std::pair<Corners, std::uint32_t>> byCorners(n);
  for (std::size_t i = 0; i < n; ++i) {
    Corners sorted = mesh.triangles[i];
    std::sort(sorted.begin(), sorted.end());
    byCorners[i] = {sorted, static_cast<std::uint32_t>(i)};
  }
  std::sort(byCorners.begin(), byCorners.end());
  std::vector<bool> dropped(n, false);
  std::vector<std::uint32_t> below(n, kNone);           // the unpaired face pushed before, per face
  std::vector<std::pair<Corners, std::uint32_t>> turns; // of one run: each turn and its latest unpaired face
  for (std::size_t k = 0; k < n;) {
    std::size_t end = k + 1;
    while (end < n && byCorners[end].first == byCorners[k].first)
      ++end;
    turns.clear();
    auto latest = [&](const Corners& turn) -> std::uint32_t* {
      for (auto& [t, face] : turns)
        if (t == turn)
          return &face;
      return nullptr;
    };
    for (std::size_t r = k; end - k > 1 && r < end; ++r) {
      const std::uint32_t i = byCorners[r].second;
      const Corners& t = mesh.triangles[i];
      std::uint32_t* against = latest(key(t[0], t[2], t[1]));
      if (against && *against != kNone) {
        dropped[*against] = dropped[i] = true;
        *against = below[*against];
        continue;
      }
      const Corners own = key(t[0], t[1], t[2]);
      std::uint32_t* top = latest(own);
      if (!top) {
        turns.push_back({own, kNone});
        top = &turns.back().second;
      }
      below[i] = *top;
      *top = i;
    }
    k = end;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!dropped[i])
      mesh.triangles[kept++] = mesh.triangles[i];
  mesh.triangles.resize(kept);
}

} // namespace ifcimport
