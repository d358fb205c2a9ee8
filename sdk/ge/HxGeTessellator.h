#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Triangulation of planar regions bounded by closed loops (outlines with holes, islands,
// bridges, touching or crossing edges), by CGAL's constrained Delaunay triangulation. Objects
// share nothing: threads may triangulate at once, each with its own.
class HxGeTessellator
{
public:
  // Which places the loops bound, by how often the loops wind round them.
  enum FillRule
  {
    kEvenOdd, // an odd number of times: a loop inside another is a hole, either way round
    kNonZero, // any number but zero
    kPositive // more often counter-clockwise than clockwise: clockwise holes in a counter-clockwise outline
  };

  explicit HxGeTessellator(FillRule rule) : m_rule(rule) {}

  // Adds a closed loop (its last point joins its first); its points take the next indices,
  // counting from 0 over all loops. Any point type with members x and y.
  template <class Point>
  void addLoop(const Point* points, std::size_t count)
  {
    m_coordinates.reserve(m_coordinates.size() + 3 * count);
    for (std::size_t i = 0; i < count; ++i)
      m_coordinates.insert(m_coordinates.end(), {double(points[i].x), double(points[i].y), 0.0});
    m_loopEnds.push_back(m_coordinates.size() / 3);
  }
  template <class Points>
  void addLoop(const Points& points)
  {
    addLoop(points.data(), points.size());
  }

  // The triangles that cover the region, each counter-clockwise, by the indices of their
  // corners; none of no area. Where edges cross, a corner at the crossing takes the given
  // point nearest to it. Nothing for a loop with a coordinate that is not finite.
  std::vector<std::array<std::uint32_t, 3>> triangles();
  // The same into `out`, which is emptied first.
  void triangulate(std::vector<std::array<std::uint32_t, 3>>& out);

  // Forgets the loops, keeping the room they took for the next ones.
  void clear()
  {
    m_coordinates.clear();
    m_loopEnds.clear();
  }

  // Whether two edges of the loops added cross or overlap anywhere but at a corner both
  // end at, found by a sweep over the edges in time about n log n: before a triangulation
  // whose work would grow with the square of the crossings. Edges of no length are passed over.
  bool edgesCross() const;
  // How many crossings of edges the last triangulation met (points where loops touch, share
  // a corner or run through one another's points are not crossings).
  std::size_t crossings() const { return m_crossings; }

  // Loops whose edges cross more often than this give no triangles: the work grows with the
  // crossings, which grow with the square of the corners where edges run every way (a clip
  // boundary of 8,000 scattered points took minutes and gigabytes).
  static constexpr std::size_t kMostCrossings = 1 << 9;
  // Whether the last triangulation gave up for the crossings of its edges.
  bool tooManyCrossings() const { return m_tooManyCrossings; }

private:
  FillRule m_rule;
  std::vector<double> m_coordinates;   // x, y and 0 of each point
  std::vector<std::size_t> m_loopEnds; // the index after each loop's last point
  std::size_t m_crossings = 0;
  bool m_tooManyCrossings = false;
};
