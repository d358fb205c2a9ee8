// The clip is Clipper's (Debian's libpolyclipping): each operand filled by the even-odd rule,
// combined in time that grows with the edges and their crossings. Clipper works on integers:
// the operands are scaled by a power of two that keeps every coordinate within its fast range.
// Past the crossings' budget the result is the bounding box of what the operation may cover.
#include "ge/HxGeGpc.h"

#include "ge/detail/HxGeCrossingBudget.h"
#include "ge/detail/HxGeEvenOddEdges.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <utility>
#include <new>
#include <vector>

namespace {

using hxge_gpc::BudgetEdge;

bool isFinite(const gpc_vertex& v)
{
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The corners of an operand's finite vertices.
struct Box
{
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
  void add(const gpc_vertex& v)
  {
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  void add(const Box& b)
  {
    if (!b.empty())
      add(gpc_vertex{b.x0, b.y0}), add(gpc_vertex{b.x1, b.y1});
  }
  Box overlap(const Box& b) const
  {
    Box o;
    o.x0 = std::max(x0, b.x0), o.y0 = std::max(y0, b.y0), o.x1 = std::min(x1, b.x1), o.y1 = std::min(y1, b.y1);
    return o;
  }
};

Box boxOf(const gpc_polygon* polygon)
{
  Box box;
  for (int c = 0; polygon && c < polygon->num_contours; ++c)
    for (int i = 0; i < polygon->contour[c].num_vertices; ++i)
      if (isFinite(polygon->contour[c].vertex[i]))
        box.add(polygon->contour[c].vertex[i]);
  return box;
}

void addEdges(const ClipperLib::Paths& paths, std::vector<BudgetEdge>& edges)
{
  for (const ClipperLib::Path& path : paths)
    for (std::size_t i = 0; i < path.size(); ++i) {
      const ClipperLib::IntPoint& a = path[i];
      const ClipperLib::IntPoint& b = path[(i + 1) % path.size()];
      edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y)});
    }
}

void exchangeAxes(std::vector<BudgetEdge>& edges)
{
  for (BudgetEdge& e : edges)
    std::swap(e.x0, e.y0), std::swap(e.x1, e.y1);
}

// The paths mirrored across the diagonal, each run the other way round so that it keeps its
// orientation: counter-clockwise paths stay counter-clockwise.
void exchangeAxes(ClipperLib::Paths& paths)
{
  for (ClipperLib::Path& path : paths) {
    for (ClipperLib::IntPoint& p : path)
      std::swap(p.X, p.Y);
    std::reverse(path.begin(), path.end());
  }
}

// A power of two that brings the largest coordinate within Clipper's fast range.
double scaleFor(const Box& box)
{
  const double largest = std::max({std::fabs(box.x0), std::fabs(box.y0), std::fabs(box.x1), std::fabs(box.y1)});
  // An empty box (its corners still at infinity) or a degenerate one keeps the scale at 1.
  if (!(largest > 0.0) || !std::isfinite(largest))
    return 1.0;
  const double limit = double(ClipperLib::loRange) / 2.0;
  const double exponent = std::floor(std::log2(limit / largest));
  return std::ldexp(1.0, int(std::clamp(exponent, -1000.0, 1000.0)));
}

ClipperLib::Paths pathsOf(const gpc_polygon* polygon, double scale)
{
  ClipperLib::Paths paths;
  for (int c = 0; polygon && c < polygon->num_contours; ++c) {
    const gpc_vertex_list& contour = polygon->contour[c];
    ClipperLib::Path path;
    path.reserve(std::size_t(std::max(0, contour.num_vertices)));
    for (int i = 0; i < contour.num_vertices; ++i)
      if (isFinite(contour.vertex[i]))
        path.emplace_back(ClipperLib::cInt(std::llround(contour.vertex[i].x * scale)),
                          ClipperLib::cInt(std::llround(contour.vertex[i].y * scale)));
    if (path.size() >= 3)
      paths.push_back(std::move(path));
  }
  return paths;
}

ClipperLib::ClipType clipTypeOf(gpc_op op)
{
  switch (op) {
  case GPC_DIFF: return ClipperLib::ctDifference;
  case GPC_INT: return ClipperLib::ctIntersection;
  case GPC_XOR: return ClipperLib::ctXor;
  default: return ClipperLib::ctUnion;
  }
}

// What the operation may cover at most: both boxes for a union or an exclusive or, their
// overlap for an intersection, the subject's for a difference.
Box coverOf(gpc_op op, const Box& subject, const Box& clip)
{
  if (op == GPC_DIFF)
    return subject;
  if (op == GPC_INT)
    return subject.overlap(clip);
  Box both = subject;
  both.add(clip);
  return both;
}

void addBox(gpc_polygon& out, const Box& box)
{
  if (box.empty())
    return;
  gpc_vertex corners[4] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
  const gpc_vertex_list contour{4, corners};
  gpc_add_contour(&out, &contour, 0);
}

void addPaths(gpc_polygon& out, const ClipperLib::Paths& paths, double scale)
{
  std::vector<gpc_vertex> vertices;
  for (const ClipperLib::Path& path : paths) {
    vertices.clear();
    for (const ClipperLib::IntPoint& p : path)
      vertices.push_back({double(p.X) / scale, double(p.Y) / scale});
    const gpc_vertex_list contour{int(vertices.size()), vertices.data()};
    gpc_add_contour(&out, &contour, ClipperLib::Orientation(path) ? 0 : 1);
  }
}

template <class T>
T* allocated(T* pointer)
{
  if (!pointer)
    throw std::bad_alloc();
  return pointer;
}

} // namespace

void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole)
{
  const int n = polygon->num_contours;
  if (n == std::numeric_limits<int>::max())
    throw std::bad_alloc();
  const int count = std::max(0, contour->num_vertices);
  // The new vertices come first: whatever fails leaves the polygon as it was.
  auto* vertices =
      allocated(static_cast<gpc_vertex*>(std::malloc(sizeof(gpc_vertex) * std::size_t(std::max(1, count)))));
  if (count > 0)
    std::memcpy(vertices, contour->vertex, sizeof(gpc_vertex) * std::size_t(count));
  // The arrays grow to the next power of two when full, their capacity implied by the count:
  // n contours added one at a time cost log n reallocations, not n.
  if (n == 0 || (n & (n - 1)) == 0) {
    const std::size_t capacity = n == 0 ? 1 : 2 * std::size_t(n);
    void* contours = std::realloc(polygon->contour, sizeof(gpc_vertex_list) * capacity);
    if (!contours) {
      std::free(vertices);
      throw std::bad_alloc();
    }
    polygon->contour = static_cast<gpc_vertex_list*>(contours);
    void* holes = std::realloc(polygon->hole, sizeof(int) * capacity);
    if (!holes) {
      std::free(vertices);
      throw std::bad_alloc();
    }
    polygon->hole = static_cast<int*>(holes);
  }
  polygon->contour[n] = {count, vertices};
  polygon->hole[n] = hole;
  polygon->num_contours = n + 1;
}

bool gpc_polygon_clip_within_budget(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result)
{
  gpc_budget budget{hxge_gpc::kCrossingBudget, hxge_gpc::kPairBudget};
  return gpc_polygon_clip_within_budget(op, subject, clip, result, &budget);
}

bool gpc_polygon_clip_within_budget(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result,
                                    gpc_budget* shared)
{
  const Box subjectBox = boxOf(subject), clipBox = boxOf(clip);
  gpc_polygon out{0, nullptr, nullptr};
  bool whole = false;
  try {
    Box both = subjectBox;
    both.add(clipBox);
    const double scale = scaleFor(both);
    // Each operand by its boundary: what Clipper is given is what its cost is counted on.
    ClipperLib::Paths subjectPaths = hxge_gpc::evenOddBoundary(pathsOf(subject, scale));
    ClipperLib::Paths clipPaths = hxge_gpc::evenOddBoundary(pathsOf(clip, scale));
    std::vector<BudgetEdge> edges;
    addEdges(subjectPaths, edges);
    addEdges(clipPaths, edges);
    // Swept along the axis where fewer edges lie side by side.
    const std::uint64_t alongX = hxge_gpc::overlappingSpans(edges, false);
    const std::uint64_t alongY = hxge_gpc::overlappingSpans(edges, true);
    const bool sweepAlongX = alongX < alongY;
    const std::uint64_t pairs = std::min(alongX, alongY);
    const std::size_t crossingBudget = std::min(hxge_gpc::kCrossingBudget, shared->crossings);
    const std::size_t pairBudget = std::min(hxge_gpc::kPairBudget, shared->pairs);
    std::size_t crossings = 0;
    // The crossings are counted along the axis of the sweep, Clipper's along y.
    if (!sweepAlongX)
      exchangeAxes(edges);
    whole = pairs <= pairBudget && hxge_gpc::crossingsWithinBudget(std::move(edges), crossingBudget, pairBudget,
                                                                   &crossings);
    if (!whole) {
      addBox(out, coverOf(op, subjectBox, clipBox));
    } else {
      shared->crossings -= crossings;
      shared->pairs -= std::size_t(pairs);
      if (sweepAlongX)
        exchangeAxes(subjectPaths), exchangeAxes(clipPaths);
      ClipperLib::Clipper clipper;
      clipper.AddPaths(subjectPaths, ClipperLib::ptSubject, true);
      clipper.AddPaths(clipPaths, ClipperLib::ptClip, true);
      ClipperLib::Paths paths;
      clipper.Execute(clipTypeOf(op), paths, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
      if (sweepAlongX)
        exchangeAxes(paths);
      addPaths(out, paths, scale);
    }
  } catch (...) {
    gpc_free_polygon(&out);
    throw;
  }
  gpc_free_polygon(result);
  *result = out;
  return whole;
}

void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result)
{
  gpc_polygon_clip_within_budget(op, subject, clip, result);
}

void gpc_free_polygon(gpc_polygon* polygon)
{
  if (!polygon)
    return;
  for (int c = 0; c < polygon->num_contours; ++c)
    std::free(polygon->contour[c].vertex);
  std::free(polygon->contour);
  std::free(polygon->hole);
  polygon->num_contours = 0;
  polygon->contour = nullptr;
  polygon->hole = nullptr;
}
