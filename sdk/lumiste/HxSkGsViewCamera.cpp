// HxSkGsView: camera, viewport, matrices and extents.
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewExtents.h"
#include "lumiste/detail/ViewScene.h"

#include <algorithm>
#include <cmath>

using namespace lumiste;

HxGePoint3d HxSkGsView::position() const
{
  return toGe(record().position);
}
HxGePoint3d HxSkGsView::target() const
{
  return toGe(record().target);
}
HxGeVector3d HxSkGsView::upVector() const
{
  return toGeVector(record().up);
}
double HxSkGsView::fieldWidth() const
{
  return record().fieldWidth;
}
double HxSkGsView::fieldHeight() const
{
  return record().fieldHeight;
}

// The camera is checked as a whole before anything is stored, so rejected input leaves the old
// view intact.
void HxSkGsView::setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
                         double fieldWidth, double fieldHeight, Projection projection)
{
  assertWriteEnabled();
  const HxGeVector3d direction = position - target;
  // The eye axes come from cross products of the up vector and the viewing direction, so neither
  // may vanish and they may not be parallel. Writing the size tests as !(x > 0.0) also turns away
  // NaN.
  if (direction.isZeroLength() || upVector.crossProduct(direction).isZeroLength() || !(fieldWidth > 0.0) ||
      !(fieldHeight > 0.0) || !std::isfinite(fieldWidth) || !std::isfinite(fieldHeight))
    fail(eHxSkInvalidInput);
  ViewRecord& r = record();
  r.position = toVec3(position);
  r.target = toVec3(target);
  // Up is stored at unit length but not squared to the viewing direction; eyeToWorldMatrix does
  // that when it builds the axes.
  r.up = toVec3(upVector.normal());
  r.fieldWidth = fieldWidth;
  r.fieldHeight = fieldHeight;
  setProjection(projection);
  updateCameraFollowers();
}

double HxSkGsView::getLensLength() const
{
  return record().lensLength;
}

// Zero is accepted; negative, infinite and NaN lengths are not. Only the lens length changes here,
// not the field size.
void HxSkGsView::setLensLength(double length)
{
  assertWriteEnabled();
  if (!std::isfinite(length) || length < 0.0)
    fail(eHxSkInvalidInput);
  record().lensLength = length;
}

namespace {

// Shared by the front and back clips. The distance must be finite even when the clip is being
// switched off, and it may be negative.
void setClip(ClipSetting& clip, bool on, double distance)
{
  if (!std::isfinite(distance))
    fail(eHxSkInvalidInput);
  clip = ClipSetting{on, distance};
}

} // namespace

void HxSkGsView::getFrontClip(bool& on, double& distance) const
{
  on = record().frontClip.on;
  distance = record().frontClip.distance;
}

void HxSkGsView::setFrontClip(bool on, double distance)
{
  assertWriteEnabled();
  setClip(record().frontClip, on, distance);
}

void HxSkGsView::getBackClip(bool& on, double& distance) const
{
  on = record().backClip.on;
  distance = record().backClip.distance;
}

void HxSkGsView::setBackClip(bool on, double distance)
{
  assertWriteEnabled();
  setClip(record().backClip, on, distance);
}

bool HxSkGsView::getNeedSaveInFile() const
{
  return record().needSaveInFile;
}

void HxSkGsView::setNeedSaveInFile(bool save)
{
  assertWriteEnabled();
  record().needSaveInFile = save;
}

HxSkGsView::LineweightMode HxSkGsView::getLineweightMode() const
{
  return LineweightMode(record().lineweightMode);
}

void HxSkGsView::setLineweightMode(int mode)
{
  assertWriteEnabled();
  // The range is tested on the int, before narrowing to eight bits; otherwise 256 would wrap to 0
  // and pass as a mode.
  if (mode < kDeviceFixed || mode > kIndexed)
    fail(eHxSkInvalidInput);
  record().lineweightMode = std::uint8_t(mode);
}

double HxSkGsView::getLineweightScale() const
{
  return record().lineweightScale;
}

void HxSkGsView::setLineweightScale(double scale)
{
  assertWriteEnabled();
  if (!std::isfinite(scale))
    fail(eHxSkInvalidInput);
  record().lineweightScale = scale;
}

// Shifts position and target by the same world vector, so the viewing direction and the camera
// distance stay as they were. The vector is given along the eye axes.
void HxSkGsView::dolly(const HxGeVector3d& eyeVector)
{
  assertWriteEnabled();
  const HxGeVector3d world = eyeToWorldMatrix().transformVector(eyeVector);
  ViewRecord& r = record();
  r.position = toVec3(toGe(r.position) + world);
  r.target = toVec3(toGe(r.target) + world);
  updateCameraFollowers();
}

// Divides the field and leaves the camera in place: a factor of 2 turns a 100 by 50 field into 50
// by 25, so things look twice as large.
void HxSkGsView::zoom(double factor)
{
  assertWriteEnabled();
  if (!(factor > 0.0) || !std::isfinite(factor))
    fail(eHxSkInvalidInput);
  record().fieldWidth /= factor;
  record().fieldHeight /= factor;
  updateCameraFollowers();
}

HxSkDCRect HxSkGsView::getDeviceRect() const
{
  const std::int64_t* r = record().rect;
  return HxSkDCRect(r[0], r[1], r[2], r[3]);
}

// The slots run xMin, xMax, yMax, yMin, with the y pair in descending order. screenMatrix relies
// on this order to send the top of the field to slot 2.
void HxSkGsView::setDeviceRect(const HxSkDCRect& rect)
{
  assertWriteEnabled();
  std::int64_t* r = record().rect;
  r[0] = rect.m_xMin;
  r[1] = rect.m_xMax;
  r[2] = rect.m_yMax;
  r[3] = rect.m_yMin;
  updateCameraFollowers();
}

// Widens the stored field in one direction until it has the proportions of the device rectangle,
// so the whole stored field stays visible and undistorted. On an 800 by 400 rectangle, a 100 by
// 100 field becomes 200 by 100, and a 100 by 20 field becomes 100 by 50.
void HxSkGsView::effectiveField(double& width, double& height) const
{
  const ViewRecord& r = record();
  width = r.fieldWidth;
  height = r.fieldHeight;
  const double pixelsWide = std::fabs(double(r.rect[1] - r.rect[0]));
  const double pixelsHigh = std::fabs(double(r.rect[3] - r.rect[2]));
  // Without a rectangle of some area there is no aspect to fit, so the stored field is returned as
  // it is.
  if (pixelsWide <= 0.0 || pixelsHigh <= 0.0)
    return;
  const double aspect = pixelsWide / pixelsHigh;
  if (width / height > aspect)
    height = width / aspect;
  else
    width = height * aspect;
}

// The corners are in eye coordinates, centred on the target, and use the fitted field rather than
// the stored one.
void HxSkGsView::getViewportCorners(HxGePoint2d& lowerLeft, HxGePoint2d& upperRight) const
{
  double w = 0.0, h = 0.0;
  effectiveField(w, h);
  lowerLeft = HxGePoint2d(-w / 2.0, -h / 2.0);
  upperRight = HxGePoint2d(w / 2.0, h / 2.0);
}

// The eye system has its origin at the target, not at the camera, with z pointing towards the
// camera. Taking x from up and z, then y from z and x, gives perpendicular unit axes even when the
// stored up vector leans.
HxGeMatrix3d HxSkGsView::eyeToWorldMatrix() const
{
  const ViewRecord& r = record();
  const HxGeVector3d z = (toGe(r.position) - toGe(r.target)).normal();
  const HxGeVector3d x = toGeVector(r.up).crossProduct(z).normal();
  const HxGeVector3d y = z.crossProduct(x);
  HxGeMatrix3d m;
  return m.setCoordSystem(toGe(r.target), x, y, z);
}

HxGeMatrix3d HxSkGsView::worldToEyeMatrix() const
{
  return eyeToWorldMatrix().inverse();
}

// Scales the fitted field to the range -1 to 1. With a camera distance of 10, a point at eye z = 5
// gets the divisor 1 - 5/10 = 0.5 in perspective and shows twice as large; points at the target's
// depth keep their size in both projections.
HxGeMatrix3d HxSkGsView::projectionMatrix() const
{
  double w = 0.0, h = 0.0;
  effectiveField(w, h);
  const ViewRecord& r = record();
  const double distance = (toGe(r.position) - toGe(r.target)).length();
  HxGeMatrix3d m;
  m(0, 0) = 2.0 / w;
  m(1, 1) = 2.0 / h;
  m(2, 2) = 1.0 / distance;
  // In perspective a point nearer the camera by z shows larger by distance / (distance - z).
  if (isPerspective())
    m(3, 2) = -1.0 / distance;
  return m;
}

// Maps -1 to 1 onto the rectangle: for x from 0 to 800, both scale and shift are 400, so -1 lands
// on 0 and 1 on 800.
HxGeMatrix3d HxSkGsView::screenMatrix() const
{
  const std::int64_t* r = record().rect;
  HxGeMatrix3d m;
  m(0, 0) = double(r[1] - r[0]) / 2.0;
  m(0, 3) = double(r[0] + r[1]) / 2.0;
  m(1, 1) = double(r[2] - r[3]) / 2.0;
  m(1, 3) = double(r[2] + r[3]) / 2.0;
  return m;
}

HxGeMatrix3d HxSkGsView::worldToDeviceMatrix() const
{
  // The factors apply from right to left: world to eye, eye to the unit range, then to pixels.
  return screenMatrix() * projectionMatrix() * worldToEyeMatrix();
}

// A device point stands for a whole line of sight; the answer is where it meets the plane through
// the target that faces the camera.
HxGePoint3d HxSkGsView::deviceToWorld(double x, double y) const
{
  HxGePoint3d p(x, y, isPerspective() ? projectionMatrix()(2, 3) : 0.0);
  p.transformBy((screenMatrix() * projectionMatrix()).inverse());
  // Keeps the eye point exactly on that plane, clear of rounding from the inverse, before it goes
  // to world coordinates.
  p.z = 0.0;
  return p.transformBy(eyeToWorldMatrix());
}

// Steps one world unit from the point along the eye's x and y axes and measures each step in
// pixels. A parallel view 100 units wide on 800 pixels gives 8; in perspective the result depends
// on the point's depth.
HxGePoint2d HxSkGsView::getNumPixelsInUnitSquare(const HxGePoint3d& point) const
{
  const HxGeMatrix3d toDevice = worldToDeviceMatrix();
  const HxGeMatrix3d toWorld = eyeToWorldMatrix();
  const HxGePoint3d at = toDevice.transformPoint(point);
  const auto pixelsAlong = [&](const HxGeVector3d& eyeAxis) {
    const HxGePoint3d moved = toDevice.transformPoint(point + toWorld.transformVector(eyeAxis).normal());
    return std::hypot(moved.x - at.x, moved.y - at.y);
  };
  return HxGePoint2d(pixelsAlong(HxGeVector3d(1.0, 0.0, 0.0)), pixelsAlong(HxGeVector3d(0.0, 1.0, 0.0)));
}

// When nothing gives a valid box, the result is false and the caller's extents are left untouched.
bool HxSkGsView::getViewExtents(HxGeBoundBlock3d& extents) const
{
  const HxGeMatrix3d toEye = worldToEyeMatrix();
  const HxGeExtents3d box = shownExtents(data().store, record(), toEye);
  if (!box.isValidExtents())
    return false;
  extents.set(box.minPoint(), box.maxPoint());
  return true;
}

HxGeExtents3d HxSkGsView::getWorldExtents() const
{
  return shownExtents(data().store, record(), HxGeMatrix3d());
}

bool HxSkGsView::getWorldAndViewExtents(HxGeExtents3d& world, HxGeBoundBlock3d& eye) const
{
  // The boxes come back in the order of the matrices: world first, then eye. The world box is
  // assigned even when the method goes on to return false.
  const std::vector<HxGeExtents3d> boxes = shownExtents(data().store, record(), {HxGeMatrix3d(), worldToEyeMatrix()});
  world = boxes[0];
  if (!boxes[1].isValidExtents())
    return false;
  eye.set(boxes[1].minPoint(), boxes[1].maxPoint());
  return true;
}

// The rate doubles as the flag: above zero means in progress, and endFixedFrameRate clears it to
// zero.
bool HxSkGsView::isFixedFrameRateInProgress() const
{
  return record().fixedFrameRate > 0.0;
}

void HxSkGsView::beginFixedFrameRate(double framesPerSecond)
{
  assertWriteEnabled();
  if (!(framesPerSecond > 0.0))
    fail(eHxSkInvalidInput);
  record().fixedFrameRate = framesPerSecond;
}

void HxSkGsView::endFixedFrameRate()
{
  assertWriteEnabled();
  record().fixedFrameRate = 0.0;
}

namespace {

// A plane is kept as a point and its u and v axes, from which getCuttingPlane rebuilds it.
std::array<Vec3, 3> planeRecord(const HxGePlane& plane)
{
  return {toVec3(plane.pointOnPlane()), toVec3(plane.uAxis()), toVec3(plane.vAxis())};
}

} // namespace

// An invalid plane is answered with false instead of an error, and nothing is added.
bool HxSkGsView::addCuttingPlane(const HxGePlane& plane)
{
  assertWriteEnabled();
  if (!plane.isValid())
    return false;
  record().cuttingPlanes.push_back(planeRecord(plane));
  return true;
}

bool HxSkGsView::getCuttingPlane(unsigned index, HxGePlane& plane) const
{
  const auto& planes = record().cuttingPlanes;
  if (index >= planes.size())
    return false;
  const std::array<Vec3, 3>& p = planes[index];
  plane = HxGePlane(toGe(p[0]), toGeVector(p[1]), toGeVector(p[2]));
  return true;
}

bool HxSkGsView::setCuttingPlane(unsigned index, const HxGePlane& plane)
{
  assertWriteEnabled();
  auto& planes = record().cuttingPlanes;
  if (index >= planes.size() || !plane.isValid())
    return false;
  planes[index] = planeRecord(plane);
  return true;
}

// Later planes move down by one, so indexes a caller holds beyond the removed one no longer fit.
bool HxSkGsView::removeCuttingPlane(unsigned index)
{
  assertWriteEnabled();
  auto& planes = record().cuttingPlanes;
  if (index >= planes.size())
    return false;
  planes.erase(planes.begin() + index);
  return true;
}

unsigned HxSkGsView::numCuttingPlanes() const
{
  return unsigned(record().cuttingPlanes.size());
}
