/*
 * Turns a view's camera and viewport into matrices, pixel rectangles and line widths, and runs the
 * drawing of its root drawables. World points go through the viewing matrix into eye space and
 * from there through the eye-to-screen matrix to device units. The screen rectangle is derived
 * from the device's output on demand, so a resized device takes effect without notifying the view.
 * An update borrows vectorizers, shares the drawables among them and gives them back.
 */
#include "gs/HxGsViewImpl.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsBaseVectorizer.h"
#include "kit/HxError.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

// Points from the target back to the camera. When the two coincide there is no direction, and the
// Z axis stands in.
HxGeVector3d HxGsViewImpl::viewDir() const
{
  const HxGeVector3d direction = (position() - target()).normal();
  return direction.isZeroLength() ? HxGeVector3d::kZAxis : direction;
}

HxGsViewImpl::~HxGsViewImpl() = default;

// The rows are the eye's axes in world coordinates, and the last column moves the target to the
// origin. The up vector must not be parallel to the view direction, or the cross product leaves no
// X axis.
HxGeMatrix3d HxGsViewImpl::viewingMatrix() const
{
  const HxGeVector3d direction = viewDir();
  const HxGeVector3d xAxis = upVector().crossProduct(direction).normal();
  const HxGeVector3d rows[3] = {xAxis, direction.crossProduct(xAxis), direction};
  const HxGeVector3d toTarget = target() - HxGePoint3d::kOrigin;
  HxGeMatrix3d m;
  for (int r = 0; r < 3; ++r) {
    m(r, 0) = rows[r].x, m(r, 1) = rows[r].y, m(r, 2) = rows[r].z;
    m(r, 3) = -rows[r].dotProduct(toTarget);
  }
  return m;
}

// One scale serves both axes, so shapes keep their proportions and the whole field fits. A field
// of 200 by 100 on 1000 by 1000 pixels gives min(5, 10) = 5. The target lands at the middle of the
// rectangle.
HxGeMatrix3d HxGsViewImpl::eyeToScreenMatrix() const
{
  const HxGsDCRect rect = screenRect();
  const double width = double(rect.m_max.x - rect.m_min.x), height = double(rect.m_max.y - rect.m_min.y);
  const double scale =
      std::min(fieldWidth() > 0 ? width / fieldWidth() : 1.0, fieldHeight() > 0 ? height / fieldHeight() : 1.0);
  HxGeMatrix3d m;
  m(0, 0) = scale, m(1, 1) = scale;
  m(0, 3) = (rect.m_min.x + rect.m_max.x) / 2.0;
  m(1, 3) = (rect.m_min.y + rect.m_max.y) / 2.0;
  return m;
}

void HxGsViewImpl::setFrontClip(double distance)
{
  // Infinity and NaN are refused before the assignment, so the earlier distance survives a failed
  // call.
  if (!std::isfinite(distance))
    throw HxError(kInvalidInput);
  m_frontClip = distance;
}

void HxGsViewImpl::setBackClip(double distance)
{
  if (!std::isfinite(distance))
    throw HxError(kInvalidInput);
  m_backClip = distance;
}

void HxGsViewImpl::setViewport(double minX, double minY, double maxX, double maxY)
{
  m_viewport[0] = minX, m_viewport[1] = minY, m_viewport[2] = maxX, m_viewport[3] = maxY;
}

void HxGsViewImpl::getViewport(double& minX, double& minY, double& maxX, double& maxY) const
{
  minX = m_viewport[0], minY = m_viewport[1], maxX = m_viewport[2], maxY = m_viewport[3];
}

// For output (0,600)-(800,0) and viewport 0, 0, 0.5, 0.5 the result is (0,300)-(400,600): minimum
// and maximum are in order even where the device's own are not. Without a device the rectangle is
// empty.
HxGsDCRect HxGsViewImpl::screenRect() const
{
  const HxGsDCRect device = m_pDevice ? m_pDevice->outputRect() : HxGsDCRect();
  const double width = double(device.m_max.x - device.m_min.x);
  const double height = double(device.m_max.y - device.m_min.y);
  const std::int64_t x0 = device.m_min.x + std::int64_t(std::llround(width * m_viewport[0]));
  const std::int64_t y0 = device.m_min.y + std::int64_t(std::llround(height * m_viewport[1]));
  const std::int64_t x1 = device.m_min.x + std::int64_t(std::llround(width * m_viewport[2]));
  const std::int64_t y1 = device.m_min.y + std::int64_t(std::llround(height * m_viewport[3]));
  // Corners given the wrong way round still describe the same rectangle.
  HxGsDCRect rect;
  rect.m_min = {std::min(x0, x1), std::min(y0, y1)};
  rect.m_max = {std::max(x0, x1), std::max(y0, y1)};
  return rect;
}

void HxGsViewImpl::setViewportClipRegion(const std::vector<int>& counts, const std::vector<HxGsDCPoint>& points)
{
  m_clipCounts = counts;
  m_clipPoints = points;
}

// Touching an edge of the unit square is not enough, and a viewport of zero or reversed extent
// gives false.
bool HxGsViewImpl::isViewportOnScreen() const
{
  return m_viewport[2] > 0.0 && m_viewport[0] < 1.0 && m_viewport[3] > 0.0 && m_viewport[1] < 1.0 &&
         m_viewport[2] > m_viewport[0] && m_viewport[3] > m_viewport[1];
}

// Half a pixel expressed in drawing units, the same at any point. A field of 200 by 100 on 1000 by
// 1000 pixels gives 0.5 * max(0.2, 0.1) = 0.1.
double HxGsViewImpl::getDeviation(HxGiDeviationType, const HxGePoint3d&, bool) const
{
  const HxGsDCRect rect = screenRect();
  const double width = double(rect.m_max.x - rect.m_min.x), height = double(rect.m_max.y - rect.m_min.y);
  // Under one pixel there is no useful limit, and the huge value also avoids dividing by zero.
  if (width < 1.0 || height < 1.0)
    return 1e100;
  // The field fills the viewport along the axis it is tightest in.
  return 0.5 * std::max(std::fabs(fieldWidth()) / width, std::fabs(fieldHeight()) / height);
}

// Moves the point one unit along the eye's X and Y axes, brought back into world space, and
// measures how far its image travels on the device.
HxGePoint2d HxGsViewImpl::getNumPixelsInUnitSquare(const HxGePoint3d& point) const
{
  const HxGeMatrix3d toDevice = eyeToScreenMatrix() * viewingMatrix();
  const HxGeMatrix3d toWorld = viewingMatrix().inverse();
  const HxGePoint3d at = toDevice.transformPoint(point);
  const auto pixelsAlong = [&](const HxGeVector3d& eyeAxis) {
    const HxGePoint3d moved = toDevice.transformPoint(point + toWorld.transformVector(eyeAxis));
    return std::hypot(moved.x - at.x, moved.y - at.y);
  };
  return HxGePoint2d(pixelsAlong(HxGeVector3d::kXAxis), pixelsAlong(HxGeVector3d::kYAxis));
}

void HxGsViewImpl::update()
{
  if (!m_visible)
    return;
  std::vector<HxGsBaseVectorizer*> vectorizers;
  // A null vectorizer is skipped, so count may be smaller than numVectorizers; at zero the drawing
  // loop does not run and nothing is divided by it.
  for (int i = 0; i < numVectorizers(); ++i)
    if (HxGsBaseVectorizer* pVectorizer = getVectorizer(i))
      vectorizers.push_back(pVectorizer);
  // Every vectorizer taken is given back, also when one of them throws.
  struct Release
  {
    HxGsViewImpl& view;
    std::vector<HxGsBaseVectorizer*>& vectorizers;
    ~Release()
    {
      for (HxGsBaseVectorizer* pVectorizer : vectorizers)
        view.releaseVectorizer(pVectorizer);
    }
  } release{*this, vectorizers};
  // A copy: a drawable may add to the view or take from it while it draws.
  const std::vector<const HxGiDrawable*> all = drawables();
  const size_t count = vectorizers.size();
  for (size_t k = 0; k < count; ++k) {
    HxGsBaseVectorizer* pVectorizer = vectorizers[k];
    pVectorizer->setDrawContext(m_pDevice ? m_pDevice->userGiContext() : nullptr);
    pVectorizer->beginViewVectorization();
    // Consecutive slices meet without gaps or overlap, so a drawable is drawn once and in order.
    // Ten drawables over three vectorizers split as 0-3, 3-6 and 6-10, end excluded.
    for (size_t i = all.size() * k / count; i < all.size() * (k + 1) / count; ++i)
      pVectorizer->draw(all[i]);
    pVectorizer->endViewVectorization();
  }
}

// Takes over the camera and display settings, but assigns neither the device, the visible flag nor
// the drawables. A new setting that should follow a copied view has to be added here.
void HxGsViewImpl::copyViewOf(const HxGsViewImpl& other)
{
  setView(other.position(), other.target(), other.upVector(), other.fieldWidth(), other.fieldHeight(),
          other.projection());
  m_mode = other.m_mode;
  m_plotTransparency = other.m_plotTransparency;
  std::copy(std::begin(other.m_viewport), std::end(other.m_viewport), std::begin(m_viewport));
  m_clipCounts = other.m_clipCounts;
  m_clipPoints = other.m_clipPoints;
  m_borderVisible = other.m_borderVisible;
  m_lineweightToDcScale = other.m_lineweightToDcScale;
  m_lineweightEnum = other.m_lineweightEnum;
  m_frontClipped = other.m_frontClipped;
  m_backClipped = other.m_backClipped;
  m_frontClip = other.m_frontClip;
  m_backClip = other.m_backClip;
}

void HxGsViewImpl::setLineweightToDcScale(double scale)
{
  // NaN, infinity and values not above zero become 0, which makes lineweightToPixels return 0 when
  // no table is set.
  m_lineweightToDcScale = std::isfinite(scale) && scale > 0.0 ? scale : 0.0;
}

// Gives the position of the largest standard weight not above the given one, ignoring sign: 27
// falls back to 25 at index 7, and anything from 211 up gives 23.
int HxGsViewImpl::lineweightIndex(double lineweight)
{
  static const double kStandard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                     53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  const double weight = std::fabs(lineweight);
  // NaN compares false with every entry, so the search would otherwise end at the heaviest weight.
  if (std::isnan(weight))
    return 0;
  const auto above = std::upper_bound(std::begin(kStandard), std::end(kStandard), weight);
  return above == std::begin(kStandard) ? 0 : int(above - std::begin(kStandard)) - 1;
}

double HxGsViewImpl::lineweightToPixels(double lineweight) const
{
  // A table of pixel widths takes precedence over the scale. If it is shorter than the standard
  // list, heavier weights use its last entry: with 10 entries, index 23 reads entry 9.
  if (!m_lineweightEnum.empty()) {
    const std::size_t index = std::size_t(lineweightIndex(lineweight));
    return m_lineweightEnum[std::min(index, m_lineweightEnum.size() - 1)];
  }
  return std::fabs(lineweight) * m_lineweightToDcScale;
}
