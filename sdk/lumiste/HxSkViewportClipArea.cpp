#include "lumiste/HxSkViewportClipArea.h"

#include "ge/detail/HxGeCrossingBudget.h"
#include "ge/HxGeTessellator.h"
#include "ge/HxGeTriangleHolds.h"

#include <algorithm>
#include <cmath>
#include <limits>

HxSkViewportClipArea::HxSkViewportClipArea(const HxSkViewportDesc& viewport) : m_viewport(viewport)
{
  // The index after each contour's last point.
  std::vector<std::size_t> ends;
  if (viewport.contourCounts.empty()) {
    const HxGePoint2d& a = viewport.lowerLeft;
    const HxGePoint2d& b = viewport.upperRight;
    m_points = {a, HxGePoint2d(b.x, a.y), b, HxGePoint2d(a.x, b.y)};
    ends.push_back(m_points.size());
  }
  // Contours past the points given are cut to what there is; one of fewer than three points
  // encloses nothing.
  std::size_t next = 0;
  for (std::int32_t count : viewport.contourCounts) {
    const std::size_t end = std::min(viewport.contourPoints.size(), next + std::size_t(std::max(count, 0)));
    if (end - next >= 3) {
      m_points.insert(m_points.end(), viewport.contourPoints.begin() + std::ptrdiff_t(next),
                      viewport.contourPoints.begin() + std::ptrdiff_t(end));
      ends.push_back(m_points.size());
    }
    next = end;
  }
  if (!crossesFewTimes(ends) || !tessellate(ends))
    takeBox();
}

// Whether the contours cross one another few enough times for the tessellator, counted by a
// sweep that stops at its limit: one that would give up takes a fifth of a second to find so
// for an outline of a thousand points, a sheet of such viewports seconds.
bool HxSkViewportClipArea::crossesFewTimes(const std::vector<std::size_t>& ends) const
{
  std::vector<hxge_gpc::BudgetEdge> edges;
  std::size_t first = 0;
  for (std::size_t end : ends) {
    for (std::size_t i = first; i < end; ++i) {
      const HxGePoint2d& a = m_points[i];
      const HxGePoint2d& b = m_points[i + 1 < end ? i + 1 : first];
      if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))
        edges.push_back({a.x, a.y, b.x, b.y});
    }
    first = end;
  }
  return hxge_gpc::crossingsWithinBudget(std::move(edges), HxGeTessellator::kMostCrossings);
}

// The triangles and outlines of the contours that end at `ends`; false where they cross too
// often for the tessellator.
bool HxSkViewportClipArea::tessellate(const std::vector<std::size_t>& ends)
{
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  std::size_t first = 0;
  for (std::size_t end : ends) {
    tessellator.addLoop(m_points.data() + first, end - first);
    first = end;
  }
  std::vector<HxGeTessellator::Piece> pieces;
  tessellator.triangulate(m_triangles, &pieces);
  if (tessellator.tooManyCrossings())
    return false;
  for (const HxGeTessellator::MadePoint& made : tessellator.madePoints())
    m_points.emplace_back(made.x, made.y);
  for (HxGeTessellator::Piece& piece : pieces) {
    m_outlines.push_back(std::move(piece.outline));
    for (std::vector<std::uint32_t>& hole : piece.holes)
      m_outlines.push_back(std::move(hole));
  }
  return true;
}

// The box of the outline's points that are numbers, as two triangles and one outline.
void HxSkViewportClipArea::takeBox()
{
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const HxGePoint2d& p : m_points)
    if (std::isfinite(p.x) && std::isfinite(p.y)) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  m_boxed = true;
  m_points.clear();
  m_triangles.clear();
  m_outlines.clear();
  if (!(x0 < x1 && y0 < y1))
    return;
  m_points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  m_triangles = {{0, 1, 2}, {0, 2, 3}};
  m_outlines = {{0, 1, 2, 3}};
}

bool HxSkViewportClipArea::contains(const HxGePoint2d& point) const
{
  return std::any_of(m_triangles.begin(), m_triangles.end(), [&](const Triangle& t) {
    const HxGePoint2d &a = m_points[t[0]], &b = m_points[t[1]], &c = m_points[t[2]];
    return hxGeTriangleHolds(a.x, a.y, b.x, b.y, c.x, c.y, point.x, point.y);
  });
}
