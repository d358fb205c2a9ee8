#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Triangulation of planar regions bounded by closed loops (outlines with holes, islands,
// bridges, touching, crossing or overlapping edges), by CGAL's constrained Delaunay
// triangulation. Objects share nothing: threads may triangulate at once, each with its own.
class HxGeTessellator
{
public:
  // Which places the loops bound, by how often the loops wind round them.
  enum FillRule
  {
    kEvenOdd,  // an odd number of times: a loop inside another is a hole, either way round
    kNonZero,  // any number but zero
    kPositive, // more often counter-clockwise than clockwise: clockwise holes in a counter-clockwise outline
    // A face's bounds: what the loops wind round an odd number of times, less all that any
    // hole winds round, whichever way each turns (a hole that reaches out of the outline, or
    // overlaps another, takes away just what it covers of the outline).
    kOuterLessHoles
  };

  using Triangle = std::array<std::uint32_t, 3>;

  // A point made where edges cross: where it lies, and `along` of the way from given point
  // `from` to given point `to` on one of the edges, so that what the caller keeps of each
  // point (a height, a corner in space) can be carried to it.
  struct MadePoint
  {
    double x, y;
    std::uint32_t from, to;
    double along;
  };

  // One connected piece of the filled area: its outline, counter-clockwise, and the outlines
  // of its holes, clockwise, by point indices. A piece meets another, or one of its holes, at
  // a corner at most: loops that touch there are given apart.
  struct Piece
  {
    std::vector<std::uint32_t> outline;
    std::vector<std::vector<std::uint32_t>> holes;
  };

  explicit HxGeTessellator(FillRule rule) : m_rule(rule) {}

  // Adds a closed loop (its last point joins its first); its points take the next indices,
  // counting from 0 over all loops. Any point type with members x and y.
  template <class Point>
  void addLoop(const Point* points, std::size_t count)
  {
    add(points, count, false);
  }
  template <class Points>
  void addLoop(const Points& points)
  {
    add(points.data(), points.size(), false);
  }
  // Adds a hole, which kOuterLessHoles cuts away from what the other loops fill; the other
  // rules take it as a loop like any other. Its points are numbered as a loop's.
  template <class Point>
  void addHole(const Point* points, std::size_t count)
  {
    add(points, count, true);
  }
  template <class Points>
  void addHole(const Points& points)
  {
    add(points.data(), points.size(), true);
  }

  // The triangles that cover the region, each counter-clockwise, by the indices of their
  // corners: the given points, then the points made where edges cross (madePoints()); none of
  // no area. Nothing for a loop with a coordinate that is not finite.
  std::vector<Triangle> triangles();
  // The same into `out`, which is emptied first; `pieces`, where given, takes the filled
  // area's outlines.
  void triangulate(std::vector<Triangle>& out, std::vector<Piece>* pieces = nullptr);

  // How many points the loops added give: the first index of a made point.
  std::size_t givenPoints() const { return m_coordinates.size() / 3; }
  // The points the last triangulation made where edges cross, in the order of their indices.
  const std::vector<MadePoint>& madePoints() const { return m_made; }

  // Forgets the loops, keeping the room they took for the next ones.
  void clear()
  {
    m_coordinates.clear();
    m_loopEnds.clear();
    m_holeRuns.clear();
    m_made.clear();
  }

  // How many crossings of edges the last triangulation met (points where loops touch, share
  // a corner or run through one another's points are not crossings).
  std::size_t crossings() const { return m_crossings; }

  // Loops whose edges cross more often than this give no triangles: the work grows with the
  // crossings, which grow with the square of the corners where edges run every way (a clip
  // boundary of 8,000 scattered points took minutes and gigabytes).
  static constexpr std::size_t kMostCrossings = 1 << 12;
  // Whether the last triangulation gave up: for the crossings of its edges, or for the work
  // it took (long edges across many triangles, edges overlapping along a line of many
  // points), bounded by a few hundred steps for each point given.
  bool tooManyCrossings() const { return m_tooManyCrossings; }

private:
  template <class Point>
  void add(const Point* points, std::size_t count, bool hole)
  {
    m_coordinates.reserve(m_coordinates.size() + 3 * count);
    for (std::size_t i = 0; i < count; ++i)
      m_coordinates.insert(m_coordinates.end(), {double(points[i].x), double(points[i].y), 0.0});
    // A hole's runs count as though it turned clockwise, so that holes that overlap never
    // cancel out.
    double twiceArea = 0.0;
    const double* first = m_coordinates.data() + (m_coordinates.size() - 3 * count);
    for (std::size_t i = 0; hole && i < count; ++i) {
      const double* a = first + 3 * i;
      const double* b = first + 3 * ((i + 1) % count);
      twiceArea += a[0] * b[1] - b[0] * a[1];
    }
    m_loopEnds.push_back(m_coordinates.size() / 3);
    m_holeRuns.push_back(!hole || m_rule != kOuterLessHoles ? 0 : twiceArea > 0 ? -1 : 1);
  }

  // The triangles of loops whose edges cross, by the triangulation that keeps which edges
  // each loop edge became, within `calls` calls of its predicates.
  void cutCrossingLoops(std::size_t& calls, std::vector<Triangle>& out, std::vector<Piece>* pieces);

  FillRule m_rule;
  std::vector<double> m_coordinates;   // x, y and 0 of each point
  std::vector<std::size_t> m_loopEnds; // the index after each loop's last point
  // Per loop: 0 for a loop taken as any other, else how each run along a hole's edges counts.
  std::vector<signed char> m_holeRuns;
  std::vector<MadePoint> m_made;
  std::size_t m_crossings = 0;
  bool m_tooManyCrossings = false;
};
