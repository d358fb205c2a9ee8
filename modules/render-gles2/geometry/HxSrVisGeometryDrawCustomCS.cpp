// Custom coordinate-system drawing: conversion matrices and forwarding to the target.
#include "geometry/HxSrVisGeometryDrawCustomCS.h"

#include <cmath>

#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisMatrixMath.h"
#include "kit/HxRxObjectImpl.h"

using namespace HxSrVisMatrixMath;

namespace {

using CS = HxSrVisGeometryDrawCustomCS::CoordinateSystem;

// The camera's matrices, brought up to date when the camera is marked modified.
const HxGeMatrix3d& cameraMatrix(const HxSrVisCamera* camera, HxSrVisCamera::Matrix which)
{
  // Refreshing changes the camera although callers hold it as const. kMetafile is returned as
  // stored, with no update.
  auto* mutableCamera = const_cast<HxSrVisCamera*>(camera);
  if (which != HxSrVisCamera::kMetafile && (camera->flags() & HxSrVisCamera::kModified))
    mutableCamera->update();
  return camera->matrix(which);
}

// Screen conversion from (or to) the other system, the projection's depth offset removed.
HxGeMatrix3d screenMatrix(const HxSrVisCamera* camera, CS other)
{
  // Element (2, 3) is the projection's z translation. Matrices act on column vectors, so the
  // rightmost factor comes first: projection, then screen, then the shift that takes the offset
  // out.
  const HxGeMatrix3d& p = cameraMatrix(camera, HxSrVisCamera::kProjection);
  const HxGeMatrix3d depth = HxGeMatrix3d::translation(HxGeVector3d(0, 0, -p(2, 3)));
  HxGeMatrix3d t = depth * cameraMatrix(camera, HxSrVisCamera::kScreen) * p;
  // Eye coordinates enter at the projection. World points need the view matrix before it, and
  // metafile points must first return to world through the inverse below.
  if (other == CS::kWorldCS || other == CS::kMetafileCS)
    t = t * cameraMatrix(camera, HxSrVisCamera::kView);
  if (other == CS::kMetafileCS)
    t = t * inverse(cameraMatrix(camera, HxSrVisCamera::kMetafile));
  return t;
}

// The longest of the three column vectors, translation left out: 1 for a pure rotation, 2 for a
// uniform doubling.
double matrixScale(const HxGeMatrix3d& m)
{
  double scale = 0;
  for (int c = 0; c < 3; ++c)
    scale = std::max(scale, HxGeVector3d(m(0, c), m(1, c), m(2, c)).length());
  return scale;
}

} // namespace

void HxSrVisGeometryDrawCustomCS::ArrayAllocator::reset()
{
  resetPts();
  for (int k = 0; k < HxSrVisVertexData::kNumNormalArrays; ++k)
    resetNormals(HxSrVisVertexData::NormalsArrayType(k));
}

HxGeMatrix3d HxSrVisGeometryDrawCustomCS::conversionMatrix(const HxSrVisCamera* camera, CoordinateSystem source,
                                                           CoordinateSystem destination)
{
  // Without a camera there is nothing to convert with, so points pass through unchanged.
  if (!camera || source == destination)
    return HxGeMatrix3d::kIdentity;
  if (destination == kScreenCS)
    return screenMatrix(camera, source);
  // From here the other system is not the screen, so the forward matrix towards the screen is
  // built and inverted.
  if (source == kScreenCS) {
    const HxGeMatrix3d t = screenMatrix(camera, destination);
    const HxGeVector3d xAxis(t(0, 0), t(1, 0), t(2, 0)), yAxis(t(0, 1), t(1, 1), t(2, 1));
    // A collapsed x or y axis makes the matrix singular; the forward matrix is returned rather
    // than the result of a failed inversion.
    if (xAxis.isZeroLength() || yAxis.isZeroLength())
      return t; // cannot be inverted
    return inverse(t);
  }
  // Lambdas, so that a matrix is fetched only on the branch that uses it. A conversion between
  // metafile and world thus never makes the camera update.
  const auto F = [&] { return cameraMatrix(camera, HxSrVisCamera::kMetafile); };
  const auto V = [&] { return cameraMatrix(camera, HxSrVisCamera::kView); };
  // Screen and equal systems are already dealt with, which leaves two destinations for each
  // source. Metafile to eye goes by way of world: inverse(F) first, then V.
  if (source == kMetafileCS)
    return destination == kWorldCS ? inverse(F()) : V() * inverse(F());
  if (source == kWorldCS)
    return destination == kMetafileCS ? F() : V();
  return destination == kMetafileCS ? F() * inverse(V()) : inverse(V()); // from eye
}

HxSmartPtr<HxSrVisGeometryDraw>
HxSrVisGeometryDrawCustomCS::createObject(HxSrVisMetafileContainer* container, HxSrVisMetafileWriter* writer,
                                          HxGeExtents3d* extents, const HxSrVisCamera* camera, CoordinateSystem source,
                                          CoordinateSystem destination, HxSrVisGeometryDraw* target,
                                          bool accumulateExtents)
{
  HxSmartPtr<HxSrVisGeometryDraw> object =
      HxRxObjectImpl<HxSrVisGeometryDrawCustomCS, HxSrVisGeometryDraw>::createObject(container, writer, extents,
                                                                                     accumulateExtents);
  auto* custom = static_cast<HxSrVisGeometryDrawCustomCS*>(object.get());
  // The matrix is a snapshot. If the camera moves later, this object goes on converting with the
  // old view until a new one is created.
  custom->m_matrix = conversionMatrix(camera, source, destination);
  // Places 2D curves drawn in screen coordinates at the depth offset that screenMatrix takes out.
  // Other sources keep the elevation the object was constructed with.
  if (source == kScreenCS && camera)
    custom->m_elevation = cameraMatrix(camera, HxSrVisCamera::kProjection)(2, 3);
  // Held as a bare pointer, so the target has to outlive this object's drawing calls.
  custom->m_pTarget = target;
  return object;
}

HxSrVisGeometryDrawCustomCS::HxSrVisGeometryDrawCustomCS(HxSrVisMetafileContainer* container,
                                                         HxSrVisMetafileWriter* writer, HxGeExtents3d* extents,
                                                         bool accumulateExtents)
    : HxSrVisGeometryDrawWCS(container, writer, extents, accumulateExtents)
{}

HxSrVisGeometryDrawCustomCS::~HxSrVisGeometryDrawCustomCS()
{
  m_indexedPoints.clear();
  for (auto& normals : m_indexedNormals)
    normals.clear();
  m_pTarget = nullptr;
  m_arrays.reset();
}

// Gives null for a target of another kind, and also when there is no target. Callers then stop the
// chain at this object.
HxSrVisGeometryDrawWCS* HxSrVisGeometryDrawCustomCS::targetWCS() const
{
  return dynamic_cast<HxSrVisGeometryDrawWCS*>(m_pTarget);
}

// in and out may be the same array, which getTransformedPoints relies on when it passes its output
// to the target twice.
void HxSrVisGeometryDrawCustomCS::transformPoints(std::uint32_t count, const HxGePoint3d* in, HxGePoint3d* out) const
{
  for (std::uint32_t i = 0; i < count; ++i)
    out[i] = m_matrix.transformPoint(in[i]);
}

// The converted copy lives in m_arrays, so the caller's points stay unchanged and the returned
// buffer must not be freed by the caller.
const HxGePoint3d* HxSrVisGeometryDrawCustomCS::convert(std::uint32_t count, const HxGePoint3d* points)
{
  HxGePoint3d* converted = m_arrays.allocatePts(count);
  transformPoints(count, points, converted);
  return converted;
}

// Lets a matrix whose largest scale is 1, such as a rotation, skip the normalising of every
// vector.
bool HxSrVisGeometryDrawCustomCS::rescalesNormals() const
{
  return std::fabs(matrixScale(m_matrix) - 1.0) > 1e-7;
}

// The record is copied and only the normal arrays that are present get replaced by converted ones.
// Its other pointers still refer to the caller's arrays, and depths are not passed on.
HxSrVisVertexData HxSrVisGeometryDrawCustomCS::transformVertexData(std::uint32_t count, const HxSrVisVertexData& data)
{
  HxSrVisVertexData out = data;
  out.depths = nullptr;
  const bool rescale = rescalesNormals();
  for (int k = 0; k < HxSrVisVertexData::kNumNormalArrays; ++k) {
    if (!data.normals[k])
      continue;
    HxGeVector3d* buffer = m_arrays.allocateNormals(HxSrVisVertexData::NormalsArrayType(k), count);
    for (std::uint32_t i = 0; i < count; ++i) {
      buffer[i] = m_matrix.transformVector(data.normals[k][i]);
      if (rescale)
        buffer[i] = buffer[i].normal(HxGeContext::gTol);
    }
    out.normals[k] = buffer;
  }
  return out;
}

// Takes the points as they came in, so extents are kept in the source system and not in that of
// the target.
void HxSrVisGeometryDrawCustomCS::growExtents(std::uint32_t count, const HxGePoint3d* points)
{
  if (!m_bAccumulateExtents)
    return;
  for (std::uint32_t i = 0; i < count; ++i)
    addExtents(points[i]);
}

void HxSrVisGeometryDrawCustomCS::polypoint(std::uint32_t count, const HxGePoint3d* points)
{
  if (!ready(count, points))
    return;
  // Extents get the unconverted points here, and only the target sees converted ones. The other
  // plain primitives follow the same pattern.
  growExtents(count, points);
  m_pTarget->polypoint(count, convert(count, points));
}

void HxSrVisGeometryDrawCustomCS::polypoint(std::uint32_t count, const HxGePoint3d* points,
                                            const HxSrVisVertexData& data)
{
  if (!ready(count, points))
    return;
  growExtents(count, points);
  const HxGePoint3d* converted = convert(count, points);
  m_pTarget->polypoint(count, converted, transformVertexData(count, data));
}

void HxSrVisGeometryDrawCustomCS::polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type)
{
  if (!ready(count, points))
    return;
  // The delegation comes before growExtents and before conversion because polypoint does both; any
  // later and the point would be converted twice.
  if (count == 1)
    return polypoint(1, points);
  growExtents(count, points);
  m_pTarget->polyline(count, convert(count, points), type);
}

void HxSrVisGeometryDrawCustomCS::polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type,
                                           const HxSrVisVertexData& data)
{
  if (!ready(count, points))
    return;
  if (count == 1)
    return polypoint(1, points, data);
  growExtents(count, points);
  const HxGePoint3d* converted = convert(count, points);
  m_pTarget->polyline(count, converted, type, transformVertexData(count, data));
}

void HxSrVisGeometryDrawCustomCS::triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type)
{
  if (!ready(count, points))
    return;
  // Two points become a line, and one point falls through polyline to polypoint. The points are
  // again handed on unconverted.
  if (count < 3)
    return polyline(count, points, kLineStrip);
  growExtents(count, points);
  m_pTarget->triangle(count, convert(count, points), type);
}

void HxSrVisGeometryDrawCustomCS::triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type,
                                           const HxSrVisVertexData& data)
{
  if (!ready(count, points))
    return;
  // The vertex data goes along with the points as given, so its normals are converted once as
  // well, by the method that finally draws.
  if (count < 3)
    return polyline(count, points, kLineStrip, data);
  growExtents(count, points);
  const HxGePoint3d* converted = convert(count, points);
  m_pTarget->triangle(count, converted, type, transformVertexData(count, data));
}

void HxSrVisGeometryDrawCustomCS::polygon(std::uint32_t count, const HxGePoint3d* points)
{
  if (!ready(count, points))
    return;
  growExtents(count, points);
  m_pTarget->polygon(count, convert(count, points));
}

void HxSrVisGeometryDrawCustomCS::polygon(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data)
{
  if (!ready(count, points))
    return;
  growExtents(count, points);
  const HxGePoint3d* converted = convert(count, points);
  m_pTarget->polygon(count, converted, transformVertexData(count, data));
}

double HxSrVisGeometryDrawCustomCS::convertedRadius(double radius, const HxGeVector3d& normal) const
{
  // Measured after the conversion along the x axis turned about the normal by the normal's
  // tilt from z. A non-uniform matrix makes that direction matter. When the normal is not
  // square to x the turned vector leaves the circle's plane, so only its part in the plane
  // is taken, or, with none left, the radius to the circle's first point.
  const HxGeVector3d axis = normal.normal(HxGeContext::gTol);
  // A zero normal gives no axis to turn about, so the radius is measured along x.
  if (axis.isZeroLength())
    return m_matrix.transformVector(HxGeVector3d(radius, 0, 0)).length();
  HxGeVector3d r(radius, 0, 0);
  // The angle between the normal and z, from 0 to pi. For a normal along z it is 0, so r stays on
  // x, and a matrix that doubles x doubles the radius.
  const double tilt = std::atan2(normal.crossProduct(HxGeVector3d::kZAxis).length(), normal.z);
  r.rotateBy(tilt, axis);
  // Subtracting the part along the axis leaves the part in the circle's plane. The length lost by
  // this is restored by the normalising in the return.
  HxGeVector3d inPlane = r - axis * r.dotProduct(axis);
  // Happens for a normal along x: r lies on the axis, turning leaves it there, and nothing remains
  // in the plane. circleTurn then carries x to -z, which is the direction of the first point
  // circlePoints would produce.
  if (inPlane.isZeroLength())
    inPlane = circleTurn(HxGePoint3d::kOrigin, normal).transformVector(HxGeVector3d::kXAxis);
  return m_matrix.transformVector(inPlane.normal(HxGeContext::gTol) * radius).length();
}

void HxSrVisGeometryDrawCustomCS::arc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                      std::uint32_t segments, const HxGeVector3d& startVector, double startAngle,
                                      double endAngle)
{
  if (segments == 0 || !m_pTarget)
    return;
  const auto points =
      arcPoints(transformPoint(center), convertedRadius(radius, normal), m_matrix.transformVector(normal), segments,
                m_matrix.transformVector(startVector), startAngle, endAngle);
  // The points are already in the destination system, so they go straight to the target; this
  // class's own polyline would convert them again.
  m_pTarget->polyline(segments + 1, points.data(), kLineStrip);
}

void HxSrVisGeometryDrawCustomCS::circle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                         std::uint32_t segments)
{
  if (segments == 0 || !m_pTarget)
    return;
  // Converting the centre, radius and normal and then building the points keeps the result a true
  // circle, even where the matrix scales its axes differently.
  const auto points =
      circlePoints(transformPoint(center), convertedRadius(radius, normal), m_matrix.transformVector(normal), segments);
  m_pTarget->polyline(segments + 1, points.data(), kLineStrip);
}

// Sampling happens in source coordinates, so the deviation is in source units: under a tenfold
// scale, 0.1 here can be 1 in the target. The unqualified polyline then grows the extents and
// converts.
void HxSrVisGeometryDrawCustomCS::curve2d(const HxGeCurve2d& curve)
{
  std::vector<HxGePoint3d> samples;
  sampleCurve(curve, m_deviation, m_elevation, samples);
  polyline(std::uint32_t(samples.size()), samples.empty() ? nullptr : samples.data(), kLineStrip);
}

void HxSrVisGeometryDrawCustomCS::curve3d(const HxGeCurve3d& curve)
{
  std::vector<HxGePoint3d> samples;
  sampleCurve(curve, m_deviation, samples);
  polyline(std::uint32_t(samples.size()), samples.empty() ? nullptr : samples.data(), kLineStrip);
}

void HxSrVisGeometryDrawCustomCS::text(const HxGePoint3d& position, const HxGeVector3d& direction,
                                       const HxGeVector3d& normal, const char* string, const HxSrVisFont* font)
{
  HxSrVisGeometryDrawWCS::text(position, direction, normal, string, font);
}

// Applies this matrix first and then lets the target apply its own in place, so stacked converters
// add up to the whole path.
void HxSrVisGeometryDrawCustomCS::getTransformedPoints(std::uint32_t count, const HxGePoint3d* in, HxGePoint3d* out)
{
  transformPoints(count, in, out);
  if (HxSrVisGeometryDrawWCS* target = targetWCS())
    target->getTransformedPoints(count, out, out);
}

// A vector goes down the same chain as the points but is not normalised here; its length picks up
// the scale of the matrices it passes.
void HxSrVisGeometryDrawCustomCS::getTransformedVector(HxGeVector3d& v)
{
  v = m_matrix.transformVector(v);
  if (HxSrVisGeometryDrawWCS* target = targetWCS())
    target->getTransformedVector(v);
}

void HxSrVisGeometryDrawCustomCS::pointsForExtents(std::uint32_t count, const HxGePoint3d* points)
{
  if (!points)
    return;
  // The first object in the chain that accumulates takes the points in its own source system and
  // ends the walk. The others convert them and pass them down.
  if (m_bAccumulateExtents) {
    growExtents(count, points);
    return;
  }
  if (HxSrVisGeometryDrawWCS* target = targetWCS())
    target->pointsForExtents(count, convert(count, points));
}

void HxSrVisGeometryDrawCustomCS::beginIndexedMode(std::uint32_t count, const HxGePoint3d* points,
                                                   const HxSrVisVertexData& data)
{
  m_arraysEntry.detach();
  resetIndexedState();
  // Runs on the caller's points, before they are converted, because each object on the chain does
  // its own conversion for extents.
  pointsForExtents(count, points);
  // Sized before its address is handed out below. The vector must not be resized while indexed
  // mode is on, as that could move the storage the base class was given.
  m_indexedPoints.assign(count, HxGePoint3d());
  // With null points the array keeps its default entries, and the transform is not called on a
  // null pointer.
  if (count && points)
    getTransformedPoints(count, points, m_indexedPoints.data());
  setIndexedPoints(count, m_indexedPoints.data());
  HxSrVisVertexData converted = data;
  converted.depths = nullptr;
  const bool rescale = rescalesNormals();
  for (int k = 0; k < HxSrVisVertexData::kNumNormalArrays; ++k) {
    m_indexedNormals[k].clear();
    if (!data.normals[k])
      continue;
    // Copies count normals into storage owned by this object, so converting them in place leaves
    // the caller's array alone.
    m_indexedNormals[k].assign(data.normals[k], data.normals[k] + count);
    for (auto& n : m_indexedNormals[k]) {
      // Passes through the targets' matrices too, matching the points, which were converted down
      // the whole chain. Normalising comes last, once the vector has its final direction.
      getTransformedVector(n);
      if (rescale)
        n = n.normal(HxGeContext::gTol);
    }
    converted.normals[k] = m_indexedNormals[k].data();
  }
  setIndexedVetrexData(converted);
  m_enabledArrays = static_cast<std::uint8_t>(data.enabledArrays());
  m_lastEntry.detach();
  m_bIndexedMode = true;
}

void HxSrVisGeometryDrawCustomCS::endIndexedMode()
{
  // The base class holds pointers into the vectors below, so it has to finish before they are
  // emptied.
  HxSrVisGeometryDrawWCS::endIndexedMode();
  m_indexedPoints.clear();
  for (auto& normals : m_indexedNormals)
    normals.clear();
}
