// The outlines that clip viewports of other shapes than their rectangle.
#include "scene/ViewportClip.h"

#include "geometry/Ocs.h"
#include "scene/EntityWriter.h"
#include "scene/PolylineVertices.h"

#include <cmath>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A spline boundary is cut into this many steps of its parameter.
constexpr int kSplineSteps = 128;

// The points in the sheet's plane: their object coordinates taken to the world's.
std::vector<Point2> onSheet(const std::vector<Point2>& points, double elevation, const HxGeMatrix3d& ocs)
{
  std::vector<Point2> out;
  out.reserve(points.size());
  for (const Point2& p : points) {
    // The elevation matters even though z is dropped afterwards: with a tilted extrusion it shifts
    // the point's x and y in the world.
    const HxGePoint3d w = ocs.transformPoint(HxGePoint3d(p.x, p.y, elevation));
    out.push_back({w.x, w.y});
  }
  return out;
}

std::vector<Point2> lwPolylineOutline(const DxfRecord& r, double facetResolution)
{
  std::vector<BulgeVertex> vertices;
  for (const DxfGroup& g : r.groups) {
    double value = 0.0;
    if (!parseReal(g.value, value))
      continue;
    // Each 10 opens a new vertex, and the 20 and 42 after it fill in that last one, so the order
    // of the groups decides which vertex they belong to. A 20 or 42 before the first 10 is
    // ignored.
    if (g.code == 10)
      vertices.push_back({{value, 0.0}});
    else if (g.code == 20 && !vertices.empty())
      vertices.back().point.y = value;
    else if (g.code == 42 && !vertices.empty())
      vertices.back().bulge = value;
  }
  // The outline is asked for as closed whatever the record's own flag in 70 says. The elevation is
  // in 38 here, but in 30 for a POLYLINE.
  return onSheet(bulgePolyline(vertices, true, facetResolution), r.real(38), ocsToWorld(extrusionOf(r)));
}

std::vector<Point2> polylineOutline(const DxfRecord& r, double facetResolution)
{
  if (r.integer(70) & (16 | 64)) // meshes enclose no outline
    return {};
  std::vector<BulgeVertex> vertices;
  for (const DxfRecord* v : polylineVertices(r))
    vertices.push_back({{v->coordinate(10), v->coordinate(20)}, v->real(42)});
  return onSheet(bulgePolyline(vertices, true, facetResolution), r.real(30), ocsToWorld(extrusionOf(r)));
}

std::vector<Point2> circleOutline(const DxfRecord& r, double facetResolution)
{
  const HxGePoint3d c = pointOf(r, 10);
  // The centre is in object coordinates, so its z serves as the elevation.
  return onSheet(arcPoints({c.x, c.y}, r.real(40), 0.0, 2.0 * kPi, facetResolution), c.z, ocsToWorld(extrusionOf(r)));
}

std::vector<Point2> ellipseOutline(const DxfRecord& r, double facetResolution)
{
  // The centre and major axis are the world's; the minor axis lies across the normal.
  const HxGePoint3d c = pointOf(r, 10);
  const HxGeVector3d major = pointOf(r, 11) - HxGePoint3d(0, 0, 0);
  const HxGeVector3d normal = extrusionOf(r);
  // Both vectors need a length: the normal is scaled to unit length below, and a zero major axis
  // would put every point on the centre.
  if (major.isZeroLength() || normal.isZeroLength())
    return {};
  // The unit normal keeps the major axis's length in the cross product, and the ratio in 40 then
  // shortens it. Normal (0, 0, 1), major (0.9, 0, 0) and ratio 0.5 give the minor axis (0, 0.45,
  // 0).
  const HxGeVector3d minor = normal.normal().crossProduct(major) * r.real(40, 1.0);
  const int n = arcSegments(2.0 * kPi, facetResolution);
  std::vector<Point2> points;
  // Stops short of the full turn, so the first point is not repeated. The start and end parameters
  // are not read: the whole ellipse is the outline.
  for (int i = 0; i < n; ++i) {
    const double t = 2.0 * kPi * i / n;
    const HxGePoint3d p = c + major * std::cos(t) + minor * std::sin(t);
    points.push_back({p.x, p.y});
  }
  return points;
}

std::vector<Point2> splineOutline(const DxfRecord& r)
{
  std::vector<HxGePoint3d> control;
  for (std::size_t i = 0; i + 1 < r.groups.size(); ++i)
    if (r.groups[i].code == 10) {
      // Each control point's groups are copied to a record of their own, since pointOf looks them
      // up by code and the spline repeats 10 for every point. The copy ends early at the end of
      // the groups.
      DxfRecord point;
      point.groups.assign(r.groups.begin() + std::ptrdiff_t(i),
                          r.groups.begin() + std::ptrdiff_t(std::min(i + 3, r.groups.size())));
      control.push_back(pointOf(point, 10));
    }
  const long long degree = r.integer(71, 3);
  // A curve needs at least one control point more than its degree, so a cubic needs four.
  if (degree < 1 || degree > 25 || control.size() <= std::size_t(degree))
    return {};
  // Weights must match the control points one to one, and knots must number control points plus
  // degree plus one: 8 for 4 points of degree 3. A list of another length is dropped whole.
  std::vector<double> weights = r.reals(41), knots = r.reals(40);
  if (weights.size() != control.size())
    weights.clear();
  if (knots.size() != control.size() + std::size_t(degree) + 1)
    knots.clear();
  std::vector<Point2> points;
  for (const HxGePoint3d& p : nurbsPoints(int(degree), control, weights, knots, kSplineSteps))
    points.push_back({p.x, p.y});
  return points;
}

// Twice the area the points enclose, by the shoelace formula.
double doubledArea(const std::vector<Point2>& points)
{
  // The sum is signed by the direction of travel, and the modulo joins the last point to the
  // first. A unit square gives 2 counter-clockwise and -2 clockwise.
  double area = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point2& a = points[i];
    const Point2& b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

} // namespace

std::vector<Point2> viewportClipOutline(const DxfRecord& boundary, double facetResolution)
{
  // A type matched by no branch leaves this empty, and the size test at the end returns it so.
  std::vector<Point2> points;
  if (boundary.type == "LWPOLYLINE")
    points = lwPolylineOutline(boundary, facetResolution);
  else if (boundary.type == "POLYLINE")
    points = polylineOutline(boundary, facetResolution);
  else if (boundary.type == "CIRCLE")
    points = circleOutline(boundary, facetResolution);
  else if (boundary.type == "ELLIPSE")
    points = ellipseOutline(boundary, facetResolution);
  else if (boundary.type == "SPLINE")
    points = splineOutline(boundary);
  // A closed curve comes back to its first point, which the contour does not repeat.
  while (points.size() > 1 && std::hypot(points.back().x - points.front().x, points.back().y - points.front().y) <=
                                  1e-12 * (1.0 + std::fabs(points.front().x) + std::fabs(points.front().y)))
    points.pop_back();
  // A single infinite or NaN coordinate rejects the whole outline.
  for (const Point2& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return {};
  // Written as not greater than zero so that a NaN area, as from overflowing products, is rejected
  // too. Points all on one line fail here with zero area.
  if (points.size() < 3 || !(std::fabs(doubledArea(points)) > 0.0))
    return {};
  return points;
}

} // namespace dxfimport
