// Polygons, fills, curves, arcs and Gouraud meshes of the PDF export geometry.
#include "export/PDF2dExportGeometry.h"

#include "document/PDFAUX.h"
#include "export/ImageResampling.h"

#include "export/PdfExportParamsHolder.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFShadingT4.h"
#include "pdftoolkit/PdfException.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace SX_PDF_2D_EXPORT {
namespace {
// Pieces per knot span of a tessellated curve.
constexpr int kSegmentsPerSpan = 16;

bool sameWholePoint(const HxGePoint2d& a, const HxGePoint2d& b)
{
  return int32_t(a.x) == int32_t(b.x) && int32_t(a.y) == int32_t(b.y);
}

uint32_t grey(uint32_t color)
{
  // Integer weights, truncated: the grey of palette colours the host shows as well.
  const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  // The weights add up to 100, so white stays 255 and black 0; pure red gives 255 * 30 / 100 = 76.
  // The level is then repeated in all three channels and the high byte is kept.
  const uint32_t level = (r * 30 + g * 59 + b * 11) / 100;
  return (color & 0xFF000000) | level | (level << 8) | (level << 16);
}
} // namespace

// An arc is closed when its two ends meet at different angles. From 0 to a full turn it is closed;
// from 0 to 0 the ends meet as well, but the arc has no sweep and counts as open.
bool PDFDeviceArc::isClosed() const
{
  return pointAt(startAngle).isEqualTo(pointAt(endAngle)) && endAngle != startAngle;
}

// The angle is the ellipse's parameter, measured before the radii stretch it, not the direction
// seen from the centre. With centre (10, 10), upright axes and radii 4 and 2, a quarter turn gives
// (10, 12).
HxGePoint2d PDFDeviceArc::pointAt(double angle) const
{
  const double a = majorRadius * std::cos(angle), b = minorRadius * std::sin(angle);
  return {center.x + majorAxis.x * a + minorAxis.x * b, center.y + majorAxis.y * a + minorAxis.y * b};
}

// Policy 1 leaves white alone and makes every other colour black, policy 2 takes the grey level,
// and other values change nothing. The high byte survives in each case: 0x01FF8000 becomes
// 0x01000000 under policy 1.
uint32_t PDF2dExportGeometry::applyColorPolicy(uint32_t color) const
{
  switch (holder().params().m_colorPolicy) {
  case 1: return (color & 0xFFFFFF) == 0xFFFFFF ? color : (color & 0xFF000000);
  case 2: convertColorToGrayscale(color); return color;
  default: return color;
  }
}

void PDF2dExportGeometry::convertColorToGrayscale(uint32_t& color)
{
  color = grey(color);
}

// The argument matters only for kFillStroke: a path built contour by contour is filled even-odd
// with b*, a polygon from dc_polygon with the nonzero b. The b operators close the path
// themselves, and f closes it for filling.
void PDF2dExportGeometry::paintFilled(bool contourEnd)
{
  switch (m_fillRule) {
  case kFillEvenOdd: out().fStar(); break;
  case kNoFill: break;
  case kFillStroke: contourEnd ? out().bStar() : out().b(); break;
  case kFillNonZeroStroke: out().b(); break;
  default: out().f();
  }
}

void PDF2dExportGeometry::dc_fill()
{
  paintFilled(true);
}

void PDF2dExportGeometry::dc_contourCurve(const HxGePoint2d& control1, const HxGePoint2d& control2,
                                          const HxGePoint2d& end)
{
  // The c operator continues from the current point, so a curve that arrives while no contour is
  // under way is dropped.
  if (m_contourState != kInsideContour)
    return;
  out().c(control1.x, control1.y, control2.x, control2.y, end.x, end.y);
}

void PDF2dExportGeometry::dc_polygon(unsigned count, const HxGePoint2d* input)
{
  GraphStateChanged();
  if (count == 0)
    return;
  std::vector<HxGePoint2d> points(input, input + count);
  // Corners that fall on the same whole device unit as the last one kept are merged. This can
  // leave fewer than three points, which is why the count is tested only afterwards.
  if (optimizing()) {
    std::vector<HxGePoint2d> kept{points.front()};
    for (size_t i = 1; i < points.size(); ++i)
      if (!sameWholePoint(points[i], kept.back()))
        kept.push_back(points[i]);
    // A last corner equal to the first is not needed, because the painting operators close the
    // path.
    if (kept.size() > 1 && sameWholePoint(kept.back(), kept.front()))
      kept.pop_back();
    points.swap(kept);
  }
  // Kept because two of the branches below switch to a hairline, and the caller's weight has to
  // come back at the end.
  const double weight = m_lineWeight;
  auto outline = [&] {
    out().m(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
      out().l(points[i].x, points[i].y);
  };
  if (points.size() < 3) {
    // Too few corners to fill: a hairline outline shows where it is.
    set_LineWeight(0.0);
    processModifiedTraits();
    // With one point left, front and back are the same and the path is a line of zero length; with
    // two it is the segment between them.
    out().m(points[0].x, points[0].y);
    out().l(points.back().x, points.back().y);
    out().s();
  } else if (m_drawFlags & kSecondaryColorFill) {
    // The traits' colour, a palette index or an RGB colour, is drawn again from the next
    // primitive on: the secondary colour has taken both the stroke and the fill colour.
    const bool indexed = (m_modified & kColorIndexModified) || (!m_rgbMode && !(m_modified & kColorModified));
    // Saved before set_Color overwrites it, since the traits' own colour has to be put back once
    // the polygon is painted.
    const uint32_t fillColor = m_color;
    // The secondary colour becomes the current one and is written out by processModifiedTraits, so
    // this has to happen before the path starts: colour operators may not stand between path
    // construction and painting.
    set_Color(m_secondaryColor);
    processModifiedTraits();
    outline();
    out().b();
    m_color = fillColor;
    m_writtenColor = kNoColor;
    if (indexed) {
      traitsChanged(kColorIndexModified);
      return;
    }
    // Give back the fill colour of the next primitives.
    out().rg((fillColor & 0xFF) / 255.0, ((fillColor >> 8) & 0xFF) / 255.0, ((fillColor >> 16) & 0xFF) / 255.0);
    traitsChanged(kColorModified);
    return;
  } else {
    // Fill and stroke together would widen the area by half the pen on each side, so the outline
    // is drawn as a hairline.
    if (m_fillRule == kFillStroke && m_lineWeight != 0.0)
      set_LineWeight(0.0);
    processModifiedTraits();
    outline();
    paintFilled(false);
  }
  // A weight of zero needs no restoring, as the branches that reach this point change the weight
  // to zero only.
  if (weight > 0.0)
    set_LineWeight(weight);
}

// Curves and ellipses too flat or too small to show as such end here. They come before having
// written any traits or path operators of their own, so dc_polyline starts from a clean point in
// the stream.
void PDF2dExportGeometry::drawTwoPointLine(const HxGePoint2d& from, const HxGePoint2d& to)
{
  const HxGePoint2d line[2] = {from, to};
  dc_polyline(2, line);
}

void PDF2dExportGeometry::drawCubic(const HxGePoint2d& p0, const HxGePoint2d& p1, const HxGePoint2d& p2,
                                    const HxGePoint2d& p3)
{
  // A cubic stays within the hull of its four points, so when both control points lie less than a
  // unit off the line through the ends, the curve does too.
  if (optimizing()) {
    const HxGeVector2d chord = p3 - p0;
    const double length = chord.length();
    auto offChord = [&](const HxGePoint2d& p) {
      const HxGeVector2d d = p - p0;
      // The cross product divided by the chord length is the distance from the line. For a chord
      // from (0, 0) to (10, 0) and a point (4, 3) it is |4 * 0 - 3 * 10| / 10 = 3.
      return std::fabs(d.x * chord.y - d.y * chord.x) / length;
    };
    // The length is tested first, so offChord never divides by a zero chord.
    if (length < 1.0 || (offChord(p1) < 1.0 && offChord(p2) < 1.0)) {
      drawTwoPointLine(p0, p3);
      return;
    }
  }
  GraphStateChanged();
  processModifiedTraits();
  out().m(p0.x, p0.y);
  out().c(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  out().S();
}

void PDF2dExportGeometry::drawBezierSpans(const HxGeNurbCurve2d& curve)
{
  // Each span is a polynomial of degree 3 at most: the cubic through its values at thirds of
  // the span gives its Bézier points exactly.
  struct Segment
  {
    HxGePoint2d p0, p1, p2, p3;
  };
  std::vector<Segment> segments;
  // Only the knots from index degree to numKnots - degree - 1 bound the curve's domain. A cubic
  // with five control points has nine knots, so k takes 3 and 4 and gives two spans.
  for (int k = curve.degree(); k < curve.numKnots() - curve.degree() - 1; ++k) {
    const double from = curve.knotAt(k), to = curve.knotAt(k + 1);
    // Repeated knots make spans of no length, which hold no piece of the curve.
    if (to <= from)
      continue;
    const HxGePoint2d q0 = curve.evalPoint(from), q1 = curve.evalPoint(from + (to - from) / 3.0);
    const HxGePoint2d q2 = curve.evalPoint(from + (to - from) * 2.0 / 3.0), q3 = curve.evalPoint(to);
    // At one third, 27 * q1 = 8 * p0 + 12 * p1 + 6 * p2 + p3, so taking away the end points leaves
    // a = 12 * p1 + 6 * p2, and likewise b = 6 * p1 + 12 * p2.
    const HxGeVector2d a = (q1 - HxGePoint2d()) * 27.0 - (q0 - HxGePoint2d()) * 8.0 - (q3 - HxGePoint2d());
    const HxGeVector2d b = (q2 - HxGePoint2d()) * 27.0 - (q0 - HxGePoint2d()) - (q3 - HxGePoint2d()) * 8.0;
    // Solves the pair for the two control points. With values 0, 1, 2, 3 at the thirds, a is 24
    // and b is 30, which gives p1 = (48 - 30) / 18 = 1 and p2 = (60 - 24) / 18 = 2.
    const HxGeVector2d p1 = (a * 2.0 - b) * (1.0 / 18.0), p2 = (b * 2.0 - a) * (1.0 / 18.0);
    segments.push_back({q0, HxGePoint2d(p1.x, p1.y), HxGePoint2d(p2.x, p2.y), q3});
  }
  if (segments.empty())
    return;
  GraphStateChanged();
  processModifiedTraits();
  // One moveto serves all spans. Each begins at the knot where the one before ended, so the whole
  // curve is a single path, and joins and dashes run on across the knots.
  out().m(segments.front().p0.x, segments.front().p0.y);
  for (const Segment& s : segments) {
    if (optimizing()) {
      // A span that keeps within a device unit of its chord is a line.
      const HxGeVector2d chord = s.p3 - s.p0;
      const double length = chord.length();
      auto offChord = [&](const HxGePoint2d& p) {
        const HxGeVector2d d = p - s.p0;
        return std::fabs(d.x * chord.y - d.y * chord.x) / length;
      };
      if (length < 1.0 || (offChord(s.p1) < 1.0 && offChord(s.p2) < 1.0)) {
        // The line ends exactly on the span's end point, so the next span can follow whether it is
        // written as a line or a curve.
        out().l(s.p3.x, s.p3.y);
        continue;
      }
    }
    out().c(s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y);
  }
  out().S();
}

// Picks the most exact form the curve allows: a single Bézier segment, a chain of them for plain
// curves of degree 2 or 3, and otherwise a polyline. Rational and periodic curves and those of
// higher degree are sampled, while degree 1 or unsound knots fall back to the control points.
void PDF2dExportGeometry::dc_nurb(const HxGeNurbCurve2d& curve)
{
  holder();
  const int n = curve.numControlPoints();
  if (n == 0)
    throw HxError_InvalidIndex();
  // One clamped cubic span is a Bézier segment as it stands.
  const bool bezier = n == 4 && curve.degree() == 3 && !curve.isRational() && curve.numKnots() == 8 &&
                      curve.knotAt(0) == curve.knotAt(3) && curve.knotAt(4) == curve.knotAt(7);
  if (bezier) {
    drawCubic(curve.controlPointAt(0), curve.controlPointAt(1), curve.controlPointAt(2), curve.controlPointAt(3));
    return;
  }
  if (!curve.isRational() && !curve.isPeriodic() && (curve.degree() == 2 || curve.degree() == 3) && curve.isValid()) {
    drawBezierSpans(curve);
    return;
  }
  std::vector<HxGePoint2d> points;
  // A straight-segment spline, or one whose knots say nothing sound: its control polygon.
  if (curve.degree() <= 1 || !curve.isValid()) {
    for (int i = 0; i < n; ++i)
      points.push_back(curve.controlPointAt(i));
  } else {
    // Every span of the curve, each cut into equal parameter steps.
    for (int k = curve.degree(); k < curve.numKnots() - curve.degree() - 1; ++k) {
      const double from = curve.knotAt(k), to = curve.knotAt(k + 1);
      if (to <= from)
        continue;
      // Later spans skip their first sample, which is the last one of the span before. The first
      // span gives 17 points and each further one 16.
      for (int i = points.empty() ? 0 : 1; i <= kSegmentsPerSpan; ++i)
        points.push_back(curve.evalPoint(from + (to - from) * i / kSegmentsPerSpan));
    }
  }
  GraphStateChanged();
  if (!points.empty())
    dc_polyline(unsigned(points.size()), points.data());
}

// Projects the arc onto the page by dropping z. The axes keep only their direction, because the
// radii are carried apart and pointAt multiplies them in.
PDFDeviceArc PDF2dExportGeometry::deviceArc(const HxGeEllipArc3d& arc)
{
  PDFDeviceArc out;
  out.center = {arc.center().x, arc.center().y};
  const HxGeVector3d major = arc.majorAxis().normal(), minor = arc.minorAxis().normal();
  out.majorAxis = {major.x, major.y};
  out.minorAxis = {minor.x, minor.y};
  out.majorRadius = arc.majorRadius();
  out.minorRadius = arc.minorRadius();
  out.startAngle = arc.startAng();
  out.endAngle = arc.endAng();
  return out;
}

void PDF2dExportGeometry::dc_ellipse(const PDFDeviceArc& arc)
{
  holder();
  if (optimizing()) {
    // An open arc is measured against its chord; if it rises less than a device unit across it, a
    // line takes its place.
    if (!arc.isClosed()) {
      const HxGePoint2d start = arc.pointAt(arc.startAngle), end = arc.pointAt(arc.endAngle);
      HxGeVector2d xAxis = end - start;
      const double chord = xAxis.length();
      // Ends that meet give no chord to measure along, so such an arc is drawn as an ellipse
      // below.
      if (chord > 0.0) {
        xAxis = {xAxis.x / chord, xAxis.y / chord};
        // The arc's extents across its chord.
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
        constexpr int kProbes = 64;
        for (int i = 0; i <= kProbes; ++i) {
          // Sampled at 65 evenly spaced parameters, relative to the start point. That is why the
          // extents may begin at zero: the start itself is inside them.
          const HxGeVector2d d = arc.pointAt(arc.startAngle + (arc.endAngle - arc.startAngle) * i / kProbes) - start;
          // Turns the offset into the chord's frame, x along the chord and y across it; back
          // undoes the same rotation.
          const double x = d.x * xAxis.x + d.y * xAxis.y, y = -d.x * xAxis.y + d.y * xAxis.x;
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        if (maxY - minY < 1.0) {
          auto back = [&](double x, double y) {
            return HxGePoint2d(start.x + x * xAxis.x - y * xAxis.y, start.y + x * xAxis.y + y * xAxis.x);
          };
          // The line is the diagonal of the extents. An arc from (0, 0) to (100, 0) that bulges up
          // by 0.6 becomes a line from (0, 0) to (100, 0.6).
          drawTwoPointLine(back(minX, minY), back(maxX, maxY));
          return;
        }
      }
    } else if (arc.majorRadius < 0.5 || arc.minorRadius < 0.5) {
      // A closed ellipse too thin to show an inside becomes its major axis, and one small both
      // ways a line of no length at its centre. With centre (50, 50), major radius 20 along x and
      // minor radius 0.3, the line runs from (70, 50) to (30, 50).
      if (arc.majorRadius >= 0.5 || arc.minorRadius >= 0.5) {
        const HxGeVector2d half{arc.majorAxis.x * arc.majorRadius, arc.majorAxis.y * arc.majorRadius};
        drawTwoPointLine(arc.center + half, HxGePoint2d(arc.center.x - half.x, arc.center.y - half.y));
      } else
        drawTwoPointLine(arc.center, arc.center);
      return;
    }
  }
  GraphStateChanged();
  processModifiedTraits();
  // The curve deviation the view handed over for its viewport, in device units.
  const double tolerance = deviation(kHxGiMaxDevForCurve, HxGePoint3d(arc.center.x, arc.center.y, 0.0));
  // Drawn in the arc's own frame so that a turned ellipse keeps its axes.
  const bool turned =
      arc.majorAxis.x != 1.0 || arc.majorAxis.y != 0.0 || arc.minorAxis.x != 0.0 || arc.minorAxis.y != 1.0;
  if (turned) {
    out().q();
    // The axes and centre go into the matrix, so the ellipse itself is drawn upright around (0,
    // 0). A mirrored minor axis such as (0, -1) takes this way as well.
    out().cm(arc.majorAxis.x, arc.majorAxis.y, arc.minorAxis.x, arc.minorAxis.y, arc.center.x, arc.center.y);
    out().drawEllipse(0, 0, arc.majorRadius, arc.minorRadius, arc.startAngle, arc.endAngle, tolerance, true);
    // The stroke comes before Q, since the graphics state may not be restored between building a
    // path and painting it.
    out().S();
    out().Q();
    return;
  }
  out().drawEllipse(arc.center.x, arc.center.y, arc.majorRadius, arc.minorRadius, arc.startAngle, arc.endAngle,
                    tolerance, true);
  out().S();
}

// A resource dictionary set in m_resources takes precedence; otherwise resources go into the one
// on the page tree root, which pages can inherit. A document without /Pages is an error, not an
// empty result.
SX_PDF::PDFObject PDF2dExportGeometry::resources()
{
  if (m_resources.isDictionary())
    return m_resources;
  SX_PDF::PDFObject pages = holder().document().Root().getKey("/Pages");
  if (!pages.isDictionary())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  return SX_PDF::PDFObjects::subDictionary(pages, "/Resources");
}

void PDF2dExportGeometry::dc_gouraud_polytriangle(const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                                  const HxCmEntityColor* colors)
{
  GraphStateChanged();
  processModifiedTraits();
  SX_PDF::PDFShadingT4 shading(holder().document());
  shading.preFill();
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  // The face list holds a count followed by that many vertex indices, and a count may be negative,
  // hence the absolute value in the step. In 3, 0, 1, 2, 4, 0, 1, 2, 3 the faces start at 0 and 4;
  // only the first is a triangle and gets shaded.
  for (int i = 0; i < faceListSize; i += std::abs(faceList[i]) + 1)
    if (faceList[i] == 3)
      for (int v = 1; v <= 3; ++v) {
        const HxGePoint3d& p = vertices[faceList[i + v]];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
  for (int i = 0; i < faceListSize; i += std::abs(faceList[i]) + 1) {
    if (faceList[i] != 3)
      continue;
    std::array<double, 6> xy{};
    std::array<uint8_t, 9> rgb{};
    for (int v = 0; v < 3; ++v) {
      const int index = faceList[i + 1 + v];
      xy[2 * v] = vertices[index].x;
      xy[2 * v + 1] = vertices[index].y;
      const HxCmEntityColor& c = colors[index];
      // The colour policy works on packed colours with red in the low byte, so each vertex colour
      // is packed, converted and split again. The shading thus follows the same policy as other
      // colours.
      const uint32_t packed = applyColorPolicy(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
      rgb[3 * v] = packed & 0xFF, rgb[3 * v + 1] = (packed >> 8) & 0xFF, rgb[3 * v + 2] = (packed >> 16) & 0xFF;
    }
    shading.addTriangle(xy, rgb);
  }
  // No triangle, or all on one line: there is no area to shade.
  if (shading.triangleCount() == 0 || maxX == minX || maxY == minY)
    return;
  // The bounds cover exactly the vertices of the triangles added, as both loops use the same test
  // for a face.
  shading.postFill(minX, maxX, minY, maxY);
  out().sh(SX_PDF::PDFObjects::addResource(resources(), "/Shading", "Sh", shading.stream()));
}

void PDF2dExportGeometry::setViewportBox(double minX, double minY, double maxX, double maxY)
{
  m_viewportBox[0] = minX, m_viewportBox[1] = minY, m_viewportBox[2] = maxX, m_viewportBox[3] = maxY;
}

void PDF2dExportGeometry::setLayoutClipBox(double minX, double minY, double maxX, double maxY)
{
  // dc_raster_image takes this box over into m_viewportBox when it crops and finds that box
  // reversed, with a minimum above its maximum.
  m_layoutClipBox[0] = minX, m_layoutClipBox[1] = minY, m_layoutClipBox[2] = maxX, m_layoutClipBox[3] = maxY;
}

namespace {
// The whole cells [first, last) of a row of cells of the given step from start that meet
// the range [low, high].
std::pair<int, int> visibleCells(double start, double step, int count, double low, double high)
{
  // A negative step runs against the axis and reverses the bounds. From start 10 with step -2, the
  // range 0 to 5 gives 5 and 2.5, swapped to 2.5 and 5, so the cells are 2 up to but not including
  // 5.
  double from = (low - start) / step, to = (high - start) / step;
  if (from > to)
    std::swap(from, to);
  const int first = std::max(0, int(std::floor(from)));
  const int last = std::min(count, int(std::ceil(to)));
  // A range that misses the row gives an empty pair with equal ends, never one whose end lies
  // before its start.
  return {first, std::max(first, last)};
}
} // namespace

bool PDF2dExportGeometry::cropImage(HxGePoint2d& origin, const HxGeVector2d& u, const HxGeVector2d& v,
                                    SX_PDF::PDFImageData& image) const
{
  // Columns run along u and rows along v, each along one axis of the page: u along x, or
  // (an image turned a quarter) along y.
  const bool uAlongX = u.y == 0.0;
  const auto [c0, c1] = uAlongX ? visibleCells(origin.x, u.x, image.width, m_viewportBox[0], m_viewportBox[2])
                                : visibleCells(origin.y, u.y, image.width, m_viewportBox[1], m_viewportBox[3]);
  // Counted from the bottom row up; the pixel rows run from the top.
  const auto [b0, b1] = uAlongX ? visibleCells(origin.y, v.y, image.height, m_viewportBox[1], m_viewportBox[3])
                                : visibleCells(origin.x, v.x, image.height, m_viewportBox[0], m_viewportBox[2]);
  // False tells the caller that nothing of the image is visible and it can be left out; an image
  // wholly inside returns true untouched.
  if (c0 >= c1 || b0 >= b1)
    return false;
  if (c1 - c0 == image.width && b1 - b0 == image.height)
    return true;
  SX_PDF::PDFImageData cropped = image;
  cropped.width = c1 - c0;
  cropped.height = b1 - b0;
  cropped.pixels.clear();
  cropped.alpha.clear();
  // Turns the cells counted from the bottom into pixel rows counted from the top. With height 10
  // and cells 2 to 5, the rows kept are 5, 6 and 7.
  for (int row = image.height - b1; row < image.height - b0; ++row) {
    cropped.pixels.append(image.pixels, (size_t(row) * image.width + c0) * image.components,
                          size_t(cropped.width) * image.components);
    if (!image.alpha.empty())
      cropped.alpha.append(image.alpha, size_t(row) * image.width + c0, size_t(cropped.width));
  }
  // The corner moves by the cells cut off on the left and at the bottom, so the remaining pixels
  // stay where they were on the page. Here u and v keep their size, as no pixel is rescaled.
  origin = origin + u * double(c0) + v * double(b0);
  image = std::move(cropped);
  return true;
}

bool PDF2dExportGeometry::rotateImage(HxGePoint2d& origin, const HxGeVector2d& u, const HxGeVector2d& v,
                                      SX_PDF::PDFImageData& image) const
{
  const double step = u.length();
  // The determinant of the two cell vectors is zero when they are parallel; the image then covers
  // no area, and the division further down would fail.
  const double det = u.x * v.y - u.y * v.x;
  if (!(step > 0.0) || det == 0.0)
    return false;
  // The grid of the copy starts at the lower left of the turned image's bounding box.
  const HxGeVector2d across = u * double(image.width), up = v * double(image.height);
  const double minX = origin.x + std::min({0.0, across.x, up.x, across.x + up.x});
  const double maxX = origin.x + std::max({0.0, across.x, up.x, across.x + up.x});
  const double minY = origin.y + std::min({0.0, across.y, up.y, across.y + up.y});
  const double maxY = origin.y + std::max({0.0, across.y, up.y, across.y + up.y});
  // The small allowance keeps rounding noise from adding a column: an extent of 10.0000000001
  // steps gives 10, not 11.
  const int columns = int(std::ceil((maxX - minX) / step - 1e-9));
  const int rows = int(std::ceil((maxY - minY) / step - 1e-9));
  const auto [c0, c1] = visibleCells(minX, step, columns, m_viewportBox[0], m_viewportBox[2]);
  const auto [b0, b1] = visibleCells(minY, step, rows, m_viewportBox[1], m_viewportBox[3]);
  if (c0 >= c1 || b0 >= b1)
    return false;

  SX_PDF::PDFImageData copy = image;
  copy.width = c1 - c0;
  copy.height = b1 - b0;
  copy.pixels.assign(size_t(copy.width) * size_t(copy.height) * size_t(image.components), char(0xFF));
  // Cells of the copy start out white and fully transparent, so the corners that the turned image
  // does not reach let the page show through.
  copy.alpha.assign(size_t(copy.width) * size_t(copy.height), char(0));
  for (int b = b0; b < b1; ++b)
    for (int c = c0; c < c1; ++c) {
      // The source cell under the centre of this one.
      const double dx = minX + (c + 0.5) * step - origin.x, dy = minY + (b + 0.5) * step - origin.y;
      // Solves d = i * u + j * v for the source column i and the row j, counted from the bottom.
      const double i = (dx * v.y - dy * v.x) / det, j = (u.x * dy - u.y * dx) / det;
      if (i < 0.0 || j < 0.0 || i >= image.width || j >= image.height)
        continue;
      // Pixel rows are stored from the top, so the row is flipped: with height 10 and j = 2.4 the
      // source row is 7. The target row is flipped in the same way within the visible part.
      const size_t from = size_t(image.height - 1 - int(j)) * size_t(image.width) + size_t(i);
      const size_t to = size_t(b1 - 1 - b) * size_t(copy.width) + size_t(c - c0);
      copy.pixels.replace(to * size_t(image.components), size_t(image.components), image.pixels,
                          from * size_t(image.components), size_t(image.components));
      copy.alpha[to] = image.alpha.empty() ? char(0xFF) : image.alpha[from];
    }
  origin = {minX + c0 * step, minY + b0 * step};
  image = std::move(copy);
  return true;
}

void PDF2dExportGeometry::fitToImageResolution(SX_PDF::PDFImageData& image, HxGeVector2d& u, HxGeVector2d& v) const
{
  const PDFExportParams& params = holder().params();
  const bool twoColor = isTwoColorImage(image);
  const double target = twoColor ? params.m_bwImagesDPI : colorImagesDPI();
  // A cell's length in device units gives the picture's present resolution: at 600 units per inch
  // and cells 2 units long it has 300 pixels per inch.
  const double s = resamplingScale(image, params.m_geomDPI / u.length(), target, params.m_upsampleImages);
  // The new size is truncated, as the raster services size a resampled picture.
  const int width = int(image.width * s), height = int(image.height * s);
  if (s == 1.0 || width < 1 || height < 1)
    return;
  // Cells grow as their number shrinks, so the picture covers the same area. 100 columns of 3
  // units resampled to 50 become 6 units each, and both span 300. The ratio uses the truncated
  // size, not s, to keep this exact.
  u = u * (double(image.width) / width);
  v = v * (double(image.height) / height);
  image = resampleImage(image, width, height, twoColor);
}

void PDF2dExportGeometry::dc_mx()
{
  PdfExportParamsHolder& h = holder();
  PDFAUX::updateContentStreamWithCM(
      h.document(), SX_PDF::typedView<SX_PDF::PDFPageDictionary>(h.document(), h.m_currentPage), h.params());
}

uint16_t PDF2dExportGeometry::colorImagesDPI() const
{
  // A resolution set on this object wins over the export parameters; zero means none was set.
  return m_colorImagesDPI ? m_colorImagesDPI : holder().params().m_colorImagesDPI;
}

void PDF2dExportGeometry::rasterImage(HxGePoint2d origin, HxGeVector2d u, HxGeVector2d v, SX_PDF::PDFImageData image,
                                      const std::vector<HxGePoint2d>& clip)
{
  // Tested before resampling, because fitToImageResolution divides by the length of u.
  if (image.width <= 0 || image.height <= 0 || u.length() == 0.0 || v.length() == 0.0)
    return;
  // Pictures drawn as part of a hatch keep their own pixels, and without a parameter holder there
  // is no target resolution to fit to.
  if (!m_bHatchDrawingMode && m_pParamsHolder)
    fitToImageResolution(image, u, v);
  dc_raster_image(origin, u, v, std::move(image), clip);
}

namespace {
// Blends each pixel over the background colour (red in the low byte) by its alpha and
// drops the alpha.
void flattenOnBackground(SX_PDF::PDFImageData& image, uint32_t background)
{
  const size_t pixels = size_t(image.width) * size_t(image.height);
  const uint8_t under[3] = {uint8_t(background & 0xFF), uint8_t((background >> 8) & 0xFF),
                            uint8_t((background >> 16) & 0xFF)};
  // A picture with one component is blended over the grey of the background, weighted as in the
  // colour conversion above.
  const uint8_t grey = uint8_t((30 * under[0] + 59 * under[1] + 11 * under[2]) / 100);
  for (size_t i = 0; i < pixels && i < image.alpha.size(); ++i) {
    const int a = uint8_t(image.alpha[i]);
    for (int c = 0; c < image.components; ++c) {
      char& value = image.pixels[i * size_t(image.components) + size_t(c)];
      const int below = image.components == 3 ? under[c] : grey;
      // Adding 127 rounds to the nearest value. For a value of 200 with alpha 128 over 255, (25600
      // + 32385 + 127) / 255 gives 227.
      value = char((uint8_t(value) * a + below * (255 - a) + 127) / 255);
    }
  }
  image.alpha.clear();
}
} // namespace

void PDF2dExportGeometry::dc_raster_image(HxGePoint2d origin, HxGeVector2d u, HxGeVector2d v,
                                          SX_PDF::PDFImageData image, const std::vector<HxGePoint2d>& clip)
{
  if (image.width <= 0 || image.height <= 0 || u.length() == 0.0 || v.length() == 0.0 ||
      image.pixels.size() < size_t(image.width) * size_t(image.height) * size_t(image.components))
    return;
  GraphStateChanged();
  processModifiedTraits();
  // Views crop only when the parameters ask; pictures drawn before them always are.
  const bool crop = m_alwaysCrop || (image.width >= 2 && image.height >= 2 && m_pParamsHolder &&
                                     m_pParamsHolder->params().m_clipRasterImages);
  // Outside any viewport, images are cropped to the layout's clip outline.
  if (crop && (m_viewportBox[0] > m_viewportBox[2] || m_viewportBox[1] > m_viewportBox[3]))
    std::copy(std::begin(m_layoutClipBox), std::end(m_layoutClipBox), std::begin(m_viewportBox));
  const bool haveBox = crop && m_viewportBox[0] <= m_viewportBox[2] && m_viewportBox[1] <= m_viewportBox[3];
  if (haveBox && ((u.y == 0.0 && v.x == 0.0) || (u.x == 0.0 && v.y == 0.0))) {
    // Upright images and quarter turns keep their pixel grid, so whole rows and columns can be cut
    // off without resampling.
    if (!cropImage(origin, u, v, image))
      return;
  } else if (haveBox && std::fabs(u.length() - v.length()) <= 1e-10) {
    // A turned image goes out as an axis-aligned copy of its visible part when that has no
    // more pixels than the image itself.
    HxGePoint2d turnedOrigin = origin;
    SX_PDF::PDFImageData turned = image;
    // A false result means no part is visible, or the cell vectors span no area, and the image is
    // left out.
    if (!rotateImage(turnedOrigin, u, v, turned))
      return;
    // A 100 by 100 image turned by 45 degrees needs about 142 by 142 cells, so it goes out turned
    // unless the crop removes enough of them. The product is taken in 64 bits so that large sizes
    // do not overflow.
    if (int64_t(turned.width) * turned.height <= int64_t(image.width) * image.height) {
      // The cell length is read before u is overwritten. From here on the cells are square and
      // upright, matching the grid that rotateImage filled.
      const double step = u.length();
      origin = turnedOrigin;
      u = {step, 0.0};
      v = {0.0, step};
      image = std::move(turned);
    }
  }
  const PDFExportParams& params = holder().params();
  // PDF/A-1 has no soft masks: a see-through picture is laid over the page's background.
  if (params.m_pdfAMode == 1 && !image.alpha.empty())
    flattenOnBackground(image, params.m_background);
  // Colour pictures are stored at the parameters' image quality.
  if (image.jpegQuality == 0 && image.components == 3 && image.alpha.empty() && params.m_imageQuality > 0)
    image.jpegQuality = std::min<int>(params.m_imageQuality, 100);
  const std::string resource = SX_PDF::addNewImage(holder().document(), resources(), image);
  if (resource.empty())
    return;
  // The clip and the image matrix hold for this picture only; Q takes both back.
  out().q();
  if (clip.size() >= 3) {
    out().m(clip[0].x, clip[0].y);
    for (size_t i = 1; i < clip.size(); ++i)
      out().l(clip[i].x, clip[i].y);
    // W makes the outline a clip and n ends the path without painting it. Both precede the matrix
    // below, so the outline is read in device units, not in those of the image.
    out().W();
    out().n();
  }
  const HxGeMatrix2d placement = createImageTransform(image.width, image.height, origin, u, v);
  // The placement goes out in whole device units, with halves rounded away from zero: 12.5 becomes
  // 13.
  const auto whole = [](double value) { return double(std::lround(value)); };
  out().cm(whole(placement.xAxis().x), whole(placement.xAxis().y), whole(placement.yAxis().x),
           whole(placement.yAxis().y), whole(placement.origin().x), whole(placement.origin().y));
  out().Do(resource);
  out().Q();
}

void PDF2dExportGeometry::dc_transparency(double opacity, uint8_t transparency, BlendMode mode)
{
  // A reset forgets the last state written without writing anything, so the next call is treated
  // as the first one.
  if (mode == kBlendReset) {
    m_darkenCreated = false;
    m_lastStateName.clear();
    return;
  }
  if (mode == kBlendDarken && m_darkenCreated)
    return;
  SX_PDF::PDFObject pages = holder().document().Root().getKey("/Pages");
  if (!pages.isDictionary())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  SX_PDF::PDFObject states =
      SX_PDF::PDFObjects::subDictionary(SX_PDF::PDFObjects::subDictionary(pages, "/Resources"), "/ExtGState");
  // The transparency value is part of the name, so opacity states such as GT128 are created once
  // and then found again by name.
  const std::string name = mode == kBlendDarken              ? "GM"
                           : mode == kBlendDarkenWithOpacity ? "GMX"
                                                             : "GT" + std::to_string(transparency);
  if (!states.hasKey("/" + name)) {
    SX_PDF::PDFObject state = holder().document().newDictionary(true, "ExtGState");
    state.replaceKey("/BM", SX_PDF::PDFObjects::name(mode == kBlendOpacity ? "Normal" : "Darken"));
    if (mode != kBlendDarken) {
      state.replaceKey("/CA", SX_PDF::PDFObjects::real(opacity));
      state.replaceKey("/ca", SX_PDF::PDFObjects::real(opacity));
    } else
      m_darkenCreated = true;
    states.replaceKey("/" + name, state);
  }
  // Content with its own resource dictionary looks names up there and not on the page tree, so it
  // has to list the states as well.
  if (m_resources.isDictionary())
    m_resources.replaceKey("/ExtGState", states);
  if (m_lastStateName.empty()) {
    m_lastStateName = name;
    // Full opacity is where every page starts: nothing to write.
    if (name == "GT255")
      return;
  } else if (name == m_lastStateName || (m_lastStateName == "GM" && name == "GMX"))
    return;
  m_lastStateName = name;
  // The state is written only when its name differs from the last one, which keeps runs of
  // primitives with equal opacity from repeating gs.
  GraphStateChanged();
  out().gs(name);
}

std::string PDF2dExportGeometry::encodeFileURL(const std::string& url)
{
  const size_t start = url.find_first_not_of(" \t\r\n");
  // An address that is empty or only blanks gives an empty string, which also ensures that
  // trimmed[0] below exists. Blanks at the end are kept.
  if (start == std::string::npos)
    return std::string();
  const std::string trimmed = url.substr(start);
  return trimmed[0] == '/' ? "file:///" + trimmed : trimmed;
}

} // namespace SX_PDF_2D_EXPORT
