// Building the box hierarchy and walking two of them together.
#include "lumiste/geom/TriangleBvh.h"

#include "lumiste/geom/TriangleDistance.h"

#include <algorithm>
#include <cmath>

namespace lumiste {
namespace {

constexpr std::uint32_t kLeafSize = 4;

double axisOf(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Vec3 centreOf(const Triangle& t) { return scale(add(add(t.a, t.b), t.c), 1.0 / 3.0); }

} // namespace

struct TriangleBvh::Query
{
  const TriangleBvh& a;
  const TriangleBvh& b;
  double reach;      // pairs farther than this are of no interest
  bool wantDistance; // keep looking for a closer pair after the first one within reach
  std::optional<double> found;

  void walk(std::uint32_t i, std::uint32_t j)
  {
    if ((found && !wantDistance) || boxDistance(a.m_nodes[i].box, b.m_nodes[j].box) > reach)
      return;
    const Node& n = a.m_nodes[i];
    const Node& m = b.m_nodes[j];
    if (n.count && m.count)
      return leaves(n, m);
    // Split the larger box first so that both sides shrink together.
    const bool splitA = !n.count && (m.count || volume(n.box) >= volume(m.box));
    if (splitA)
    {
      walk(n.first, j);
      walk(n.first + 1, j);
    }
    else
    {
      walk(i, m.first);
      walk(i, m.first + 1);
    }
  }

  void leaves(const Node& n, const Node& m)
  {
    for (std::uint32_t s = n.first; s < n.first + n.count; ++s)
      for (std::uint32_t t = m.first; t < m.first + m.count; ++t)
      {
        const double d = triangleDistance(a.m_triangles[s], b.m_triangles[t]);
        if (d > reach)
          continue;
        found = found ? std::min(*found, d) : d;
        if (!wantDistance)
          return;
        reach = d; // only closer pairs matter now
      }
  }

  static double volume(const Box& b)
  {
    return (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y) * (b.hi.z - b.lo.z);
  }
};

TriangleBvh::TriangleBvh(std::vector<Triangle> triangles) : m_triangles(std::move(triangles))
{
  if (m_triangles.empty())
    return;
  m_nodes.reserve(2 * (m_triangles.size() / kLeafSize + 1));
  m_nodes.emplace_back();
  build(0, 0, std::uint32_t(m_triangles.size()));
}

// Fills node `index` for triangles [first, first + count), splitting at the median of the
// longest axis of the triangles' centres. Children sit side by side at the back of the list.
void TriangleBvh::build(std::uint32_t index, std::uint32_t first, std::uint32_t count)
{
  Box box, centres;
  auto grow = [](Box& b, const Vec3& p) {
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  };
  for (std::uint32_t k = first; k < first + count; ++k)
  {
    const Triangle& t = m_triangles[k];
    grow(box, t.a), grow(box, t.b), grow(box, t.c), grow(centres, centreOf(t));
  }
  m_nodes[index].box = box;
  if (count <= kLeafSize)
  {
    m_nodes[index].first = first;
    m_nodes[index].count = count;
    return;
  }
  const Vec3 extent = sub(centres.hi, centres.lo);
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
  const auto begin = m_triangles.begin() + first;
  std::nth_element(begin, begin + count / 2, begin + count, [axis](const Triangle& l, const Triangle& r) {
    return axisOf(centreOf(l), axis) < axisOf(centreOf(r), axis);
  });
  const std::uint32_t left = std::uint32_t(m_nodes.size());
  m_nodes[index].first = left;
  m_nodes.emplace_back();
  m_nodes.emplace_back();
  build(left, first, count / 2);
  build(left + 1, first + count / 2, count - count / 2);
}

double TriangleBvh::boxDistance(const Box& a, const Box& b)
{
  auto gap = [](double alo, double ahi, double blo, double bhi) {
    return std::max(0.0, std::max(blo - ahi, alo - bhi));
  };
  const double dx = gap(a.lo.x, a.hi.x, b.lo.x, b.hi.x);
  const double dy = gap(a.lo.y, a.hi.y, b.lo.y, b.hi.y);
  const double dz = gap(a.lo.z, a.hi.z, b.lo.z, b.hi.z);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::optional<double> TriangleBvh::distanceWithin(const TriangleBvh& other, double tolerance, bool wantDistance) const
{
  if (empty() || other.empty())
    return std::nullopt;
  Query query{*this, other, std::max(0.0, tolerance), wantDistance, std::nullopt};
  query.walk(0, 0);
  return query.found;
}

} // namespace lumiste
