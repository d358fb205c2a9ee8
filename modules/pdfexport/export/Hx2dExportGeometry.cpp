#include "export/Hx2dExportGeometry.h"

#include "ge/HxGeCircArc3d.h"
#include "ge/HxGeMatrix3d.h"

#include <cmath>

#include "kit/HxError.h"

namespace SX_PDF_2D_EXPORT {

namespace {
constexpr double kZero = 1e-10;
constexpr double kTwoPi = 2.0 * M_PI;

bool isZero(double value)
{
  return std::fabs(value) <= kZero;
}

// An extrusion counts only when it is given and not of zero length.
bool counts(const HxGeVector3d* pExtrusion)
{
  return pExtrusion && !pExtrusion->isZeroLength();
}

[[noreturn]] void notImplemented()
{
  throw HxError(kNotImplementedYet);
}

// The sweep of an arc as the device draws it: a full turn stays one; any other keeps its
// sense and lands within a turn of the given value.
double normalizedSweep(double sweep)
{
  if (std::fabs(sweep - kTwoPi) <= kZero)
    return kTwoPi;
  double a = std::atan2(std::sin(sweep), std::cos(sweep));
  if (std::fabs(sweep - a) >= M_PI)
    a += kTwoPi * std::floor((sweep - a) / kTwoPi + 0.5);
  return a;
}
} // namespace

void Hx2dExportGeometry::dc_polyline(unsigned, const HxGePoint2d*)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_polygon(unsigned, const HxGePoint2d*)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_circle(const HxGeEllipArc3d&)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_ellipse(const HxGeEllipArc3d&)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_gouraud_polytriangle(const HxGePoint3d*, int, const int*, const HxCmEntityColor*)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_color(unsigned)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_layer(int, const HxString&)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_pushClip(int, const int*, const std::vector<HxGsDCPoint>&)
{
  notImplemented();
}

void Hx2dExportGeometry::dc_popClip()
{
  notImplemented();
}

void Hx2dExportGeometry::setupSimplifier(const HxGiDeviation* pDeviation)
{
  if (pDeviation)
    setDeviation(pDeviation->deviation(kHxGiMaxDevForCurve, HxGePoint3d()));
}

std::vector<HxGePoint2d> Hx2dExportGeometry::flatten(int count, const HxGePoint3d* points)
{
  std::vector<HxGePoint2d> flat;
  flat.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i)
    flat.emplace_back(points[i].x, points[i].y);
  return flat;
}

void Hx2dExportGeometry::pointAt(const HxGePoint3d& point, const HxGeVector3d* pNormal, const HxGeVector3d* pExtrusion)
{
  const HxGePoint3d points[2] = {point, point};
  polylineProc(2, points, pNormal, pExtrusion);
}

void Hx2dExportGeometry::polylineOut(int count, const HxGePoint3d* points)
{
  if (count <= 0 || !points)
    return;
  const std::vector<HxGePoint2d> flat = flatten(count, points);
  dc_polyline(static_cast<unsigned>(flat.size()), flat.data());
}

void Hx2dExportGeometry::polygonOut(int count, const HxGePoint3d* points, const HxGeVector3d*)
{
  if (count <= 0 || !points)
    return;
  const std::vector<HxGePoint2d> flat = flatten(count, points);
  dc_polygon(static_cast<unsigned>(flat.size()), flat.data());
}

void Hx2dExportGeometry::triangleOut(const int* indices, const HxGeVector3d* pNormal)
{
  const HxGePoint3d* vertices = shellVertices();
  if (!indices || !vertices)
    return;
  for (int i = 0; i < 3; ++i)
    if (indices[i] < 0 || indices[i] >= numShellVertices())
      return;
  const HxGiVertexData* pVertexData = shellVertexData();
  if (pVertexData && pVertexData->trueColors()) {
    const int faceList[4] = {3, indices[0], indices[1], indices[2]};
    dc_gouraud_polytriangle(vertices, 4, faceList, pVertexData->trueColors());
    return;
  }
  const HxGePoint3d corners[3] = {vertices[indices[0]], vertices[indices[1]], vertices[indices[2]]};
  polygonOut(3, corners, pNormal);
}

void Hx2dExportGeometry::polygonProc(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                                     const HxGeVector3d* pExtrusion)
{
  if (count <= 0 || !points)
    return;
  if (counts(pExtrusion)) {
    HxGiGeometrySimplifier::polygonProc(count, points, nullptr, pExtrusion);
    return;
  }
  std::vector<HxGePoint3d> closed(points, points + count);
  closed.push_back(points[0]);
  if (!fillMode()) {
    polylineProc(count + 1, closed.data(), pNormal, nullptr);
    return;
  }
  const bool secondaryFill = (m_traits.drawFlags & HxGiSubEntityTraits::kDrawSecondaryFill) != 0;
  const bool hasSecondary = m_traits.secondaryColor.colorMethod() != HxCmEntityColor::kNone;
  const std::vector<HxGePoint2d> flat = flatten(count + 1, closed.data());
  if (!secondaryFill || (getDeviceType() & kNoPolygonOutline) || !hasSecondary) {
    dc_polygon(static_cast<unsigned>(count), flat.data());
    return;
  }
  // Filled in the secondary colour, outlined in the main one.
  dc_color(m_traits.secondaryColor.word());
  dc_polygon(static_cast<unsigned>(count), flat.data());
  dc_color(m_traits.trueColor.word());
  dc_polyline(static_cast<unsigned>(count + 1), flat.data());
}

void Hx2dExportGeometry::xlineProc(const HxGePoint3d& first, const HxGePoint3d& second)
{
  const HxGePoint3d points[2] = {first, second};
  polylineProc(2, points, nullptr, nullptr);
}

void Hx2dExportGeometry::rayProc(const HxGePoint3d& base, const HxGePoint3d& through)
{
  const HxGePoint3d points[2] = {base, through};
  polylineProc(2, points, nullptr, nullptr);
}

void Hx2dExportGeometry::circleProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                    const HxGeVector3d* pExtrusion)
{
  if (counts(pExtrusion) || circleArcFillMode()) {
    HxGiGeometrySimplifier::circleProc(center, radius, normal, pExtrusion);
    return;
  }
  if (isZero(radius)) {
    pointAt(center, &normal, pExtrusion);
    return;
  }
  const HxGeVector3d axis = normal.normal();
  const HxGeVector3d majorAxis = HxGeMatrix3d::planeToWorld(axis).getCsXAxis().normal();
  const HxGeVector3d minorAxis = axis.crossProduct(majorAxis).normal();
  const HxGeEllipArc3d circle(center, majorAxis, minorAxis, std::fabs(radius), std::fabs(radius), 0.0, kTwoPi);
  const uint32_t type = getDeviceType();
  if (type & kDrawsCircles)
    dc_circle(circle);
  else if (type & kDrawsEllipses)
    dc_ellipse(circle);
  else if (type & kTessellateCurves)
    HxGiGeometrySimplifier::circleProc(center, radius, normal, pExtrusion);
}

void Hx2dExportGeometry::circleProc2(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                     const HxGeVector3d& startVector, const HxGeVector3d* pExtrusion)
{
  if (counts(pExtrusion) || circleArcFillMode())
    HxGiGeometrySimplifier::circleProc2(center, radius, normal, startVector, pExtrusion);
  else
    circleProc(center, radius, normal, pExtrusion);
}

void Hx2dExportGeometry::circleProc(const HxGePoint3d& first, const HxGePoint3d& second, const HxGePoint3d& third,
                                    const HxGeVector3d* pExtrusion)
{
  HxGeCircArc3d circle;
  if (!circle.set(first, second, third)) {
    HxGiGeometrySimplifier::circleProc(first, second, third, pExtrusion);
    return;
  }
  circleProc(circle.center(), circle.radius(), circle.normal(), pExtrusion);
}

void Hx2dExportGeometry::circularArcProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                         const HxGeVector3d& startVector, double sweep, ArcType arcType,
                                         const HxGeVector3d* pExtrusion)
{
  if (counts(pExtrusion) || (arcType != kOpenArc && circleArcFillMode())) {
    HxGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweep, arcType, pExtrusion);
    return;
  }
  if (isZero(radius)) {
    pointAt(center, &normal, pExtrusion);
    return;
  }
  if (isZero(sweep)) {
    pointAt(center + startVector * radius, &normal, pExtrusion);
    return;
  }
  const HxGeVector3d major = startVector.normal() * radius;
  const double arcRadius = major.length();
  const HxGeVector3d majorAxis = major.normal();
  const HxGeVector3d minorAxis = normal.normal().crossProduct(majorAxis).normal();
  HxGeEllipArc3d arc(center, majorAxis, minorAxis, arcRadius, arcRadius, 0.0, normalizedSweep(sweep));
  putEllipse(arc);
}

void Hx2dExportGeometry::circularArcProc(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end,
                                         ArcType arcType, const HxGeVector3d* pExtrusion)
{
  HxGeCircArc3d arc;
  if (!arc.set(start, point, end)) {
    HxGiGeometrySimplifier::circularArcProc(start, point, end, arcType, pExtrusion);
    return;
  }
  circularArcProc(arc.center(), arc.radius(), arc.normal(), arc.refVec(), arc.endAng() - arc.startAng(), arcType,
                  pExtrusion);
}

bool Hx2dExportGeometry::testCorrectAxis(const HxGeEllipArc3d& arc, const HxGeTol& tol)
{
  // Orthogonalizing keeps the major axis and makes the minor one perpendicular to it in
  // their plane; the arc is correct when that leaves its extents where they were.
  const HxGeVector3d major = arc.majorAxis().normal();
  const HxGeVector3d n = arc.majorAxis().crossProduct(arc.minorAxis());
  if (n.isZeroLength(tol))
    return true;
  const HxGeVector3d minor = n.normal().crossProduct(major).normal();
  const HxGeEllipArc3d fixed(arc.center(), major, minor, arc.majorRadius(), arc.minorRadius(), arc.startAng(),
                             arc.endAng());
  const HxGeExtents3d before = arc.getGeomExtents(), after = fixed.getGeomExtents();
  const auto moved = [&tol](const HxGePoint3d& a, const HxGePoint3d& b) {
    return std::fabs(a.x - b.x) > tol.equalPoint() || std::fabs(a.y - b.y) > tol.equalPoint() ||
           std::fabs(a.z - b.z) > tol.equalPoint();
  };
  return !moved(before.minPoint(), after.minPoint()) && !moved(before.maxPoint(), after.maxPoint());
}

void Hx2dExportGeometry::ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                      const HxGeVector3d& minorAxis, double startAngle, double endAngle)
{
  const double majorRadius = majorAxis.length();
  const double minorRadius = minorAxis.length();
  if (isZero(majorRadius) || isZero(minorRadius)) {
    pointAt(center, nullptr, nullptr);
    return;
  }
  const HxGeEllipArc3d given(center, majorAxis / majorRadius, minorAxis / minorRadius, majorRadius, minorRadius,
                             startAngle, endAngle);
  if (given.normal().isZeroLength()) {
    HxGiGeometrySimplifier::ellipArcProc(center, majorAxis, minorAxis, startAngle, endAngle);
    return;
  }
  const HxGeVector3d normal = given.normal().normal();
  if (given.isCircular() && std::fabs(given.majorAxis().dotProduct(given.minorAxis())) <= kZero) {
    const double radius = std::min(majorRadius, minorRadius);
    if (given.isClosed()) {
      circleProc(center, radius, normal, nullptr);
      return;
    }
    // The start vector turned from the major axis by the start angle.
    const HxGeVector3d startVector = given.evalPoint(startAngle) - center;
    circularArcProc(center, radius, normal, startVector, endAngle - startAngle, kOpenArc, nullptr);
    return;
  }
  if (!testCorrectAxis(given, HxGeContext::gTol)) {
    HxGiGeometrySimplifier::ellipArcProc(center, majorAxis, minorAxis, startAngle, endAngle);
    return;
  }
  HxGeEllipArc3d arc(center, given.majorAxis(), normal.crossProduct(given.majorAxis()).normal(), majorRadius,
                     minorRadius, startAngle, endAngle);
  putEllipse(arc);
}

void Hx2dExportGeometry::putEllipse(HxGeEllipArc3d& arc)
{
  if (arc.normal().z < 0.0)
    arc.reverseParam();
  const uint32_t type = getDeviceType();
  if (type & kDrawsEllipses)
    dc_ellipse(arc);
  else if (type & kTessellateCurves)
    HxGiGeometrySimplifier::ellipArcProc(arc.center(), arc.majorAxis() * arc.majorRadius(),
                                         arc.minorAxis() * arc.minorRadius(), arc.startAng(), arc.endAng());
}

} // namespace SX_PDF_2D_EXPORT
