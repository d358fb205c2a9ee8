// HxSkGsView: camera, viewport, matrices and extents.
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewScene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace lumiste;

namespace {

// Entities a thread takes at a time, and below how many entities a second thread would cost
// more than it saves.
constexpr std::size_t kEntitiesPerTake = 64;
constexpr std::size_t kEntitiesPerThread = 1024;

// The box of the points of every geometry the view shows (those the view's cutting planes keep),
// each point mapped by `map`. The entities are walked, and their points boxed, on as many
// threads as there are cores: a box of boxes is the box of their points whatever the order,
// so the answer is the one a single walk gives.
template <class Map>
HxGeExtents3d shownPointsBox(const SceneStore& store, const ViewRecord& view, const Map& map)
{
  const CutTest cut(view);
  const std::vector<ShownEntity> entities = shownEntities(store, view, kNullHandle, cut);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto threads = unsigned(std::clamp<std::size_t>(entities.size() / kEntitiesPerThread, 1, cores));
  std::vector<HxGeExtents3d> boxes(threads);
  std::atomic<std::size_t> next{0};
  auto work = [&](HxGeExtents3d& box) {
    ShownPath path;
    const ShownPathVisitor addPoints = [&](const ShownPath&, const GeometryRecord& g, const CutTest* c) {
      for (const Vec3& p : g.points)
        if (!c || c->keeps(p))
          box.addPoint(map(p));
    };
    for (std::size_t first = next.fetch_add(kEntitiesPerTake); first < entities.size();
         first = next.fetch_add(kEntitiesPerTake))
      for (std::size_t i = first; i < std::min(first + kEntitiesPerTake, entities.size()); ++i)
        forEachGeometryOfShownEntity(store, entities[i], path, addPoints);
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t)
    helpers.emplace_back(work, std::ref(boxes[t]));
  work(boxes[0]);
  for (std::thread& helper : helpers)
    helper.join();
  // Merged side by side: a box that saw no finite point in some direction adds nothing there.
  HxGePoint3d low = boxes[0].minPoint(), high = boxes[0].maxPoint();
  for (const HxGeExtents3d& box : boxes) {
    low = {std::min(low.x, box.minPoint().x), std::min(low.y, box.minPoint().y), std::min(low.z, box.minPoint().z)};
    high = {std::max(high.x, box.maxPoint().x), std::max(high.y, box.maxPoint().y), std::max(high.z, box.maxPoint().z)};
  }
  HxGeExtents3d result;
  result.set(low, high);
  return result;
}

} // namespace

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

void HxSkGsView::setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
                         double fieldWidth, double fieldHeight, Projection projection)
{
  assertWriteEnabled();
  const HxGeVector3d direction = position - target;
  if (direction.isZeroLength() || upVector.crossProduct(direction).isZeroLength() || !(fieldWidth > 0.0) ||
      !(fieldHeight > 0.0) || !std::isfinite(fieldWidth) || !std::isfinite(fieldHeight))
    fail(eHxSkInvalidInput);
  ViewRecord& r = record();
  r.position = toVec3(position);
  r.target = toVec3(target);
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

void HxSkGsView::setLensLength(double length)
{
  assertWriteEnabled();
  if (!std::isfinite(length) || length < 0.0)
    fail(eHxSkInvalidInput);
  record().lensLength = length;
}

namespace {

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

void HxSkGsView::dolly(const HxGeVector3d& eyeVector)
{
  assertWriteEnabled();
  const HxGeVector3d world = eyeToWorldMatrix().transformVector(eyeVector);
  ViewRecord& r = record();
  r.position = toVec3(toGe(r.position) + world);
  r.target = toVec3(toGe(r.target) + world);
  updateCameraFollowers();
}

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

void HxSkGsView::effectiveField(double& width, double& height) const
{
  const ViewRecord& r = record();
  width = r.fieldWidth;
  height = r.fieldHeight;
  const double pixelsWide = std::fabs(double(r.rect[1] - r.rect[0]));
  const double pixelsHigh = std::fabs(double(r.rect[3] - r.rect[2]));
  if (pixelsWide <= 0.0 || pixelsHigh <= 0.0)
    return;
  const double aspect = pixelsWide / pixelsHigh;
  if (width / height > aspect)
    height = width / aspect;
  else
    width = height * aspect;
}

void HxSkGsView::getViewportCorners(HxGePoint2d& lowerLeft, HxGePoint2d& upperRight) const
{
  double w = 0.0, h = 0.0;
  effectiveField(w, h);
  lowerLeft = HxGePoint2d(-w / 2.0, -h / 2.0);
  upperRight = HxGePoint2d(w / 2.0, h / 2.0);
}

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
  return screenMatrix() * projectionMatrix() * worldToEyeMatrix();
}

HxGePoint3d HxSkGsView::deviceToWorld(double x, double y) const
{
  HxGePoint3d p(x, y, isPerspective() ? projectionMatrix()(2, 3) : 0.0);
  p.transformBy((screenMatrix() * projectionMatrix()).inverse());
  p.z = 0.0;
  return p.transformBy(eyeToWorldMatrix());
}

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

bool HxSkGsView::getViewExtents(HxGeBoundBlock3d& extents) const
{
  const HxGeMatrix3d toEye = worldToEyeMatrix();
  const HxGeExtents3d box =
      shownPointsBox(data().store, record(), [&](const Vec3& p) { return toEye.transformPoint(toGe(p)); });
  if (!box.isValidExtents())
    return false;
  extents.set(box.minPoint(), box.maxPoint());
  return true;
}

HxGeExtents3d HxSkGsView::getWorldExtents() const
{
  return shownPointsBox(data().store, record(), [](const Vec3& p) { return toGe(p); });
}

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

std::array<Vec3, 3> planeRecord(const HxGePlane& plane)
{
  return {toVec3(plane.pointOnPlane()), toVec3(plane.uAxis()), toVec3(plane.vAxis())};
}

} // namespace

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
