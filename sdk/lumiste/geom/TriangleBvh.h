#pragma once

#include "lumiste/geom/TriangleSet.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumiste {

// A bounding-volume hierarchy of axis-aligned boxes over a set of triangles, built once,
// for the distance queries of collision detection.
class TriangleBvh
{
public:
  explicit TriangleBvh(std::vector<Triangle> triangles);

  bool empty() const { return m_nodes.empty(); }
  std::size_t triangleCount() const { return m_triangles.size(); }

  // Whether some triangle of this set lies within `tolerance` of some triangle of `other`;
  // with `wantDistance` the smallest distance found, else the first one within reach.
  std::optional<double> distanceWithin(const TriangleBvh& other, double tolerance, bool wantDistance) const;

private:
  struct Box
  {
    Vec3 lo{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    Vec3 hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  };
  struct Node
  {
    Box box;
    std::uint32_t first = 0; // leaf: first triangle; inner: the first child (the second follows it)
    std::uint32_t count = 0; // triangles of a leaf, 0 for an inner node
  };
  struct Query;

  void build(std::uint32_t index, std::uint32_t first, std::uint32_t count);
  static double boxDistance(const Box& a, const Box& b);

  std::vector<Triangle> m_triangles;
  std::vector<Node> m_nodes;
};

} // namespace lumiste
