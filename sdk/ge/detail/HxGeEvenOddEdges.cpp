#include "ge/detail/HxGeEvenOddEdges.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hxge_gpc {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

// An edge on its line: the line's direction in lowest terms (pointing right, or up), its
// offset across that direction, and the edge's ends by their place along it. Clipper's
// coordinates stay within 2^30, so every product here fits in 64 bits.
struct LineEdge
{
  cInt dx, dy, offset;
  cInt from, to; // from < to
  IntPoint a, b; // at from and to
};

bool sameLine(const LineEdge& p, const LineEdge& q)
{
  return p.dx == q.dx && p.dy == q.dy && p.offset == q.offset;
}

bool lineOrder(const LineEdge& p, const LineEdge& q)
{
  return std::tie(p.dx, p.dy, p.offset, p.from) < std::tie(q.dx, q.dy, q.offset, q.from);
}

LineEdge lineEdge(const IntPoint& a, const IntPoint& b)
{
  cInt dx = b.X - a.X, dy = b.Y - a.Y;
  const cInt divisor = std::gcd(std::llabs(dx), std::llabs(dy));
  dx /= divisor, dy /= divisor;
  if (dx < 0 || (dx == 0 && dy < 0))
    dx = -dx, dy = -dy;
  const cInt ta = dx * a.X + dy * a.Y, tb = dx * b.X + dy * b.Y;
  const cInt offset = dx * a.Y - dy * a.X;
  return ta < tb ? LineEdge{dx, dy, offset, ta, tb, a, b} : LineEdge{dx, dy, offset, tb, ta, b, a};
}

std::vector<LineEdge> edgesOf(const ClipperLib::Paths& paths)
{
  std::vector<LineEdge> edges;
  for (const ClipperLib::Path& path : paths)
    for (std::size_t i = 0; i < path.size(); ++i) {
      const IntPoint& a = path[i];
      const IntPoint& b = path[(i + 1) % path.size()];
      if (!(a == b))
        edges.push_back(lineEdge(a, b));
    }
  std::sort(edges.begin(), edges.end(), lineOrder);
  return edges;
}

// Whether edges of one line [first, last) share a stretch of it.
bool overlap(const std::vector<LineEdge>& edges, std::size_t first, std::size_t last)
{
  cInt reach = edges[first].to;
  for (std::size_t i = first + 1; i < last; ++i) {
    if (edges[i].from < reach)
      return true;
    reach = std::max(reach, edges[i].to);
  }
  return false;
}

// The stretches of one line that an odd number of the edges [first, last) cover, split at
// every end of them, so that edges of other lines still meet these at their ends.
void addOddStretches(const std::vector<LineEdge>& edges, std::size_t first, std::size_t last,
                     std::vector<std::pair<IntPoint, IntPoint>>& out)
{
  struct End
  {
    cInt at;
    IntPoint point;
  };
  std::vector<End> ends;
  for (std::size_t i = first; i < last; ++i) {
    ends.push_back({edges[i].from, edges[i].a});
    ends.push_back({edges[i].to, edges[i].b});
  }
  std::sort(ends.begin(), ends.end(), [](const End& p, const End& q) { return p.at < q.at; });
  // Each end toggles the cover: the ends before a stretch that start an edge and those that
  // end one differ by the edges over it, whose count is all that matters.
  bool odd = false;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    odd = !odd;
    if (odd && ends[i].at != ends[i + 1].at)
      out.emplace_back(ends[i].point, ends[i + 1].point);
  }
}

struct PointHash
{
  std::size_t operator()(const IntPoint& p) const
  {
    return std::hash<cInt>()(p.X) ^ (std::hash<cInt>()(p.Y) * 0x9E3779B97F4A7C15ull);
  }
};

// Closed paths through every edge once. At every point an even number of edges meet (the
// boundary of an area), so a walk that leaves a point by an edge not yet taken can only come
// to an end where it started.
ClipperLib::Paths linked(const std::vector<std::pair<IntPoint, IntPoint>>& edges)
{
  std::unordered_map<IntPoint, std::size_t, PointHash> ids;
  std::vector<IntPoint> points;
  const auto idOf = [&](const IntPoint& p) {
    const auto [at, added] = ids.emplace(p, points.size());
    if (added)
      points.push_back(p);
    return at->second;
  };
  std::vector<std::pair<std::size_t, std::size_t>> ends;
  ends.reserve(edges.size());
  for (const auto& [a, b] : edges)
    ends.emplace_back(idOf(a), idOf(b));
  // The edges at each point, in one array.
  std::vector<std::size_t> start(points.size() + 1, 0), at(2 * ends.size());
  for (const auto& [a, b] : ends)
    ++start[a + 1], ++start[b + 1];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  for (std::size_t e = 0; e < ends.size(); ++e) {
    at[fill[ends[e].first]++] = e;
    at[fill[ends[e].second]++] = e;
  }
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  std::vector<bool> taken(ends.size(), false);
  ClipperLib::Paths paths;
  for (std::size_t e = 0; e < ends.size(); ++e) {
    if (taken[e])
      continue;
    ClipperLib::Path path;
    const std::size_t first = ends[e].first;
    std::size_t point = first, edge = e;
    for (;;) {
      taken[edge] = true;
      path.push_back(points[point]);
      point = ends[edge].first == point ? ends[edge].second : ends[edge].first;
      if (point == first)
        break;
      while (next[point] < start[point + 1] && taken[at[next[point]]])
        ++next[point];
      if (next[point] == start[point + 1])
        break; // not the boundary of an area after all: the rest of the walk is left out
      edge = at[next[point]];
    }
    if (path.size() >= 3)
      paths.push_back(std::move(path));
  }
  return paths;
}

} // namespace

ClipperLib::Paths evenOddBoundary(const ClipperLib::Paths& paths)
{
  const std::vector<LineEdge> edges = edgesOf(paths);
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  bool anyOverlap = false;
  for (std::size_t first = 0, last = 0; first < edges.size(); first = last) {
    for (last = first + 1; last < edges.size() && sameLine(edges[first], edges[last]);)
      ++last;
    lines.emplace_back(first, last);
    anyOverlap = anyOverlap || overlap(edges, first, last);
  }
  if (!anyOverlap)
    return paths;
  std::vector<std::pair<IntPoint, IntPoint>> kept;
  kept.reserve(edges.size());
  for (const auto& [first, last] : lines) {
    if (overlap(edges, first, last)) {
      addOddStretches(edges, first, last, kept);
      continue;
    }
    for (std::size_t i = first; i < last; ++i)
      kept.emplace_back(edges[i].a, edges[i].b);
  }
  return linked(kept);
}

} // namespace hxge_gpc
