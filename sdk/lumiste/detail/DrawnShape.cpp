#include "lumiste/detail/DrawnShape.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/TextExtents.h"

#include <algorithm>
#include <cmath>

namespace lumiste {
namespace {

constexpr double kTurn = 2.0 * 3.14159265358979323846;
// As finely as the device draws a curve.
constexpr int kArcPointsPerTurn = 64;

HxGeVector3d vectorOf(const Vec3& v)
{
  return HxGeVector3d(v.x, v.y, v.z);
}

// The sweep the device draws a curve with a thickness along: the thickness along its normal.
HxGeVector3d sweepOf(double thickness, const HxGeVector3d& normal)
{
  return std::isfinite(thickness) && thickness != 0.0 && !normal.isZeroLength() ? normal.normal() * thickness
                                                                                : HxGeVector3d();
}

// A circle's arc in its plane: a whole turn about the normal.
ConicArc circleArc(const HxGePoint3d& centre, const HxGeVector3d& normal, double radius)
{
  const HxGeVector3d n = normal.normal();
  const HxGeVector3d u = n.perpVector().normal();
  return {centre, u * radius, n.crossProduct(u) * radius, 0.0, kTurn};
}

// The arc from start through middle to end, as the device draws it; false for three points
// on one line, which it draws as their chord.
bool threePointArc(const HxGePoint3d& start, const HxGePoint3d& middle, const HxGePoint3d& end, ConicArc& arc)
{
  const HxGeVector3d a = start - end, b = middle - end;
  const HxGeVector3d normal = a.crossProduct(b);
  const double denominator = 2.0 * normal.dotProduct(normal);
  if (!(denominator >= 1e-300))
    return false;
  const HxGeVector3d toCentre = (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(normal) * (1.0 / denominator);
  arc.centre = end + toCentre;
  const double radius = start.distanceTo(arc.centre);
  const HxGeVector3d x = (start - arc.centre).normal();
  const HxGeVector3d y = normal.normal().crossProduct(x);
  arc.u = x * radius;
  arc.v = y * radius;
  const HxGeVector3d toEnd = end - arc.centre;
  const double angle = std::atan2(toEnd.dotProduct(y), toEnd.dotProduct(x));
  arc.start = 0.0;
  arc.end = angle < 0.0 ? angle + kTurn : angle;
  return true;
}

// An elliptic arc's sweep as the device draws it: an end at or before the start runs on past
// a whole turn, and no arc goes round more than once; false for one it does not draw.
bool ellipticSweep(double start, double end, ConicArc& arc)
{
  double sweep = end - start;
  if (!std::isfinite(sweep) || !std::isfinite(start))
    return false;
  if (sweep <= 0.0)
    sweep = std::fmod(sweep, kTurn) + kTurn;
  arc.start = start;
  arc.end = start + std::min(sweep, kTurn);
  return true;
}

// The largest and smallest of a cos t + b sin t for t from start to end.
void harmonicRange(double a, double b, double start, double end, double& low, double& high)
{
  const double atStart = a * std::cos(start) + b * std::sin(start);
  const double atEnd = a * std::cos(end) + b * std::sin(end);
  low = std::min(atStart, atEnd);
  high = std::max(atStart, atEnd);
  const double amplitude = std::hypot(a, b);
  const double peak = std::atan2(b, a);
  // Whether some turn of the angle lies within the sweep.
  const auto within = [&](double angle) {
    const double first = angle + kTurn * std::ceil((start - angle) / kTurn);
    return first <= end;
  };
  if (end - start >= kTurn || within(peak))
    high = amplitude;
  if (end - start >= kTurn || within(peak + kTurn / 2))
    low = -amplitude;
}

} // namespace

bool shapePartsOf(const GeometryRecord& g, const SceneStore& store, ShapeParts& parts)
{
  const PointArray& p = g.points;
  switch (g.type) {
  case GeometryType::Grid: return true; // under whatever the view shows, of no size of its own
  case GeometryType::Circle:
    if (p.size() != 1 || g.normals.size() != 1 || !(g.shape->radius >= 0.0))
      return false;
    parts.arcs.push_back(circleArc(toGe(p.front()), vectorOf(g.normals.front()), g.shape->radius));
    parts.sweep = sweepOf(g.shape->thickness, vectorOf(g.normals.front()));
    return true;
  case GeometryType::CircularArc:
  case GeometryType::CircleWedge: {
    if (p.size() != 3)
      return false;
    const HxGePoint3d start = toGe(p.at(0)), middle = toGe(p.at(1)), end = toGe(p.at(2));
    ConicArc arc;
    if (threePointArc(start, middle, end, arc)) {
      parts.arcs.push_back(arc);
      if (g.type == GeometryType::CircleWedge)
        parts.points.push_back(arc.centre);
    } else {
      parts.points = {start, end};
    }
    parts.sweep = sweepOf(g.shape->thickness, (start - end).crossProduct(middle - end));
    return true;
  }
  case GeometryType::Ellipse:
  case GeometryType::EllipticArc: {
    if (p.size() != 3)
      return false;
    const HxGePoint3d centre = toGe(p.at(0));
    ConicArc arc{centre, toGe(p.at(1)) - centre, toGe(p.at(2)) - centre, 0.0, kTurn};
    if (g.type == GeometryType::Ellipse || ellipticSweep(g.shape->arcStart, g.shape->arcEnd, arc))
      parts.arcs.push_back(arc);
    parts.sweep = sweepOf(g.shape->thickness, arc.u.crossProduct(arc.v));
    return true;
  }
  case GeometryType::Polyline:
    parts.sweep = sweepOf(g.shape->thickness, vectorOf(g.shape->curveNormal));
    if (parts.sweep == HxGeVector3d())
      return false;
    for (std::size_t i = 0; i < p.distinctCount(); ++i)
      parts.points.push_back(toGe(p.distinct(i)));
    return true;
  case GeometryType::Text:
    if (p.size() != 2 || g.normals.empty())
      return false;
    for (const HxGePoint3d& corner : textBoxCorners(g))
      parts.points.push_back(corner);
    return true;
  case GeometryType::RasterImage: {
    const GeometryRecord quad = rasterImageQuad(g, store);
    if (quad.points.empty())
      return false;
    for (const Vec3& corner : quad.points)
      parts.points.push_back(toGe(corner));
    return true;
  }
  case GeometryType::Nurbs:
    // The points drawn along the curve, well inside its control polygon.
    parts.points = nurbsCurvePoints(g);
    return !parts.points.empty();
  case GeometryType::Sphere:
    if (p.empty())
      return false;
    parts.balls.push_back({toGe(p.front()), g.shape->radius});
    return true;
  case GeometryType::Cylinder:
    // Each point of the path with its radius, or the largest where they do not pair.
    for (std::size_t i = 0; i < p.size(); ++i) {
      const std::vector<double>& radii = g.shape->values;
      double radius = 0.0;
      if (radii.size() == p.size())
        radius = radii[i];
      else
        for (double r : radii)
          radius = std::max(radius, r);
      parts.balls.push_back({toGe(p.at(i)), radius});
    }
    return true;
  case GeometryType::Box: {
    if (p.empty())
      return false;
    const ShapeParams& s = g.shape.get();
    const HxGePoint3d centre = toGe(p.front());
    if (g.normals.size() != 2) {
      parts.balls.push_back({centre, 0.5 * std::sqrt(s.length * s.length + s.width * s.width + s.height * s.height)});
      return true;
    }
    // Its corners, as the device draws them from its centre, base normal and length direction.
    const HxGeVector3d normal = vectorOf(g.normals[0]).normal(), length = vectorOf(g.normals[1]).normal();
    const HxGeVector3d up = normal * (s.height / 2), along = length * (s.length / 2),
                       across = normal.crossProduct(length).normal() * (s.width / 2);
    for (int k = 0; k < 8; ++k)
      parts.points.push_back(centre + along * (k & 1 ? 1 : -1) + across * (k & 2 ? 1 : -1) + up * (k & 4 ? 1 : -1));
    return true;
  }
  default: return false;
  }
}

HxGeExtents3d placedArcExtents(const ConicArc& arc, const HxGeMatrix3d& placing)
{
  const HxGePoint3d c = placing.transformPoint(arc.centre);
  const HxGeVector3d u = placing.transformVector(arc.u), v = placing.transformVector(arc.v);
  const double centre[3] = {c.x, c.y, c.z}, us[3] = {u.x, u.y, u.z}, vs[3] = {v.x, v.y, v.z};
  double low[3], high[3];
  for (int i = 0; i < 3; ++i) {
    harmonicRange(us[i], vs[i], arc.start, arc.end, low[i], high[i]);
    low[i] += centre[i];
    high[i] += centre[i];
  }
  return HxGeExtents3d(HxGePoint3d(low[0], low[1], low[2]), HxGePoint3d(high[0], high[1], high[2]));
}

HxGeExtents3d placedBallExtents(const Ball& ball, const HxGeMatrix3d& placing)
{
  // A ball placed is an ellipsoid, which reaches along each axis its radius times the length
  // of that row of the placing.
  const HxGePoint3d c = placing.transformPoint(ball.centre);
  double reach[3];
  for (int i = 0; i < 3; ++i)
    reach[i] = std::fabs(ball.radius) * std::hypot(placing(i, 0), placing(i, 1), placing(i, 2));
  HxGeExtents3d box;
  box.addPoint(HxGePoint3d(c.x - reach[0], c.y - reach[1], c.z - reach[2]));
  box.addPoint(HxGePoint3d(c.x + reach[0], c.y + reach[1], c.z + reach[2]));
  return box;
}

std::vector<HxGePoint3d> arcPoints(const ConicArc& arc)
{
  const double sweep = arc.end - arc.start;
  if (!std::isfinite(sweep))
    return {};
  const int segments = std::max(1, int(std::ceil(sweep / kTurn * kArcPointsPerTurn)));
  std::vector<HxGePoint3d> points;
  points.reserve(std::size_t(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double t = arc.start + sweep * k / segments;
    points.push_back(arc.centre + arc.u * std::cos(t) + arc.v * std::sin(t));
  }
  return points;
}

} // namespace lumiste
