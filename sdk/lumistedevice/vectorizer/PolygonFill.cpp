#include "vectorizer/PolygonFill.h"

#include "ge/HxGeConvexLoop.h"
#include "ge/HxGeLoopNormal.h"
#include "ge/HxGeTessellator.h"
#include "ge/HxGeVector3d.h"

#include <cmath>

namespace lumistedevice {
namespace {

// An outline that is not convex goes to the tessellator, whose work grows with its corners
// and with the crossings of its edges: larger ones are left unfilled rather than stall the
// drawing.
constexpr std::size_t kMostTessellatedCorners = 1 << 18;

struct Planar
{
  double x, y;
};

} // namespace

std::vector<FillCorner> fillCorners(const std::vector<HxGePoint3d>& given, bool* tooCostly)
{
  if (tooCostly)
    *tooCostly = false;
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
  const HxGeVector3d normal = hxGeLoopNormal(outline.size(), [&](std::size_t i) { return outline[i]; });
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
  const bool convex = hxGeIsConvexLoop(corners, [&](std::size_t k) { return planar[k]; });
  const auto at = [&](std::size_t k) { return FillCorner{original[k], original[k], 0.0}; };
  std::vector<FillCorner> triangles;
  if (convex) {
    for (std::size_t k = 1; k + 1 < corners; ++k)
      triangles.insert(triangles.end(), {at(0), at(k), at(k + 1)});
    return triangles;
  }
  if (corners > kMostTessellatedCorners) {
    if (tooCostly)
      *tooCostly = true;
    return {};
  }
  // Holes bridged to the outline, corners it touches again and edges that cross are the
  // tessellator's to sort out; its triangles turn as the outline's plane does.
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  tessellator.addLoop(planar);
  const auto cut = tessellator.triangles();
  if (tooCostly)
    *tooCostly = tessellator.tooManyCrossings();
  const auto& made = tessellator.madePoints();
  const auto corner = [&](std::uint32_t i) {
    if (i < corners)
      return at(i);
    const HxGeTessellator::MadePoint& m = made[i - corners];
    return FillCorner{original[m.from], original[m.to], m.along};
  };
  triangles.reserve(3 * cut.size());
  for (const auto& t : cut)
    triangles.insert(triangles.end(), {corner(t[0]), corner(t[1]), corner(t[2])});
  return triangles;
}

HxGePoint3d fillCornerPoint(const std::vector<HxGePoint3d>& outline, const FillCorner& corner)
{
  const HxGePoint3d& from = outline[corner.from];
  return corner.isGiven() ? from : from + (outline[corner.to] - from) * corner.along;
}

std::vector<HxGePoint3d> fillTriangles(const std::vector<HxGePoint3d>& outline, bool* tooCostly)
{
  std::vector<HxGePoint3d> triangles;
  for (const FillCorner& corner : fillCorners(outline, tooCostly))
    triangles.push_back(fillCornerPoint(outline, corner));
  return triangles;
}

} // namespace lumistedevice
