#include "geometry/ShellOrientation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace ifcimport {
namespace {

// One side of a triangle, by the corners it joins (the lower first) and whether the triangle
// runs along it from the lower to the higher.
struct Side
{
  std::uint32_t low, high, triangle;
  bool forward;

  bool sameSide(const Side& o) const { return low == o.low && high == o.high; }
};

// The corners of each triangle as indices of distinct positions: the points sorted, each run
// of equal ones one position (a map of the positions took twice as long over a face set of
// millions of triangles).
std::vector<std::array<std::uint32_t, 3>> cornersByPosition(const Mesh& mesh)
{
  // An order over all numbers, those that are none last and alike: a sort needs one.
  const auto less = [](double a, double b) { return std::isnan(a) ? false : std::isnan(b) || a < b; };
  const auto before = [&](std::uint32_t i, std::uint32_t j) {
    const Vec3 &a = mesh.points[i], &b = mesh.points[j];
    return less(a.x, b.x) || (!less(b.x, a.x) && (less(a.y, b.y) || (!less(b.y, a.y) && less(a.z, b.z))));
  };
  std::vector<std::uint32_t> order(mesh.points.size());
  for (std::uint32_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(), before);
  std::vector<std::uint32_t> idOf(mesh.points.size());
  std::uint32_t id = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && before(order[i - 1], order[i]))
      ++id;
    idOf[order[i]] = id;
  }
  std::vector<std::array<std::uint32_t, 3>> corners(mesh.triangles.size());
  for (std::size_t t = 0; t < corners.size(); ++t)
    for (int k = 0; k < 3; ++k)
      corners[t][k] = idOf[mesh.triangles[t][k]];
  return corners;
}

// The sides of the triangles with corners apart, sorted so that a side's uses lie together.
std::vector<Side> sidesOf(const std::vector<std::array<std::uint32_t, 3>>& corners)
{
  std::vector<Side> sides;
  sides.reserve(corners.size() * 3);
  for (std::uint32_t t = 0; t < corners.size(); ++t) {
    const auto& c = corners[t];
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
      continue; // no area: it bounds nothing
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = c[k], b = c[(k + 1) % 3];
      sides.push_back({std::min(a, b), std::max(a, b), t, a < b});
    }
  }
  std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) {
    return std::tie(a.low, a.high, a.triangle) < std::tie(b.low, b.high, b.triangle);
  });
  return sides;
}

// A triangle's neighbours across its sides, with whether the two run the same way along each:
// one a side, three at most, kept in place rather than in a list of each triangle's own.
class Neighbours
{
public:
  void add(std::uint32_t triangle, bool same) { m_across[m_count++] = {triangle, same}; }
  bool empty() const { return m_count == 0; }
  const std::pair<std::uint32_t, bool>* begin() const { return m_across.data(); }
  const std::pair<std::uint32_t, bool>* end() const { return m_across.data() + m_count; }

private:
  std::array<std::pair<std::uint32_t, bool>, 3> m_across{};
  std::uint8_t m_count = 0;
};

// Each triangle's neighbours across its sides; false when a side is not shared by exactly two
// triangles. A triangle has a side among `sides` for each of its three sides at most, and each
// gives it one neighbour.
bool neighbours(const std::vector<Side>& sides, std::vector<Neighbours>& out)
{
  for (std::size_t i = 0; i < sides.size();) {
    std::size_t j = i;
    while (j < sides.size() && sides[j].sameSide(sides[i]))
      ++j;
    if (j - i != 2)
      return false;
    const Side &a = sides[i], &b = sides[i + 1];
    const bool same = a.forward == b.forward;
    out[a.triangle].add(b.triangle, same);
    out[b.triangle].add(a.triangle, same);
    i = j;
  }
  return true;
}

// Whether a ray from the point along the positive axis passes through the triangle. Where
// it meets a side exactly, the side counts for one of the triangles that share it only (those
// on the top and the left, as rasterisers fill), so that a crossing there counts once.
bool rayCrosses(std::array<Vec3, 3> corners, Vec3 from, int axis)
{
  const auto across = [axis](Vec3 p) {
    return axis == 0 ? Vec2{p.y, p.z} : axis == 1 ? Vec2{p.z, p.x} : Vec2{p.x, p.y};
  };
  const auto along = [axis](Vec3 p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
  if (cross(across(corners[1]) - across(corners[0]), across(corners[2]) - across(corners[0])) < 0.0)
    std::swap(corners[1], corners[2]); // counter-clockwise as the ray sees it
  const Vec2 q = across(from);
  double weights[3], sum = 0.0;
  for (int k = 0; k < 3; ++k) {
    const Vec2 u = across(corners[(k + 1) % 3]), v = across(corners[(k + 2) % 3]);
    weights[k] = cross(v - u, q - u);
    const bool topOrLeft = (u.y == v.y && v.x < u.x) || v.y < u.y;
    if (weights[k] < 0.0 || (weights[k] == 0.0 && !topOrLeft))
      return false;
    sum += weights[k];
  }
  if (!(sum > 0.0))
    return false; // edge on to the ray
  double depth = 0.0;
  for (int k = 0; k < 3; ++k)
    depth += weights[k] * along(corners[k]);
  return depth / sum > along(from);
}

// Whether the point lies inside the closed piece: by the parity of crossings along each axis,
// the majority of three, as a ray that grazes a corner may miscount.
bool pieceContains(const Mesh& mesh, const std::vector<std::uint32_t>& piece, Vec3 point)
{
  int votes = 0;
  for (int axis = 0; axis < 3; ++axis) {
    bool inside = false;
    for (const std::uint32_t t : piece) {
      const auto& c = mesh.triangles[t];
      inside ^= rayCrosses({mesh.points[c[0]], mesh.points[c[1]], mesh.points[c[2]]}, point, axis);
    }
    votes += inside;
  }
  return votes >= 2;
}

// Beyond this much work (a pair of pieces' boxes compared, or a triangle a probe's rays are
// tested against, each one), the pieces of a shell are taken as nested in none: a shell of
// thousands of pieces, each inside the next, would cost the square of its triangles.
constexpr std::size_t kMaxNestingWork = 50000000;

// Where a piece of a shell lies: how many of the other pieces it is inside, and the innermost
// of them, whose box lies inside the others' boxes.
struct Nesting
{
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t depth = 0;
  std::size_t within = kNone;
};

// Where each piece lies among the others. Only pieces whose box holds the other's are asked;
// none, past the work.
std::vector<Nesting> nestingOf(const Mesh& mesh, const std::vector<std::vector<std::uint32_t>>& pieces)
{
  std::vector<Box3> boxes(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (const std::uint32_t t : pieces[i])
      for (const std::uint32_t corner : mesh.triangles[t])
        boxes[i].add(mesh.points[corner]);
  const auto holds = [](const Box3& outer, const Box3& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
  };
  std::vector<Nesting> nesting(pieces.size());
  std::size_t work = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& t = mesh.triangles[pieces[i].front()];
    const Vec3 probe = (mesh.points[t[0]] + mesh.points[t[1]] + mesh.points[t[2]]) * (1.0 / 3.0);
    Nesting& n = nesting[i];
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      if (j == i)
        continue;
      const bool asked = holds(boxes[j], boxes[i]);
      work += 1 + (asked ? 3 * pieces[j].size() : 0);
      if (work > kMaxNestingWork)
        return std::vector<Nesting>(pieces.size());
      if (!asked || !pieceContains(mesh, pieces[j], probe))
        continue;
      ++n.depth;
      if (n.within == Nesting::kNone || holds(boxes[n.within], boxes[j]))
        n.within = j;
    }
  }
  return nesting;
}

double signedVolume(const Mesh& mesh, const std::vector<std::uint32_t>& piece, const std::vector<char>& turned)
{
  const Vec3 o = mesh.points[mesh.triangles[piece.front()][0]];
  double volume = 0.0;
  for (const std::uint32_t t : piece) {
    Vec3 a = mesh.points[mesh.triangles[t][0]] - o, b = mesh.points[mesh.triangles[t][1]] - o,
         c = mesh.points[mesh.triangles[t][2]] - o;
    if (turned[t])
      std::swap(b, c);
    volume += dot(a, cross(b, c)) / 6.0;
  }
  return volume;
}

// Whether a side is run once more one way than the other and more than once, as the sides of
// a face that other faces cover again are.
bool runOnceTooOften(const std::vector<Side>& sides)
{
  for (std::size_t i = 0; i < sides.size();) {
    std::size_t j = i, forward = 0;
    for (; j < sides.size() && sides[j].sameSide(sides[i]); ++j)
      forward += sides[j].forward;
    const std::size_t backward = j - i - forward;
    if (std::max(forward, backward) >= 2 && std::max(forward, backward) == std::min(forward, backward) + 1)
      return true;
    i = j;
  }
  return false;
}

} // namespace

bool orientClosedShell(Mesh& mesh, ShellSides* found)
{
  if (found)
    *found = ShellSides{};
  if (mesh.triangles.size() < 4)
    return false;
  const std::vector<Side> sides = sidesOf(cornersByPosition(mesh));
  std::vector<Neighbours> next(mesh.triangles.size());
  if (sides.empty() || !neighbours(sides, next)) {
    if (found)
      found->runOnceTooOften = runOnceTooOften(sides);
    return false;
  }
  if (found)
    found->closed = true;
  // Each closed piece is walked from one of its triangles, each neighbour turned to run back
  // along the side it shares; a neighbour met again the wrong way makes the shell one-sided.
  std::vector<char> seen(mesh.triangles.size(), 0), turned(mesh.triangles.size(), 0);
  std::vector<std::vector<std::uint32_t>> pieces;
  for (std::uint32_t start = 0; start < mesh.triangles.size(); ++start) {
    if (seen[start] || next[start].empty())
      continue;
    std::vector<std::uint32_t> piece{start};
    seen[start] = 1;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const std::uint32_t t = piece[i];
      for (const auto& [n, same] : next[t]) {
        const char want = static_cast<char>(turned[t] ^ same);
        if (!seen[n]) {
          seen[n] = 1;
          turned[n] = want;
          piece.push_back(n);
        } else if (turned[n] != want)
          return false;
      }
    }
    pieces.push_back(std::move(piece));
  }
  // The outermost pieces face out. A piece inside another keeps the way the file writes it
  // against the piece around it where its own faces agree: turned against it, it bounds a
  // cavity (the void inside a Tekla anchor, written in the same shell as the anchor); turned
  // with it, it is a solid inside the solid (the shorter of a Tekla bolt's two cylinders). A
  // piece whose faces the walk had to turn tells nothing by its faces: the parity of its
  // nesting does.
  const std::vector<Nesting> nesting = nestingOf(mesh, pieces);
  std::vector<std::size_t> order(pieces.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return nesting[a].depth < nesting[b].depth; });
  std::vector<char> asWritten(pieces.size()), writtenOut(pieces.size());
  std::vector<int> out(pieces.size(), -1); // unknown until the piece's turn
  for (const std::size_t i : order) {
    asWritten[i] = std::none_of(pieces[i].begin(), pieces[i].end(), [&](std::uint32_t t) { return turned[t]; });
    writtenOut[i] = signedVolume(mesh, pieces[i], turned) > 0.0;
    const std::size_t around = nesting[i].within;
    if (around == Nesting::kNone || out[around] < 0) // pieces on one surface may each hold the other
      out[i] = 1;
    else if (!asWritten[i])
      out[i] = nesting[i].depth % 2 == 0;
    else if (asWritten[around])
      out[i] = (writtenOut[i] == writtenOut[around]) == (out[around] == 1);
    else
      out[i] = writtenOut[i];
    if (writtenOut[i] != (out[i] == 1))
      for (const std::uint32_t t : pieces[i])
        turned[t] ^= 1;
  }
  bool changed = false;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    if (turned[t]) {
      std::swap(mesh.triangles[t][1], mesh.triangles[t][2]);
      changed = true;
    }
  return changed;
}

} // namespace ifcimport
