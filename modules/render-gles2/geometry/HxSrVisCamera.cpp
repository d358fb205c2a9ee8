// Camera: viewport rectangle, matrices, links and modification state.
#include "geometry/HxSrVisCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ge/HxGeContext.h"
#include "geometry/HxSrVisMatrixMath.h"

using namespace HxSrVisMatrixMath;

namespace {

constexpr double kDepthLimit = 1e20;

bool isValid(const HxGeExtents3d& box) { return box.isValidExtents(); }

// Nearest signed 64-bit integer, halves away from zero, saturating.
std::int64_t roundSaturated(double v)
{
  // 2^63 is the first double beyond the signed range, so it has to be caught before the cast;
  // -2^63 still fits, hence the strict comparison below. Inside the range 2.5 gives 3 and -2.5
  // gives -3.
  constexpr double kTwo63 = 9223372036854775808.0;
  if (v >= 0)
    return v + 0.5 >= kTwo63 ? std::numeric_limits<std::int64_t>::max() : std::int64_t(v + 0.5);
  return v - 0.5 < -kTwo63 ? std::numeric_limits<std::int64_t>::min() : std::int64_t(v - 0.5);
}

} // namespace

HxSrVisOrthoBasis& HxSrVisOrthoBasis::makeBasis(const HxGeVector3d& direction, const HxGeVector3d& up)
{
  zAxis = unitOr(direction, HxGeVector3d::kZAxis);
  yAxis = unitOr(up, HxGeVector3d::kYAxis);
  // Only the x axis is derived: up (0,1,0) and direction (0,0,1) give (1,0,0). The y axis is not
  // squared up against z, so up should already be perpendicular to the direction.
  xAxis = unitOr(yAxis.crossProduct(zAxis), HxGeVector3d::kXAxis);
  return *this;
}

void computeViewportRect(HxGsDCRectDouble& out, const HxGsDCRect& surface, const HxGsDCRectDouble& normalized,
                         const HxGeMatrix3d& placement, bool usePlacement, std::int64_t* pWidth,
                         std::int64_t* pHeight, bool* pXReversed, bool* pYUpward)
{
  const std::int64_t w = std::llabs(surface.m_max.x - surface.m_min.x);
  const std::int64_t h = std::llabs(surface.m_max.y - surface.m_min.y);
  const bool xReversed = surface.m_max.x < surface.m_min.x;
  const bool yUpward = surface.m_max.y > surface.m_min.y;
  // The placement sends both corners straight to the parent's screen, so the surface's reversals
  // are not applied on this path.
  if (usePlacement) {
    const HxGePoint3d a = placement.transformPoint(HxGePoint3d(normalized.minX, normalized.minY, 0));
    const HxGePoint3d b = placement.transformPoint(HxGePoint3d(normalized.maxX, normalized.maxY, 0));
    out = {a.x, a.y, b.x, b.y};
  } else {
    // Fractions are scaled by the surface's size and measured from zero. A reversed axis shows as
    // swapped ends: 0 to 0.25 of a reversed width of 800 comes out as minX 200, maxX 0, and
    // callers read the mirroring from that order.
    out = {normalized.minX * double(w), normalized.minY * double(h), normalized.maxX * double(w),
           normalized.maxY * double(h)};
    if (xReversed)
      std::swap(out.minX, out.maxX);
    if (yUpward)
      std::swap(out.minY, out.maxY);
  }
  if (pWidth)
    *pWidth = w;
  if (pHeight)
    *pHeight = h;
  if (pXReversed)
    *pXReversed = xReversed;
  if (pYUpward)
    *pYUpward = yUpward;
}

HxSrVisCamera::HxSrVisCamera()
{
  m_params.axes[0] = HxGeVector3d::kXAxis;
  m_params.axes[1] = HxGeVector3d::kYAxis;
  m_params.axes[2] = HxGeVector3d::kZAxis;
  m_params.origin = HxGePoint3d::kOrigin;
  fieldWidth() = 1.0;
  fieldHeight() = 1.0;
  lensLength() = 51.0;
  target() = HxGePoint3d(0, 0, 1);
}

// Links are raw pointers in both directions. The dying camera leaves its owners' sets and clears
// the back pointers of the cameras linked to it, which live on without an owner.
HxSrVisCamera::~HxSrVisCamera()
{
  if (m_pParent)
    m_pParent->removeChildCamera(this);
  if (m_pOverlayOwner)
    m_pOverlayOwner->removeOverlayCamera(this);
  if (m_pSiblingOwner)
    m_pSiblingOwner->removeSiblingCamera(this);
  for (HxSrVisCamera* child : m_children)
    child->m_pParent = nullptr;
  for (HxSrVisCamera* overlay : m_overlays)
    overlay->m_pOverlayOwner = nullptr;
  for (HxSrVisCamera* sibling : m_siblings)
    sibling->m_pSiblingOwner = nullptr;
}

double HxSrVisCamera::computeAspectRatio(const HxGsDCRectDouble& r)
{
  // Each side counts as at least half a unit, so a collapsed rectangle still gives a finite,
  // non-zero ratio: 800 by 0 yields 1600.
  return std::max(std::fabs(r.maxX - r.minX), 0.5) / std::max(std::fabs(r.maxY - r.minY), 0.5);
}

double HxSrVisCamera::computeFocalLength(double lensLength, double fieldWidth, double fieldHeight)
{
  // A lens length of 42 puts the eye one field diagonal away: a field of 3 by 4 gives 5.
  return lensLength / 42.0 * std::sqrt(fieldWidth * fieldWidth + fieldHeight * fieldHeight);
}

double HxSrVisCamera::computeFieldWidth(double aspect) const
{
  // With computeFieldHeight this widens the field to the viewport's aspect without cutting any of
  // it. A field of 2 by 1 becomes 3 by 1 at aspect 3, and 2 by 2 at aspect 1.
  return std::max(m_params.values[1] * aspect, m_params.values[0]);
}

double HxSrVisCamera::computeFieldHeight(double aspect) const
{
  const double fw = m_params.values[0], fh = m_params.values[1];
  return fw > fh * aspect ? fw / aspect : fh;
}

void HxSrVisCamera::computeSceneDepth(const HxGeMatrix3d& cs, const HxGeExtents3d& box, double& front,
                                      double& back)
{
  // The matrix leads from view space to world space: column 3 is its origin and column 2 its z
  // axis. The signs of z pick the two box corners that lie farthest along it either way, so the
  // other six need no test. Looking along (0,0,1) from the origin, a box from z -2 to 5 gives
  // front 5 and back -2.
  const HxGePoint3d o(cs(0, 3), cs(1, 3), cs(2, 3));
  const HxGeVector3d z(cs(0, 2), cs(1, 2), cs(2, 2));
  const HxGePoint3d& lo = box.minPoint();
  const HxGePoint3d& hi = box.maxPoint();
  const HxGePoint3d frontCorner(z.x >= 0 ? hi.x : lo.x, z.y >= 0 ? hi.y : lo.y, z.z >= 0 ? hi.z : lo.z);
  const HxGePoint3d backCorner(z.x >= 0 ? lo.x : hi.x, z.y >= 0 ? lo.y : hi.y, z.z >= 0 ? lo.z : hi.z);
  front = (frontCorner - o).dotProduct(z);
  back = (backCorner - o).dotProduct(z);
}

HxGeExtents3d HxSrVisCamera::extents() const
{
  if (!m_pExtents)
    return HxGeExtents3d();
  return isValid(m_pExtents->extents[1]) ? m_pExtents->extents[1] : m_pExtents->extents[0];
}

// Maps the field, centred on the target, to 0..1 in x and y, and depth to 0 at front and 1 at
// back. Front is the larger z, since z points towards the viewer. The view matrix must be current,
// as the box is measured through it.
HxGeMatrix3d HxSrVisCamera::computeProjectionMatrix(const HxGsDCRectDouble& rect,
                                                    const HxSrVisViewportShadingDef* shading,
                                                    const HxGeExtents3d& box) const
{
  const double aspect = computeAspectRatio(rect);
  const double fieldW = computeFieldWidth(aspect), fieldH = computeFieldHeight(aspect);
  HxGeMatrix3d p;
  p(0, 0) = 1.0 / fieldW;
  p(1, 1) = 1.0 / fieldH;
  HxGeMatrix3d k;
  const bool noDepthMode = !shading || !(shading->flags[0] || shading->flags[1] || shading->flags[2] || shading->flags[3]);
  const bool frontClipOn = m_params.secondFlag, backClipOn = m_params.thirdFlag;
  double front, back;
  bool full = true;
  // With equal clip switches and no depth mode the box is not needed, and the widest range serves.
  // If just one clip is on, the box has to supply the other end.
  if (noDepthMode && frontClipOn == backClipOn) {
    front = kDepthLimit;
    back = -kDepthLimit;
  } else if (isValid(box)) {
    computeSceneDepth(inverse(m_params.matrices[kView]), box, front, back);
    // The margin keeps faces on the box's own boundary inside the range: 5 and -2 become 6 and -3,
    // so z 6 maps to 0 and z -3 to 1.
    front += 1.0;
    back -= 1.0;
  } else {
    // Without a usable box depth passes through unchanged, and both clipping and perspective are
    // skipped.
    front = 0.0;
    back = 1.0;
    full = false;
  }
  if (full) {
    if (backClipOn && m_params.lastValue > back)
      back = m_params.lastValue;
    if (frontClipOn && front > m_params.thirdValue)
      front = m_params.thirdValue;
    if (m_params.firstFlag) {
      const double f = computeFocalLength(m_params.values[2], fieldW, fieldH);
      // Perspective divides by 1 - z / f, which reaches zero at the eye, z = f. With f = 10, z = 5
      // goes to 10 and z = -10 to -5.
      k(3, 2) = -1.0 / f;
      // At or beyond the eye the divisor would be zero or negative, so front stops just short of
      // it.
      if (front > f)
        front = (1.0 - HxGeContext::gTol.equalPoint()) * f;
      // Both ends go through the same perspective as the points, because the depth scale below is
      // applied after it.
      if (f > back)
        back = k.transformPoint(HxGePoint3d(0, 0, back)).z;
      if (f > front)
        front = k.transformPoint(HxGePoint3d(0, 0, front)).z;
      // A depth range wider than 2^23 is replaced by one of 838860.8 in front of back.
      if (std::fabs(1.0 / (front - back)) < std::ldexp(1.0, -23))
        front = back + 838860.8;
    }
    front = std::min(front, kDepthLimit);
    back = std::max(back, -kDepthLimit);
    front = std::max(front, -kDepthLimit);
    back = std::min(back, kDepthLimit);
  }
  p(0, 3) = 0.5;
  p(1, 3) = 0.5;
  p(2, 2) = 1.0 / (back - front);
  p(2, 3) = -front / (back - front);
  if (full && m_params.firstFlag)
    p = p * k;
  return p;
}

HxGeMatrix3d HxSrVisCamera::computeCorrectionMatrix(const HxGsDCRectDouble& r, double w, double h)
{
  // Scaling by 2 about (1,1,1) is 2x - 1, which takes 0..1 to -1..1. A viewport wholly off the
  // surface gets this alone.
  HxGeMatrix3d c = HxGeMatrix3d::scaling(2.0, HxGePoint3d(1, 1, 1));
  const double a = r.minX, dx = r.maxX - r.minX;
  const double hi = dx > 0 ? a + dx : a, lo = dx > 0 ? a : a + dx;
  if (hi <= 0 || lo >= w)
    return c;
  double vw = hi - lo, ox = 0.0;
  // The visible part is stretched over the full range. For a viewport from -200 to 600 on a width
  // of 800, ox is -0.25 and sx is 800 / 600, so the surface's edge at x = 0.25 lands on -1 and x =
  // 1 on 1.
  if (lo < 0 || hi > w) {
    const double cLo = std::max(0.0, lo), cHi = std::min(w, hi);
    vw = cHi - cLo;
    ox = (a - (dx > 0 ? cLo : cHi)) / dx;
  }
  // Vertically the same is done with distances taken from the opposite edge of the surface, which
  // turns the direction of y.
  const double b = h - r.minY, ey = r.minY - r.maxY;
  const double hiY = ey > 0 ? b + ey : b, loY = ey > 0 ? b : b + ey;
  if (hiY <= 0 || loY >= h)
    return c;
  double sx = dx / vw;
  double vh = hiY - loY, oy = 0.0;
  if (loY < 0 || hiY > h) {
    const double cLo = std::max(0.0, loY), cHi = std::min(h, hiY);
    vh = cHi - cLo;
    oy = (b - (ey > 0 ? cLo : cHi)) / ey;
  }
  double sy = ey / vh;
  // A negative scale would throw 0..1 out of the visible range, so the sign becomes a mirroring
  // about zero, applied after the mapping to -1..1.
  if (sx < 0 || sy < 0) {
    c = scaling(sx < 0 ? -1.0 : 1.0, sy < 0 ? -1.0 : 1.0, 1.0) * c;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
  }
  return c * scaling(sx, sy, 1.0) * HxGeMatrix3d::translation(HxGeVector3d(ox, oy, 0));
}

const HxSrVisCamera* HxSrVisCamera::placementParent() const
{
  // An overlay is placed by its owner's parent; its own parent link is not consulted.
  return m_pOverlayOwner ? m_pOverlayOwner->m_pParent : m_pParent;
}

bool HxSrVisCamera::currentViewportRect(HxGsDCRectDouble& rect, std::int64_t* pWidth, std::int64_t* pHeight,
                                        bool usePlacement) const
{
  if (!m_pSurfaceRect || !m_pClip)
    return false;
  // Uses the placement as last computed, without bringing a modified camera up to date first.
  computeViewportRect(rect, *m_pSurfaceRect, m_pClip->normalizedRect, m_placement, usePlacement, pWidth, pHeight);
  return true;
}

void HxSrVisCamera::update()
{
  if (m_flags & kModified)
    preComputeViewportDefMatrices();
}

void HxSrVisCamera::preComputeViewportDefMatrices()
{
  const HxSrVisCamera* owner = m_pOverlayOwner ? m_pOverlayOwner : this;
  HxSrVisCamera* parent = owner->m_pParent;
  // Parents go first, even when this camera is unmodified, because the placement is built from
  // their finished matrices.
  if (parent)
    parent->preComputeViewportDefMatrices();
  // If a link is absent the modified flag stays set, so a later call tries again.
  if (!(m_flags & kModified) || !m_pSurfaceRect || !m_pShading || !m_pClip)
    return;
  HxGeMatrix3d* m = m_params.matrices;
  HxSrVisOrthoBasis basis;
  // The stored axes already carry the metafile transform. It is taken off the up axis here and put
  // back on all three at the end; otherwise it would build up with each update.
  basis.makeBasis(position() - target(), inverse(m[kMetafile]).transformVector(m_params.axes[1]));
  m_params.axes[0] = basis.xAxis, m_params.axes[1] = basis.yAxis, m_params.axes[2] = basis.zAxis;
  if (parent)
    m_placement = parent->m_params.matrices[kScreen] * parent->m_params.matrices[kProjection] *
                  parent->m_params.matrices[kView];
  HxGsDCRectDouble r;
  std::int64_t w = 0, h = 0;
  computeViewportRect(r, *m_pSurfaceRect, m_pClip->normalizedRect, m_placement, parent != nullptr, &w, &h);
  if (!parent)
    m_placement = scaling(double(w), double(h), 1.0);
  // Takes 0..1 to the viewport rectangle. The extents keep their sign, so a reversed rectangle
  // from 200 to 0 sends 0 to 200 and 1 to 0.
  m[kScreen].setToIdentity();
  m[kScreen](0, 0) = r.maxX - r.minX;
  m[kScreen](1, 1) = r.maxY - r.minY;
  m[kScreen](0, 3) = r.minX;
  m[kScreen](1, 3) = r.minY;
  HxGeMatrix3d viewSystem;
  viewSystem.setCoordSystem(target(), basis.xAxis, basis.yAxis, basis.zAxis);
  // Must precede the projection, which inverts this matrix to measure the scene's depth.
  m[kView] = inverse(viewSystem);
  m[kProjection] = computeProjectionMatrix(r, m_pShading, extents());
  m[kCorrection] = computeCorrectionMatrix(r, double(w), double(h));
  m[kMetafileView] = m[kView] * inverse(m[kMetafile]);
  for (int i = 0; i < 3; ++i)
    m_params.axes[i] = m[kMetafile].transformVector(m_params.axes[i]);
  m_flags &= ~kModified;
}

void HxSrVisCamera::setModified(bool modified)
{
  if (!modified) {
    m_flags &= ~kModified;
    return;
  }
  // Children are marked too because their placement derives from this camera; clearing the flag
  // stays local.
  m_flags |= kModified;
  for (HxSrVisCamera* child : m_children)
    child->setModified(true);
}

void HxSrVisCamera::setFollowsOwner(bool follows)
{
  m_flags = follows ? (m_flags | kFollowsOwner) : (m_flags & ~kFollowsOwner);
}

void HxSrVisCamera::applyMetafileXform(bool markModified)
{
  // The transform is applied to the axes as they stand, so a second call applies it twice.
  for (int i = 0; i < 3; ++i)
    m_params.axes[i] = m_params.matrices[kMetafile].transformVector(m_params.axes[i]);
  if (markModified)
    setModified(true);
}

std::int64_t HxSrVisCamera::screenWidth() const
{
  return m_pSurfaceRect ? std::llabs(m_pSurfaceRect->m_max.x - m_pSurfaceRect->m_min.x) : 0;
}

std::int64_t HxSrVisCamera::screenHeight() const
{
  return m_pSurfaceRect ? std::llabs(m_pSurfaceRect->m_max.y - m_pSurfaceRect->m_min.y) : 0;
}

bool HxSrVisCamera::viewportRect(HxGsDCRect& rect, bool clip)
{
  if (!m_pClip || !m_pSurfaceRect)
    return false;
  // A pending change could leave the placement stale, so it is computed before the rectangle is
  // read.
  if (m_flags & kModified)
    update();
  HxGsDCRectDouble d;
  std::int64_t w = 0, h = 0;
  computeViewportRect(d, *m_pSurfaceRect, m_pClip->normalizedRect, m_placement, placementParent() != nullptr, &w,
                      &h);
  rect.m_min = {roundSaturated(d.minX), roundSaturated(d.minY)};
  rect.m_max = {roundSaturated(d.maxX), roundSaturated(d.maxY)};
  // Reversed x is measured from the other side: 200 to 0 on a width of 800 becomes 600 to 800. The
  // y step does the opposite and leaves m_min.y at or above m_max.y, which the clipping below
  // relies on.
  if (rect.m_max.x < rect.m_min.x) {
    rect.m_min.x = w - rect.m_min.x;
    rect.m_max.x = w - rect.m_max.x;
  }
  if (rect.m_max.y > rect.m_min.y) {
    rect.m_min.y = h - rect.m_min.y;
    rect.m_max.y = h - rect.m_max.y;
  }
  if (clip) {
    // A rectangle that only touches an edge passes and may end up empty. On failure the unclipped
    // values are already in rect.
    if (rect.m_min.x > w || rect.m_max.x < 0 || rect.m_min.y < 0 || rect.m_max.y > h)
      return false;
    rect.m_min.x = std::max<std::int64_t>(rect.m_min.x, 0);
    rect.m_max.x = std::min<std::int64_t>(rect.m_max.x, w);
    rect.m_max.y = std::max<std::int64_t>(rect.m_max.y, 0);
    rect.m_min.y = std::min<std::int64_t>(rect.m_min.y, h);
  }
  return true;
}

void HxSrVisCamera::setViewParams(const HxSrVisViewParamsDef& def, bool modified)
{
  // The matrices come along with the parameters; passing false for modified keeps them in use as
  // given.
  m_params = def;
  setModified(modified);
}

void HxSrVisCamera::copyViewParams(const HxSrVisCamera* other)
{
  // The modified state is taken over with the matrices it describes, while links and placement
  // stay this camera's own.
  m_params = other->m_params;
  setModified(other->m_flags & kModified);
}

namespace {

// Points owner at camera and joins camera's set of the given kind; the previous owner's
// set is the caller's to leave.
void linkTo(HxSrVisCamera*& owner, HxSrVisCamera* camera, std::set<HxSrVisCamera*> HxSrVisCamera::*set,
            HxSrVisCamera* self)
{
  if (camera == owner)
    return;
  // A null camera just clears the pointer. The destructor leaves only the current owner's set, so
  // an entry remaining in a former owner's set would outlive this camera.
  owner = camera;
  if (camera)
    (camera->*set).insert(self);
}

} // namespace

// Linking does not raise the modified flag, so matrices already computed stay as they were until
// setModified is called.
void HxSrVisCamera::setParentCamera(HxSrVisCamera* camera) { linkTo(m_pParent, camera, &HxSrVisCamera::m_children, this); }

void HxSrVisCamera::setOverlayOwnerCamera(HxSrVisCamera* camera)
{
  linkTo(m_pOverlayOwner, camera, &HxSrVisCamera::m_overlays, this);
}

void HxSrVisCamera::setSiblingOwnerCamera(HxSrVisCamera* camera)
{
  linkTo(m_pSiblingOwner, camera, &HxSrVisCamera::m_siblings, this);
}
