#include "vectorizer/PolygonFill.h"

#include "ge/HxGeVector3d.h"

#include <cmath>
#include <numeric>

namespace lumistedevice {
namespace {

// Ear clipping takes time by the cube of the corners in the worst case: larger outlines that
// are not convex are left unfilled rather than stall the drawing.
constexpr std::size_t kMostClippedCorners = 1024;

struct Planar
{
  double x, y;
};

double cross(const Planar& o, const Planar& a, const Planar& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inside(const Planar& p, const Planar& a, const Planar& b, const Planar& c)
{
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

} // namespace

std::vector<std::size_t> fillCorners(const std::vector<HxGePoint3d>& given)
{
  // A closing point that repeats the first is not a corner of its own.
  std::vector<HxGePoint3d> outline;
  std::vector<std::size_t> original;
  for (std::size_t i = 0; i < given.size(); ++i)
    if (outline.empty() || !(given[i] == outline.back())) {
      outline.push_back(given[i]);
      original.push_back(i);
    }
  if (outline.size() > 1 && outline.front() == outline.back()) {
    outline.pop_back();
    original.pop_back();
  }
  if (outline.size() < 3)
    return {};
  HxGeVector3d normal;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const HxGePoint3d& a = outline[i];
    const HxGePoint3d& b = outline[(i + 1) % outline.size()];
    normal += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  if (normal.length() < 1e-300)
    return {};
  // Corners in the plane, turning counter-clockwise about the normal.
  const HxGeVector3d n = normal.normal();
  const HxGeVector3d u = n.perpVector().normal();
  const HxGeVector3d v = n.crossProduct(u);
  std::vector<Planar> planar;
  for (const HxGePoint3d& p : outline) {
    const HxGeVector3d d = p - outline.front();
    planar.push_back({d.dotProduct(u), d.dotProduct(v)});
  }
  // A convex outline, whatever its size, is a fan.
  const std::size_t corners = outline.size();
  bool convex = true;
  for (std::size_t k = 0; convex && k < corners; ++k)
    convex = cross(planar[k], planar[(k + 1) % corners], planar[(k + 2) % corners]) >= 0;
  std::vector<std::size_t> triangles;
  if (convex) {
    for (std::size_t k = 1; k + 1 < corners; ++k)
      triangles.insert(triangles.end(), {original[0], original[k], original[k + 1]});
    return triangles;
  }
  if (corners > kMostClippedCorners)
    return {};
  std::vector<std::size_t> left(outline.size());
  std::iota(left.begin(), left.end(), 0);
  triangles.reserve(3 * (outline.size() - 2));
  std::size_t i = 0, misses = 0;
  while (left.size() > 3 && misses < left.size()) {
    const std::size_t count = left.size();
    const std::size_t a = left[(i + count - 1) % count], b = left[i % count], c = left[(i + 1) % count];
    bool ear = cross(planar[a], planar[b], planar[c]) > 0;
    for (std::size_t k = 0; ear && k < count; ++k) {
      const std::size_t p = left[k];
      ear = p == a || p == b || p == c || !inside(planar[p], planar[a], planar[b], planar[c]);
    }
    if (!ear) {
      i = (i + 1) % count;
      ++misses;
      continue;
    }
    triangles.insert(triangles.end(), {original[a], original[b], original[c]});
    left.erase(left.begin() + std::ptrdiff_t(i % count));
    i %= left.size();
    misses = 0;
  }
  if (left.size() == 3 && cross(planar[left[0]], planar[left[1]], planar[left[2]]) > 0)
    triangles.insert(triangles.end(), {original[left[0]], original[left[1]], original[left[2]]});
  return triangles;
}

std::vector<HxGePoint3d> fillTriangles(const std::vector<HxGePoint3d>& outline)
{
  std::vector<HxGePoint3d> triangles;
  for (const std::size_t corner : fillCorners(outline))
    triangles.push_back(outline[corner]);
  return triangles;
}

} // namespace lumistedevice
