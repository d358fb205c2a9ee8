// Areas that loops bound, cut into triangles by the tessellator, and the loops' measures.
#include "geometry/Triangulator.h"

#include <cmath>

namespace dxfimport {

// Sums the cross products of neighbouring corners; the modulo joins the last corner to the first,
// so a loop need not repeat its start. The square (0,0), (1,0), (1,1), (0,1) sums to 0+1+1+0 = 2,
// an area of 1.
double signedArea(const Loop& loop)
{
  double area = 0.0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Point2& a = loop[i];
    const Point2& b = loop[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2.0;
}

bool insideLoop(const Loop& loop, const Point2& p)
{
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Point2& a = loop[i];
    const Point2& b = loop[j];
    // Counts the edges that cross the ray from p towards +x. Edges whose ends lie on the same
    // side, level ones included, fail the first test, so the divisor is never 0.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

bool tooCostlyToFill(const std::vector<Loop>& loops)
{
  std::size_t corners = 0;
  for (const Loop& loop : loops)
    corners += loop.size();
  return corners > kMaxFillCorners;
}

std::string whyNotFilled(bool tooCostly)
{
  return tooCostly ? "a fill takes at most " + std::to_string(kMaxFillCorners) + " corners"
                   : "its edges cross too often to be filled in good time";
}

std::optional<LoopFill> triangulateLoops(const std::vector<Loop>& loops)
{
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  // Loops too short to bound anything go in as well: leaving one out would shift the indices of
  // all later points.
  for (const Loop& loop : loops)
    tessellator.addLoop(loop);
  const auto cut = tessellator.triangles();
  if (tessellator.tooManyCrossings())
    return std::nullopt;
  LoopFill fill;
  fill.triangles.reserve(cut.size());
  for (const auto& t : cut)
    fill.triangles.push_back({int(t[0]), int(t[1]), int(t[2])});
  fill.made = tessellator.madePoints();
  return fill;
}

void addMadeCorners(const LoopFill& fill, std::vector<HxGePoint3d>& corners)
{
  corners.reserve(corners.size() + fill.made.size());
  for (const HxGeTessellator::MadePoint& m : fill.made) {
    // Each made point is appended in turn, so one may build on an earlier one; at() throws for an
    // index past the corners.
    const HxGePoint3d from = corners.at(m.from), to = corners.at(m.to);
    corners.push_back(from + (to - from) * m.along);
  }
}

} // namespace dxfimport
