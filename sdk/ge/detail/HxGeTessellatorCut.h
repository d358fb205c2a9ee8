#pragma once

// What the tessellator's files share: the two constrained triangulations it cuts loops with,
// what their vertices and triangles keep, and the steps both take.
#include "ge/HxGeTessellator.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <limits>
#include <vector>

namespace hxge_tessellator {

constexpr std::uint32_t kNoPoint = std::numeric_limits<std::uint32_t>::max();

// How often loops wind round a place, or run along an edge one way more than back: the holes
// apart from the other loops, for the rule that cuts holes away.
struct Winding
{
  int loops = 0, holes = 0;

  bool isZero() const { return loops == 0 && holes == 0; }
  Winding operator-() const { return {-loops, -holes}; }
  Winding& operator+=(const Winding& w)
  {
    loops += w.loops;
    holes += w.holes;
    return *this;
  }
  Winding& operator-=(const Winding& w) { return *this += -w; }
  friend Winding operator-(Winding a, const Winding& b) { return a -= b; }
};

// One run along an edge of a loop, by how a hole's runs count (0 for a loop taken as any other).
inline Winding oneRun(signed char holeRun)
{
  return holeRun ? Winding{0, holeRun} : Winding{1, 0};
}

// A vertex keeps the index of the point it stands for: a given one, or one made where edges
// cross (kNoPoint until it is numbered).
struct VertexInfo
{
  std::uint32_t point = kNoPoint;
};

// A triangle keeps how often the loops wind round it, and for each side (the one facing
// vertex i, run counter-clockwise) how much more often loops run along it that way than back;
// then whether it is filled, and, while the outlines are traced, which sides were taken and
// which piece of the area it is in.
struct FaceInfo
{
  Winding winding;
  Winding along[3];
  bool reached = false;
  bool filled = false;
  unsigned char traced = 0;
  int piece = -1;
};

// Thrown where a triangulation has taken the work it was given.
struct WorkSpent
{};

// A kernel whose two predicates the triangulations decide by, orientation and the in-circle
// test, count their calls down from a number: past it, the next throws WorkSpent, so that no
// input takes more than a bounded number of steps for each point. A kernel without a count
// counts nothing.
template <class Base>
class Counting : public Base
{
public:
  explicit Counting(std::size_t* callsLeft = nullptr) : m_callsLeft(callsLeft) {}

  template <class Predicate>
  class Counted
  {
  public:
    using result_type = typename Predicate::result_type;
    Counted(Predicate predicate, std::size_t* callsLeft) : m_predicate(predicate), m_callsLeft(callsLeft) {}
    template <class... Args>
    result_type operator()(const Args&... args) const
    {
      if (m_callsLeft) {
        if (*m_callsLeft == 0)
          throw WorkSpent();
        --*m_callsLeft;
      }
      return m_predicate(args...);
    }

  private:
    Predicate m_predicate;
    std::size_t* m_callsLeft;
  };
  using Orientation_2 = Counted<typename Base::Orientation_2>;
  using Side_of_oriented_circle_2 = Counted<typename Base::Side_of_oriented_circle_2>;

  // The count, or null.
  const std::size_t* callsLeft() const { return m_callsLeft; }

  Orientation_2 orientation_2_object() const { return {Base::orientation_2_object(), m_callsLeft}; }
  Side_of_oriented_circle_2 side_of_oriented_circle_2_object() const
  {
    return {Base::side_of_oriented_circle_2_object(), m_callsLeft};
  }

private:
  std::size_t* m_callsLeft;
};

template <class Kernel>
using Tds = CGAL::Triangulation_data_structure_2<
    CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>,
    CGAL::Constrained_triangulation_face_base_2<Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>>;

// The plain triangulation's kernel: exact predicates on the points as given.
using Kernel = Counting<CGAL::Exact_predicates_inexact_constructions_kernel>;
using Plane = CGAL::Triangulation_2<Kernel, Tds<Kernel>>;
using Vertex = Plane::Vertex_handle;
using Face = Plane::Face_handle;

// The plain constrained Delaunay triangulation, for loops whose edges meet only at points
// given (an edge may run along others, through their points): a crossing throws
// Intersection_of_constraints_exception before any point is made. It also constrains an edge
// it already has, so that a loop edge along edges there are is taken edge by edge, without a
// search for the next.
class Cdt
    : public CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds<Kernel>,
                                                        CGAL::No_constraint_intersection_requiring_constructions_tag>
{
public:
  using Constrained_Delaunay_triangulation_2::Constrained_Delaunay_triangulation_2;
  void constrain(Face_handle f, int i) { mark_constraint(f, i); }
};

// The triangulation for loops whose edges cross: each crossing becomes a vertex of both edges,
// and it keeps which edges each constraint became. Its points are exact: a crossing rounded
// off its edges leaves slivers through which the next crossing was put at a far corner. It is
// no Delaunay triangulation: keeping one flips triangles throughout about each crossing's
// vertex where the points lie near one circle (a zigzag across a circle of 400,000 points took
// 26 s), and a fill needs no such triangles.
using ExactKernel = Counting<CGAL::Exact_predicates_exact_constructions_kernel>;
using ExactPlane = CGAL::Triangulation_2<ExactKernel, Tds<ExactKernel>>;
using Triangulation = CGAL::Constrained_triangulation_plus_2<
    CGAL::Constrained_triangulation_2<ExactKernel, Tds<ExactKernel>, CGAL::Exact_intersections_tag>>;

// Inserting a point beside the last takes a few predicates where the points come in order
// round their loops. Past this many for each point inserted, the rest are inserted along a
// curve that keeps near points together instead (a loop across its own area again and again
// walked through the triangles between each point and the next).
constexpr std::size_t kCallsPerPointInOrder = 48;

// The vertex of each given point, inserted in the order given while that takes few steps, or,
// `sorted`, along a curve that keeps near points together; a point given again is the vertex
// of its first.
template <class Cut>
std::vector<typename Cut::Vertex_handle> insertPoints(Cut& triangulation, const std::vector<double>& coordinates,
                                                      bool sorted)
{
  using Point = typename Cut::Point;
  const std::size_t count = coordinates.size() / 3;
  std::vector<typename Cut::Vertex_handle> vertices(count);
  typename Cut::Face_handle hint;
  const auto insert = [&](std::size_t i, const Point& p) {
    const auto v = triangulation.insert(p, hint);
    if (v->info().point == kNoPoint || v->info().point > i)
      v->info().point = static_cast<std::uint32_t>(i);
    hint = v->face();
    vertices[i] = v;
  };
  const std::size_t* callsLeft = triangulation.geom_traits().callsLeft();
  const std::size_t callsAtStart = callsLeft ? *callsLeft : 0;
  std::size_t k = 0;
  for (; k < count && !sorted; ++k) {
    sorted = callsLeft && k % 1024 == 1023 && callsAtStart - *callsLeft > kCallsPerPointInOrder * k;
    if (!sorted)
      insert(k, Point(coordinates[3 * k], coordinates[3 * k + 1]));
  }
  if (k == count)
    return vertices;
  // The rest along the curve.
  std::vector<Point> points;
  std::vector<std::size_t> order;
  for (std::size_t i = k > 0 ? k - 1 : 0; i < count; ++i) {
    points.emplace_back(coordinates[3 * i], coordinates[3 * i + 1]);
    order.push_back(order.size());
  }
  const std::size_t first = k > 0 ? k - 1 : 0;
  using Map = typename CGAL::Pointer_property_map<Point>::type;
  CGAL::spatial_sort(order.begin(), order.end(),
                     CGAL::Spatial_sort_traits_adapter_2<typename Cut::Geom_traits, Map>(
                         CGAL::make_property_map(points), triangulation.geom_traits()));
  for (const std::size_t j : order)
    insert(first + j, points[j]);
  return vertices;
}

// Calls visit(a, b, run) for each edge of each loop of three points or more, but those of one
// point, with what one run along it counts (by the loops' `holeRuns`).
template <class Handle, class Visit>
void forEachLoopEdge(const std::vector<Handle>& vertices, const std::vector<std::size_t>& loopEnds,
                     const std::vector<signed char>& holeRuns, Visit&& visit)
{
  std::size_t begin = 0;
  for (std::size_t l = 0; l < loopEnds.size(); ++l) {
    const std::size_t end = loopEnds[l];
    for (std::size_t i = begin; end - begin >= 3 && i < end; ++i) {
      const Handle a = vertices[i], b = vertices[i + 1 < end ? i + 1 : begin];
      if (a != b)
        visit(a, b, oneRun(holeRuns[l]));
    }
    begin = end;
  }
}

// Notes that loops run `count` times from a to b along an edge of the triangulation; false
// when a to b is no edge of it.
template <class Surface>
bool addAlong(Surface& triangulation, typename Surface::Vertex_handle a, typename Surface::Vertex_handle b,
              const Winding& count)
{
  typename Surface::Face_handle f;
  int i = 0;
  if (!triangulation.is_edge(a, b, f, i))
    return false;
  const Winding way = f->vertex(Surface::ccw(i)) == a ? count : -count;
  const auto other = f->neighbor(i);
  f->info().along[i] += way;
  other->info().along[other->index(f)] -= way;
  return true;
}

// The triangles the rule fills into `out`, by their vertices' points, and where `pieces` is
// given, the filled area's outlines. For Plane and ExactPlane.
template <class Surface>
void takeTriangles(Surface& triangulation, HxGeTessellator::FillRule rule, std::vector<HxGeTessellator::Triangle>& out,
                   std::vector<HxGeTessellator::Piece>* pieces);

} // namespace hxge_tessellator
