// Lines, points, circles, arcs, ellipses, polylines and splines.
#include "scene/EntityWriter.h"

#include "geometry/Ocs.h"
#include "scene/PolylineVertices.h"

#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkError.h"

#include <cmath>
#include <limits>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// The points lie in the plane of the object's extrusion and share one elevation, which becomes
// their z before the transform. Order and count stay the same, so a ring whose last point repeats
// its first is still a ring in world coordinates.
std::vector<HxGePoint3d> toWorld(const std::vector<Point2>& points, double elevation, const HxGeMatrix3d& ocs)
{
  std::vector<HxGePoint3d> world;
  world.reserve(points.size());
  for (const Point2& p : points)
    world.push_back(ocs.transformPoint(HxGePoint3d(p.x, p.y, elevation)));
  return world;
}

// Callers test this before they append, so a record with a NaN or infinite coordinate is refused
// without leaving half its geometry in the entity.
bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// An empty list passes, so callers that may have no points must check the count themselves.
bool allFinite(const std::vector<HxGePoint3d>& points)
{
  for (const HxGePoint3d& p : points)
    if (!finite(p))
      return false;
  return true;
}

// A wide polyline's side: the line that one segment's edge runs along.
struct Side
{
  Point2 from, to;
};

// Where two sides meet; the fallback where they are nearly parallel or meet too far off (a
// spike at a hairpin turn).
Point2 meet(const Side& a, const Side& b, const Point2& fallback, double limit)
{
  // Solves for the parameter t along a at which it crosses b; t may fall outside 0 to 1 because
  // the sides are extended. With a from (0,1) to (10,1) and b from (9,0) to (9,10), the
  // denominator is 100, t is 0.9 and the corner is (9,1).
  const double ax = a.to.x - a.from.x, ay = a.to.y - a.from.y;
  const double bx = b.to.x - b.from.x, by = b.to.y - b.from.y;
  const double denominator = ax * by - ay * bx;
  // The cross product is the two lengths times the sine of the angle between them, so scaling by
  // the lengths makes this a test of the angle that holds for tiny and huge drawings alike.
  if (std::fabs(denominator) < 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by))
    return fallback;
  const double t = ((b.from.x - a.from.x) * by - (b.from.y - a.from.y) * bx) / denominator;
  const Point2 p{a.from.x + ax * t, a.from.y + ay * t};
  return std::hypot(p.x - fallback.x, p.y - fallback.y) > limit ? fallback : p;
}

// Joins whose corner lies further out than this many widths are cut at the segment's end.
constexpr double kMiterLimit = 10.0;

// The ribbon of a polyline with widths: one quad per segment, its sides half the width to
// each side, mitred where segments meet.
void appendRibbon(const std::vector<Point2>& points, const std::vector<double>& widths, double elevation,
                  const HxGeMatrix3d& ocs, HxSkEntity& e)
{
  struct Segment
  {
    // Indices into points and widths. They are kept because skipped segments make a segment's own
    // position differ from that of its points.
    std::size_t from, to;
    Side left, right;
  };
  std::vector<Segment> segments;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point2 &p = points[i], &q = points[i + 1];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    // Repeated points give no direction and would divide by zero below. Once they are skipped, the
    // segments before and after them become neighbours and are mitred with each other.
    if (!(length > 0.0))
      continue;
    // The unit normal points to the left of travel: from (0,0) to (10,0) it is (0,1), so a width
    // of 2 puts the left side at y = 1 and the right at y = -1.
    const double nx = -(q.y - p.y) / length, ny = (q.x - p.x) / length;
    const double a = widths[i] / 2.0, b = widths[i + 1] / 2.0;
    segments.push_back({i,
                        i + 1,
                        {{p.x + nx * a, p.y + ny * a}, {q.x + nx * b, q.y + ny * b}},
                        {{p.x - nx * a, p.y - ny * a}, {q.x - nx * b, q.y - ny * b}}});
  }
  if (segments.empty())
    return;
  // Closure is read from the points by exact comparison, so an open polyline that ends exactly on
  // its first point is mitred there too.
  const bool closed = points.size() > 2 && points.front().x == points.back().x && points.front().y == points.back().y;
  const std::size_t n = segments.size();
  std::vector<HxGePoint3d> vertices;
  std::vector<std::int32_t> faces;
  const auto world = [&](const Point2& p) { return ocs.transformPoint(HxGePoint3d(p.x, p.y, elevation)); };
  for (std::size_t s = 0; s < n; ++s) {
    const Segment& seg = segments[s];
    Point2 startLeft = seg.left.from, startRight = seg.right.from, endLeft = seg.left.to, endRight = seg.right.to;
    const double limit = kMiterLimit * std::max({widths[seg.from], widths[seg.to], 1e-12});
    if (s > 0 || closed) {
      // Adding n before subtracting keeps the unsigned index from wrapping below zero; with four
      // segments, segment 0 gets segment 3. An open polyline skips this at its two ends, which
      // stay square.
      const Segment& before = segments[(s + n - 1) % n];
      startLeft = meet(before.left, seg.left, seg.left.from, limit);
      startRight = meet(before.right, seg.right, seg.right.from, limit);
    }
    if (s + 1 < n || closed) {
      const Segment& after = segments[(s + 1) % n];
      endLeft = meet(seg.left, after.left, seg.left.to, limit);
      endRight = meet(seg.right, after.right, seg.right.to, limit);
    }
    // Taken before the four corners are added, so it is the index of this quad's first corner.
    const auto base = std::int32_t(vertices.size());
    for (const Point2& p : {startLeft, startRight, endRight, endLeft})
      vertices.push_back(world(p));
    // A face is its corner count followed by its indices. The second quad has base 4 and is
    // written as 4, 5, 6, 7, 4: four corners, then vertices 5, 6, 7 and 4.
    faces.insert(faces.end(), {4, base + 1, base + 2, base + 3, base});
  }
  e.appendShell(vertices, faces);
}

} // namespace

bool EntityWriter::line(const DxfRecord& r, HxSkEntity& e)
{
  const std::vector<HxGePoint3d> points{pointOf(r, 10), pointOf(r, 11)};
  if (!allFinite(points))
    return false;
  e.appendPolyline(points);
  return true;
}

bool EntityWriter::point(const DxfRecord& r, HxSkEntity& e)
{
  const HxGePoint3d p = pointOf(r, 10);
  if (!finite(p))
    return false;
  e.appendPointCloud({p});
  return true;
}

bool EntityWriter::circle(const DxfRecord& r, HxSkEntity& e)
{
  const double radius = r.real(40);
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(radius > 0.0))
    return false;
  const HxGeVector3d normal = extrusionOf(r);
  const HxGeMatrix3d ocs = ocsToWorld(normal);
  const HxGePoint3d center = ocs.transformPoint(pointOf(r, 10));
  if (!finite(center))
    return false;
  e.appendCircle(center, radius, normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal.normal());
  return true;
}

bool EntityWriter::arc(const DxfRecord& r, HxSkEntity& e)
{
  const double radius = r.real(40);
  if (!(radius > 0.0))
    return false;
  const HxGePoint3d c = pointOf(r, 10);
  if (!finite(c))
    return false;
  const double start = normalizedAngle(r.real(50) * kDegree);
  // The end is the start plus a sweep, so an arc through zero degrees keeps rising: 350 to 10
  // becomes 350 to 370.
  const double end = start + counterClockwiseSweep(start, r.real(51, 360.0) * kDegree);
  const std::vector<Point2> points = arcPoints({c.x, c.y}, radius, start, end, m_settings.facetResolution);
  e.appendPolyline(toWorld(points, c.z, ocsToWorld(extrusionOf(r))));
  return true;
}

bool EntityWriter::ellipse(const DxfRecord& r, HxSkEntity& e)
{
  const HxGePoint3d center = pointOf(r, 10);
  // Group 11 is the end of the major axis relative to the centre, hence a vector. An ellipse is
  // given in world coordinates, so no object transform is applied.
  const HxGeVector3d major = pointOf(r, 11) - HxGePoint3d(0, 0, 0);
  const double ratio = r.real(40, 1.0);
  HxGeVector3d normal = extrusionOf(r);
  if (major.isZeroLength() || !(ratio > 0.0) || normal.isZeroLength())
    return false;
  normal = normal.normal();
  // For a major axis of (10,0,0), a normal along z and a ratio of 0.5, this is (0,5,0).
  const HxGeVector3d minor = normal.crossProduct(major) * ratio;
  // These are ellipse parameters in radians, not angles in degrees as an arc has.
  const double start = normalizedAngle(r.real(41, 0.0));
  const double end = start + counterClockwiseSweep(start, r.real(42, 2.0 * kPi));
  const int n = arcSegments(end - start, m_settings.facetResolution);
  std::vector<HxGePoint3d> points;
  for (int i = 0; i <= n; ++i) {
    const double t = start + (end - start) * i / n;
    points.push_back(center + major * std::cos(t) + minor * std::sin(t));
  }
  if (!allFinite(points))
    return false;
  e.appendPolyline(points);
  return true;
}

bool EntityWriter::flatPolyline(const std::vector<BulgeVertex>& vertices, bool closed, double elevation,
                                const HxGeMatrix3d& ocs, HxSkEntity& e)
{
  if (vertices.size() < 2 && !(vertices.size() == 1 && closed))
    return false;
  // One width above zero turns the whole polyline into a ribbon, including its segments without
  // width.
  bool wide = false;
  for (const BulgeVertex& v : vertices)
    wide = wide || v.startWidth > 0.0 || v.endWidth > 0.0;
  std::vector<double> widths;
  const std::vector<Point2> points = bulgePolyline(vertices, closed, m_settings.facetResolution, &widths);
  const std::vector<HxGePoint3d> world = toWorld(points, elevation, ocs);
  if (!allFinite(world))
    return false;
  if (wide)
    appendRibbon(points, widths, elevation, ocs, e);
  else
    e.appendPolyline(world);
  return true;
}

bool EntityWriter::lwPolyline(const DxfRecord& r, HxSkEntity& e)
{
  // Each vertex starts at its 10; the widths and bulge that follow belong to it.
  std::vector<BulgeVertex> vertices;
  const double constantWidth = r.real(43, 0.0);
  // The groups are walked in file order because codes repeat per vertex, and only their position
  // tells which vertex a value belongs to.
  for (const DxfGroup& g : r.groups) {
    double value = 0.0;
    if (!parseReal(g.value, value)) {
      if (g.code != 10 && g.code != 20)
        continue;
      // NaN makes the finite check in flatPolyline refuse the record, rather than draw a vertex at
      // a wrong place.
      value = std::numeric_limits<double>::quiet_NaN(); // the vertex is left out with its polyline
    }
    if (g.code == 10) {
      vertices.push_back({{value, 0.0}, 0.0, constantWidth, constantWidth});
    } else if (!vertices.empty()) {
      BulgeVertex& v = vertices.back();
      if (g.code == 20)
        v.point.y = value;
      else if (g.code == 42)
        v.bulge = value;
      else if (g.code == 40 && !r.has(43))
        v.startWidth = value;
      else if (g.code == 41 && !r.has(43))
        v.endWidth = value;
    }
  }
  const bool closed = (r.integer(70) & 1) != 0;
  return flatPolyline(vertices, closed, r.real(38), ocsToWorld(extrusionOf(r)), e);
}

bool EntityWriter::polyline(const DxfRecord& r, HxSkEntity& e)
{
  const long long flags = r.integer(70);
  if (flags & 64)
    return polyfaceMesh(r, e);
  if (flags & 16)
    return polygonMesh(r, e);
  const bool closed = (flags & 1) != 0;
  if (flags & 8) {
    // A 3D polyline has world coordinates, so it bypasses the object transform, and bulges and
    // widths are not read.
    std::vector<HxGePoint3d> points;
    for (const DxfRecord* v : polylineVertices(r))
      points.push_back(pointOf(*v, 10));
    if (closed && points.size() > 2)
      points.push_back(points.front());
    if (points.size() < 2 || !allFinite(points))
      return false;
    e.appendPolyline(points);
    return true;
  }
  std::vector<BulgeVertex> vertices;
  // The polyline's own widths are defaults for vertices that give none.
  const double startWidth = r.real(40), endWidth = r.real(41);
  for (const DxfRecord* v : polylineVertices(r))
    vertices.push_back(
        {{v->coordinate(10), v->coordinate(20)}, v->real(42), v->real(40, startWidth), v->real(41, endWidth)});
  return flatPolyline(vertices, closed, r.real(30), ocsToWorld(extrusionOf(r)), e);
}

bool EntityWriter::spline(const DxfRecord& r, HxSkEntity& e)
{
  const long long degree = r.integer(71, 3);
  std::vector<HxGePoint3d> control, fit;
  for (std::size_t i = 0; i < r.groups.size(); ++i) {
    const int code = r.groups[i].code;
    if (code != 10 && code != 11)
      continue;
    // A record holding just this point lets pointOf read it, where the full record repeats the
    // same codes for many points.
    DxfRecord one;
    // The y and z of a point follow its x.
    for (std::size_t k = i; k < r.groups.size() && k < i + 3; ++k)
      one.groups.push_back(r.groups[k]);
    (code == 10 ? control : fit).push_back(pointOf(one, code));
  }
  std::vector<double> knots = r.reals(40);
  std::vector<double> weights = r.reals(41);
  // A weight list of another length cannot be matched to the control points, so it is dropped
  // whole.
  if (weights.size() != control.size())
    weights.clear();
  // A curve needs at least one more control point than its degree: four for a cubic, which then
  // takes eight knots.
  if (degree >= 1 && degree <= 25 && control.size() > std::size_t(degree) && allFinite(control)) {
    if (knots.size() != control.size() + std::size_t(degree) + 1)
      knots.clear(); // uniform clamped knots stand in for a vector that does not fit
    try {
      e.appendNurbs(std::uint32_t(degree), control, weights, knots);
      return true;
    } catch (const HxSkError&) {
      // Knots that decrease or weights that are not positive: the control polygon's
      // fit points below still show the curve.
    }
  }
  if (fit.size() >= 2 && allFinite(fit)) {
    e.appendPolyline(fit);
    return true;
  }
  return false;
}

bool EntityWriter::infiniteLine(const DxfRecord& r, HxSkEntity& e)
{
  const HxGePoint3d from = pointOf(r, 10);
  // Group 11 is a direction, not a second point, so it is added to the start: from (1,2,0) along
  // (0,1,0), the second point is (1,3,0).
  const HxGeVector3d along = pointOf(r, 11) - HxGePoint3d(0, 0, 0);
  if (!finite(from) || along.isZeroLength())
    return false;
  e.appendInfiniteLine(from, from + along, r.type == "RAY" ? HxSkInfiniteLineData::kRay : HxSkInfiniteLineData::kLine);
  return true;
}

} // namespace dxfimport
