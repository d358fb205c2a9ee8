#include "lumiste/HxSkViewportClipArea.h"

#include "ge/HxGeGpc.h"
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
  if (!tessellate(ends) && !(resolveCrossings(ends) && tessellate(ends)))
    takeBox();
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

// Contours that cross more often than the tessellator takes are resolved by the polygon
// clipper, which takes many more (within a budget of its own), into contours that do not
// cross: these replace the points and `ends`. False past the clipper's budget.
bool HxSkViewportClipArea::resolveCrossings(std::vector<std::size_t>& ends)
{
  gpc_polygon outline{0, nullptr, nullptr}, nothing{0, nullptr, nullptr}, resolved{0, nullptr, nullptr};
  struct Free
  {
    gpc_polygon& a;
    gpc_polygon& b;
    ~Free()
    {
      gpc_free_polygon(&a);
      gpc_free_polygon(&b);
    }
  } free{outline, resolved};
  std::vector<gpc_vertex> vertices;
  std::size_t first = 0;
  for (std::size_t end : ends) {
    vertices.clear();
    for (std::size_t i = first; i < end; ++i)
      vertices.push_back({m_points[i].x, m_points[i].y});
    const gpc_vertex_list contour{int(vertices.size()), vertices.data()};
    gpc_add_contour(&outline, &contour, 0);
    first = end;
  }
  if (!gpc_polygon_clip_within_budget(GPC_UNION, &outline, &nothing, &resolved))
    return false;
  m_points.clear();
  ends.clear();
  for (int c = 0; c < resolved.num_contours; ++c) {
    for (int i = 0; i < resolved.contour[c].num_vertices; ++i)
      m_points.emplace_back(resolved.contour[c].vertex[i].x, resolved.contour[c].vertex[i].y);
    ends.push_back(m_points.size());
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
