// One stroke-font character captured as geometry and written as a Type 3 glyph procedure.
#include "export/PDFShxGeomStore.h"

#include "ge/HxGeCircArc3d.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT {

namespace {
// An absolute tolerance per axis, which fillContent applies to points already scaled; it absorbs
// rounding so that strokes meeting at one point still join.
constexpr double kSamePoint = 1e-9;
// Arcs of glyphs are small: a thousandth of a unit is finer than any device shows.
constexpr double kArcDeviation = 1e-3;

bool same(const HxGePoint2d& a, const HxGePoint2d& b)
{
  return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}
} // namespace

HxGePoint2d PDFShxGeomStore::Arc::pointAt(double angle) const
{
  return HxGePoint2d(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
}

void PDFShxGeomStore::polylineProc(int count, const HxGePoint3d* points, const HxGeVector3d*, const HxGeVector3d*)
{
  // Skipping empty input keeps every stored polyline non-empty, which fillContent relies on when
  // it reads front() and back().
  if (count < 1 || !points)
    return;
  std::vector<HxGePoint2d> polyline;
  for (int i = 0; i < count; ++i)
    polyline.emplace_back(points[i].x, points[i].y);
  m_polylines.push_back(std::move(polyline));
}

void PDFShxGeomStore::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                const HxGiEdgeData*, const HxGiFaceData*, const HxGiVertexData*)
{
  if (numVertices < 1 || !vertices || faceListSize < 1 || !faceList)
    return;
  std::vector<std::vector<HxGePoint2d>> outer, holes;
  // Each slot is a signed count followed by that many vertex indices: {4, 0, 1, 2, 3} is one outer
  // loop and moves `at` from 0 to 5.
  for (int at = 0; at < faceListSize;) {
    const int n = std::abs(faceList[at]);
    // A count of zero, or one that runs past the list, ends the reading; loops gathered before it
    // are kept.
    if (n == 0 || at + n >= faceListSize)
      break;
    std::vector<HxGePoint2d> loop;
    // Each loop goes in backwards.
    for (int i = n; i >= 1; --i) {
      const int index = faceList[at + i];
      if (index >= 0 && index < numVertices)
        loop.emplace_back(vertices[index].x, vertices[index].y);
    }
    (faceList[at] > 0 ? outer : holes).push_back(std::move(loop));
    at += n + 1;
  }
  // The loops of each kind land last slot first.
  m_outerLoops.insert(m_outerLoops.end(), outer.rbegin(), outer.rend());
  m_holeLoops.insert(m_holeLoops.end(), holes.rbegin(), holes.rend());
}

void PDFShxGeomStore::circleProc(const HxGePoint3d& center, double radius, const HxGeVector3d&, const HxGeVector3d*)
{
  m_arcs.push_back({HxGePoint2d(center.x, center.y), radius, 0.0, 2.0 * M_PI});
}

void PDFShxGeomStore::circularArcProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                      const HxGeVector3d& startVector, double sweep, ArcType, const HxGeVector3d*)
{
  // Seen from +z an arc about -z turns the other way.
  const double turn = normal.z < 0.0 ? -sweep : sweep;
  // Only the sign of normal.z counts: a sweep of π/2 about -z is stored as -π/2 from the same
  // start angle.
  m_arcs.push_back({HxGePoint2d(center.x, center.y), radius, std::atan2(startVector.y, startVector.x), turn});
}

void PDFShxGeomStore::circularArcProc(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end,
                                      ArcType arcType, const HxGeVector3d* pExtrusion)
{
  HxGeCircArc3d arc;
  if (!arc.set(start, point, end)) {
    const HxGePoint3d stroke[3] = {start, point, end};
    polylineProc(3, stroke, nullptr, pExtrusion);
    return;
  }
  circularArcProc(arc.center(), arc.radius(), arc.normal(), start - arc.center(), arc.endAng() - arc.startAng(),
                  arcType, pExtrusion);
}

bool PDFShxGeomStore::getBBox(Box& box) const
{
  box = m_box;
  if (box.valid) {
    box.minX *= m_scale, box.minY *= m_scale;
    box.maxX *= m_scale, box.maxY *= m_scale;
  }
  return box.valid;
}

void PDFShxGeomStore::CalculateBBox(Box& box) const
{
  const auto widen = [&](double x, double y) {
    // The first point sets all four sides; widening the default zeros instead would pull the
    // origin into the box.
    if (!box.valid) {
      box = {true, x, y, x, y};
      return;
    }
    box.minX = std::min(box.minX, x), box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x), box.maxY = std::max(box.maxY, y);
  };
  for (const auto& polyline : m_polylines)
    for (const HxGePoint2d& p : polyline)
      widen(p.x, p.y);
  for (const Arc& arc : m_arcs) {
    widen(arc.pointAt(arc.start).x, arc.pointAt(arc.start).y);
    widen(arc.pointAt(arc.start + arc.sweep).x, arc.pointAt(arc.start + arc.sweep).y);
    // The quarter points the arc passes.
    const double from = std::min(arc.start, arc.start + arc.sweep), to = std::max(arc.start, arc.start + arc.sweep);
    // An arc from π/4 to 3π/4 begins at ceil(0.5) = 1 quarter, that is π/2, and so adds its
    // topmost point, which both ends miss.
    for (double q = std::ceil(from / (M_PI / 2)) * (M_PI / 2); q <= to; q += M_PI / 2)
      widen(arc.pointAt(q).x, arc.pointAt(q).y);
  }
}

void PDFShxGeomStore::strokeOpenPath()
{
  if (!m_pathOpen)
    return;
  // m_pathStart stays at the first point while later strokes join on, so three strokes around a
  // triangle close as one path.
  if (same(m_pathEnd, m_pathStart))
    m_content.h();
  m_content.S();
  m_pathOpen = false;
}

void PDFShxGeomStore::fillContent(double lineWidth)
{
  // Glyph procedures start with the glyph's width; the advance is horizontal only.
  if (m_type3)
    m_type3->d0(m_advance.x * m_scale, 0.0);
  m_content.w(lineWidth);
  m_content.j(SX_PDF::kRoundJoin);
  // Round caps also make a one-point polyline visible: its start equals its end, so it is closed
  // and stroked as a dot as wide as the line.
  m_content.J(SX_PDF::kRoundCap);
  m_pathOpen = false;
  for (const auto& polyline : m_polylines) {
    const HxGePoint2d first = scaled(polyline.front());
    size_t from = 0;
    // A stroke starting where the open path ends goes on without a new m: (0,0)-(1,0) then
    // (1,0)-(1,1) gives m 0 0, l 1 0, l 1 0, l 1 1, and the repeated point adds no length.
    if (!m_pathOpen || !same(first, m_pathEnd)) {
      strokeOpenPath();
      m_content.m(first.x, first.y);
      m_pathStart = first;
      m_pathOpen = true;
      from = 1;
    }
    for (size_t i = from; i < polyline.size(); ++i) {
      const HxGePoint2d p = scaled(polyline[i]);
      m_content.l(p.x, p.y);
    }
    m_pathEnd = scaled(polyline.back());
  }
  for (const Arc& arc : m_arcs) {
    const HxGePoint2d start = scaled(arc.pointAt(arc.start)), end = scaled(arc.pointAt(arc.start + arc.sweep));
    const bool continues = m_pathOpen && same(start, m_pathEnd);
    if (!continues) {
      strokeOpenPath();
      m_pathStart = start;
      m_pathOpen = true;
    }
    // The scale is the same on both axes, so the angles pass unchanged. The last argument is true
    // only for an arc that begins a path of its own.
    m_content.drawEllipse(arc.center.x * m_scale, arc.center.y * m_scale, arc.radius * m_scale, arc.radius * m_scale,
                          arc.start, arc.start + arc.sweep, kArcDeviation, !continues);
    m_pathEnd = end;
  }
  // Whatever is still open must be stroked here, or its segments would become part of the first
  // filled path.
  strokeOpenPath();
  const auto path = [&](const std::vector<HxGePoint2d>& loop) {
    for (size_t i = 0; i < loop.size(); ++i) {
      const HxGePoint2d p = scaled(loop[i]);
      // No h is needed, since filling closes each subpath by itself.
      i == 0 ? m_content.m(p.x, p.y) : m_content.l(p.x, p.y);
    }
  };
  for (const auto& hole : m_holeLoops)
    path(hole);
  // The first fill also covers the holes written before it.
  for (const auto& outer : m_outerLoops) {
    path(outer);
    // Painting ends the current path, so each later outer loop is filled alone.
    m_content.fStar();
  }
}

} // namespace SX_PDF_2D_EXPORT
