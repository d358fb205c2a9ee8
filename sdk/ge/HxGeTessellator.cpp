// Triangulation of loops by CGAL's constrained Delaunay triangulation: every edge of every
// loop is a constraint, and how often the loops wind round each triangle decides whether
// it is filled. Each call has a triangulation of its own, so that threads share nothing.
#include "ge/HxGeTessellator.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

constexpr std::uint32_t kNoPoint = std::numeric_limits<std::uint32_t>::max();
constexpr int kNotReached = std::numeric_limits<int>::min();

// A vertex keeps the index of the given point it stands for; one made where edges cross has
// none of its own.
struct VertexInfo
{
  std::uint32_t point = kNoPoint;
};

// A triangle keeps how often the loops wind round it, and for each side (the one facing
// vertex i, run counter-clockwise) how much more often loops run along it that way than back.
struct FaceInfo
{
  int winding = kNotReached;
  int along[3] = {0, 0, 0};
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBase =
    CGAL::Constrained_triangulation_face_base_2<Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Exact predicates let constraints cross: the crossing becomes a vertex of both.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using Triangulation = CGAL::Constrained_triangulation_plus_2<Cdt>;
using Vertex = Triangulation::Vertex_handle;
using Face = Triangulation::Face_handle;

// Notes that a loop runs from a to b along an edge of the triangulation; false when a to b is
// no edge of it.
template <class Cut>
bool addAlong(Cut& triangulation, Vertex a, Vertex b)
{
  Face f;
  int i = 0;
  if (!triangulation.is_edge(a, b, f, i))
    return false;
  const int way = f->vertex(Cut::ccw(i)) == a ? 1 : -1;
  const Face other = f->neighbor(i);
  f->info().along[i] += way;
  other->info().along[other->index(f)] -= way;
  return true;
}

// The winding of every triangle, spread from the outside (0) across edges: going from the
// left of an edge a to b to its right takes away how often the loops run from a to b.
template <class Cut>
void spreadWindings(Cut& triangulation)
{
  std::deque<Face> queue;
  for (auto f = triangulation.all_faces_begin(); f != triangulation.all_faces_end(); ++f)
    if (triangulation.is_infinite(f)) {
      f->info().winding = 0;
      queue.push_back(f);
    }
  while (!queue.empty()) {
    const Face f = queue.front();
    queue.pop_front();
    for (int i = 0; i < 3; ++i) {
      const Face next = f->neighbor(i);
      if (next->info().winding != kNotReached)
        continue;
      next->info().winding = f->info().winding - f->info().along[i];
      queue.push_back(next);
    }
  }
}

bool filled(HxGeTessellator::FillRule rule, int winding)
{
  switch (rule) {
  case HxGeTessellator::kNonZero: return winding != 0;
  case HxGeTessellator::kPositive: return winding > 0;
  case HxGeTessellator::kEvenOdd: break;
  }
  return winding % 2 != 0;
}

// The given point nearest to a vertex made where edges cross, among its neighbours.
template <class Cut>
std::uint32_t nearestGiven(Cut& triangulation, Vertex v)
{
  std::uint32_t nearest = kNoPoint;
  double best = std::numeric_limits<double>::infinity();
  auto around = triangulation.incident_vertices(v), end = around;
  if (around == nullptr)
    return nearest;
  do {
    if (!triangulation.is_infinite(around) && around->info().point != kNoPoint) {
      const double d = CGAL::to_double(CGAL::squared_distance(around->point(), v->point()));
      if (d < best) {
        best = d;
        nearest = around->info().point;
      }
    }
  } while (++around != end);
  return nearest;
}

// Corners moved from a crossing to a given point may turn a triangle round, or flatten it.
void addTurnedCounterClockwise(std::array<std::uint32_t, 3> t, const std::vector<double>& coordinates,
                               std::vector<std::array<std::uint32_t, 3>>& out)
{
  const double* a = &coordinates[3 * std::size_t(t[0])];
  const double* b = &coordinates[3 * std::size_t(t[1])];
  const double* c = &coordinates[3 * std::size_t(t[2])];
  const double area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  if (area == 0.0)
    return;
  if (area < 0.0)
    std::swap(t[1], t[2]);
  out.push_back(t);
}

template <class Cut>
std::vector<Vertex> insertPoints(Cut& triangulation, const std::vector<double>& coordinates)
{
  std::vector<Vertex> vertices;
  vertices.reserve(coordinates.size() / 3);
  Face hint;
  for (std::size_t i = 0; 3 * i < coordinates.size(); ++i) {
    const Vertex v = triangulation.insert(Kernel::Point_2(coordinates[3 * i], coordinates[3 * i + 1]), hint);
    // A point given again is the vertex of its first.
    if (v->info().point == kNoPoint)
      v->info().point = static_cast<std::uint32_t>(i);
    hint = v->face();
    vertices.push_back(v);
  }
  return vertices;
}

// Calls visit(a, b) for each edge of each loop of three points or more, but those of one point.
template <class Visit>
void forEachLoopEdge(const std::vector<Vertex>& vertices, const std::vector<std::size_t>& loopEnds, Visit&& visit)
{
  std::size_t begin = 0;
  for (const std::size_t end : loopEnds) {
    for (std::size_t i = begin; end - begin >= 3 && i < end; ++i) {
      const Vertex a = vertices[i], b = vertices[i + 1 < end ? i + 1 : begin];
      if (a != b)
        visit(a, b);
    }
    begin = end;
  }
}

// The filled triangles into `out`; answers how many vertices the triangulation made where
// edges cross.
template <class Cut>
std::size_t takeTriangles(Cut& triangulation, HxGeTessellator::FillRule rule, const std::vector<double>& coordinates,
                          std::vector<std::array<std::uint32_t, 3>>& out)
{
  std::size_t crossings = 0;
  for (auto v = triangulation.finite_vertices_begin(); v != triangulation.finite_vertices_end(); ++v)
    if (v->info().point == kNoPoint) {
      ++crossings;
      v->info().point = nearestGiven(triangulation, v);
    }
  if (triangulation.dimension() < 2)
    return crossings;
  spreadWindings(triangulation);
  for (auto f = triangulation.finite_faces_begin(); f != triangulation.finite_faces_end(); ++f) {
    if (!filled(rule, f->info().winding))
      continue;
    const std::array<std::uint32_t, 3> t{f->vertex(0)->info().point, f->vertex(1)->info().point,
                                         f->vertex(2)->info().point};
    if (t[0] == kNoPoint || t[1] == kNoPoint || t[2] == kNoPoint || t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
      continue;
    addTurnedCounterClockwise(t, coordinates, out);
  }
  return crossings;
}

} // namespace

std::vector<std::array<std::uint32_t, 3>> HxGeTessellator::triangles()
{
  std::vector<std::array<std::uint32_t, 3>> out;
  triangulate(out);
  return out;
}

void HxGeTessellator::triangulate(std::vector<std::array<std::uint32_t, 3>>& out)
{
  out.clear();
  m_crossings = 0;
  m_tooManyCrossings = false;
  if (!std::all_of(m_coordinates.begin(), m_coordinates.end(), [](double c) { return std::isfinite(c); }))
    return;
  // Most loops meet only at their given points: each loop edge is then an edge of the plain
  // constrained triangulation, and the loops' windings are read off their own edges. Loops
  // that cross, or run through one another's points, need the triangulation that keeps
  // which edges each loop edge became.
  {
    Cdt plain;
    const std::vector<Vertex> vertices = insertPoints(plain, m_coordinates);
    if (plain.dimension() < 2)
      return; // points on one line bound nothing
    // Each crossing becomes a vertex; past the budget the rest is not worth its time.
    const std::size_t given = plain.number_of_vertices();
    forEachLoopEdge(vertices, m_loopEnds, [&](Vertex a, Vertex b) {
      if (!m_tooManyCrossings) {
        plain.insert_constraint(a, b);
        m_tooManyCrossings = plain.number_of_vertices() - given > kMostCrossings;
      }
    });
    if (m_tooManyCrossings) {
      m_crossings = plain.number_of_vertices() - given;
      return;
    }
    bool whole = true;
    forEachLoopEdge(vertices, m_loopEnds, [&](Vertex a, Vertex b) { whole = whole && addAlong(plain, a, b); });
    if (whole) {
      m_crossings = takeTriangles(plain, m_rule, m_coordinates, out);
      return;
    }
  }
  Triangulation triangulation;
  const std::vector<Vertex> vertices = insertPoints(triangulation, m_coordinates);
  std::vector<Triangulation::Constraint_id> constraints;
  forEachLoopEdge(vertices, m_loopEnds,
                  [&](Vertex a, Vertex b) { constraints.push_back(triangulation.insert_constraint(a, b)); });
  for (const Triangulation::Constraint_id& id : constraints) {
    Vertex previous;
    for (auto v = triangulation.vertices_in_constraint_begin(id); v != triangulation.vertices_in_constraint_end(id);
         ++v) {
      if (previous != Vertex())
        addAlong(triangulation, previous, *v);
      previous = *v;
    }
  }
  m_crossings = takeTriangles(triangulation, m_rule, m_coordinates, out);
}

bool HxGeTessellator::edgesCross() const
{
  using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
  using Segment = CGAL::Arr_segment_traits_2<Kernel>::Curve_2;
  std::vector<Segment> edges;
  edges.reserve(m_coordinates.size() / 3);
  std::size_t begin = 0;
  for (const std::size_t end : m_loopEnds) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::size_t j = i + 1 < end ? i + 1 : begin;
      // A loop with a coordinate that is not finite is not triangulated at all.
      if (!std::isfinite(m_coordinates[3 * i]) || !std::isfinite(m_coordinates[3 * i + 1]))
        return false;
      const Kernel::Point_2 a(m_coordinates[3 * i], m_coordinates[3 * i + 1]);
      const Kernel::Point_2 b(m_coordinates[3 * j], m_coordinates[3 * j + 1]);
      if (a != b)
        edges.emplace_back(a, b);
    }
    begin = end;
  }
  return CGAL::do_curves_intersect(edges.begin(), edges.end());
}
