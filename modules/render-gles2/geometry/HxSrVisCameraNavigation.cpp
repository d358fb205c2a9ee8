// Camera navigation: pan, zoom, orbit, rotate, translate and zoom to extents, handed to a
// leading sibling and passed on to following overlays.
#include <cmath>

#include "ge/HxGeContext.h"
#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisMatrixMath.h"

using namespace HxSrVisMatrixMath;

// The set is ordered by pointer, so with several siblings the one chosen depends on addresses and
// not on the order of linking.
HxSrVisCamera* HxSrVisCamera::leadingSibling() const
{
  return m_siblings.empty() ? nullptr : *m_siblings.begin();
}

// Runs op on the leading sibling (then copies its view) or on this camera, then on every
// overlay that follows this camera, and marks this camera modified.
template <class Op>
void HxSrVisCamera::navigate(Op op)
{
  if (HxSrVisCamera* sibling = leadingSibling()) {
    // The true tells op to make the ordinary virtual call on that camera, which then handles its
    // own siblings and overlays. With false, op edits the fields directly; calling the virtual
    // method there would recurse without end.
    op(*sibling, true);
    copyViewParams(sibling);
  } else {
    op(*this, false);
  }
  for (HxSrVisCamera* overlay : m_overlays)
    if (overlay->m_flags & kFollowsOwner)
      op(*overlay, true);
  // Set even when op changed nothing, for example after a zoom to invalid extents.
  setModified(true);
}

bool HxSrVisCamera::dragOffset(int dx, int dy, HxGeVector3d& offset) const
{
  HxGsDCRectDouble r;
  if (!currentViewportRect(r, nullptr, nullptr, m_pParent != nullptr))
    return false;
  // An exact test is enough here, since it only has to keep the two divisions below from dividing
  // by zero.
  if (r.minX == r.maxX || r.minY == r.maxY)
    return false;
  const double aspect = computeAspectRatio(r);
  // Dividing by min minus max makes the offset run against the drag, so the scene follows the
  // pointer. A drag of 100 pixels on a viewport 800 wide with a field width of 40 gives 100 / -800
  // * 40 = -5 along axis 0. A reversed rectangle flips the sign.
  const double ux = double(dx) / (r.minX - r.maxX) * computeFieldWidth(aspect);
  const double uy = double(dy) / (r.minY - r.maxY) * computeFieldHeight(aspect);
  offset = m_params.axes[0] * ux + m_params.axes[1] * uy;
  return true;
}

void HxSrVisCamera::pan(int dx, int dy)
{
  HxGeVector3d m;
  // With a leading sibling the offset is not needed: the sibling works out its own from its own
  // viewport, and so does each following overlay.
  if (!leadingSibling() && !dragOffset(dx, dy, m))
    return;
  navigate([&](HxSrVisCamera& camera, bool nested) {
    if (nested)
      return camera.pan(dx, dy);
    camera.position() += m;
    camera.target() += m;
  });
}

void HxSrVisCamera::zoom(float factor)
{
  navigate([&](HxSrVisCamera& camera, bool nested) {
    if (nested)
      return camera.zoom(factor);
    camera.fieldWidth() *= double(factor);
    camera.fieldHeight() *= double(factor);
  });
}

void HxSrVisCamera::zoom(int x, int y, float factor)
{
  HxGsDCRectDouble r;
  std::int64_t h = 0;
  if (!currentViewportRect(r, nullptr, &h, m_pParent != nullptr) || r.minX == r.maxX || r.minY == r.maxY)
    return;
  const int cx = static_cast<int>(r.minX + (r.maxX - r.minX) * 0.5);
  // The rectangle's y is subtracted from the surface height because x and y of the pointer count y
  // from the opposite edge.
  const int cy = static_cast<int>(double(h) - (r.minY + (r.maxY - r.minY) * 0.5));
  const int dx = x - cx, dy = y - cy;
  // Panning the pointer's point to the centre, scaling, and panning back keeps that point under
  // the pointer. With the pointer 100 pixels right of centre, 800 pixels and a field of 40, the
  // camera moves +5, the field becomes 20 at factor 0.5, and the way back is -2.5. The point is
  // now 2.5 from the centre, again 100 pixels.
  pan(-dx, -dy);
  zoom(factor);
  pan(dx, dy);
  setModified(true);
}

void HxSrVisCamera::translate(const HxGeVector3d& v)
{
  navigate([&](HxSrVisCamera& camera, bool nested) {
    if (nested)
      return camera.translate(v);
    camera.position() += v;
    camera.target() += v;
  });
}

void HxSrVisCamera::rotate(double ax, double ay, double az, bool viewAxes)
{
  navigate([&](HxSrVisCamera& camera, bool nested) {
    if (nested)
      return camera.rotate(ax, ay, az, viewAxes);
    // The axes are copied before anything turns, so all three rotations refer to the view as it
    // was at the start.
    const HxGeVector3d x = viewAxes ? camera.axis(0) : HxGeVector3d::kXAxis;
    const HxGeVector3d y = viewAxes ? camera.axis(1) : HxGeVector3d::kYAxis;
    const HxGeVector3d z = viewAxes ? camera.axis(2) : HxGeVector3d::kZAxis;
    HxGeMatrix3d m;
    if (std::fabs(ax) > 1e-10)
      m = rotation(ax, x);
    if (std::fabs(ay) > 1e-10)
      m = m * rotation(ay, y);
    if (std::fabs(az) > 1e-10)
      m = m * rotation(az, z);
    // The position swings about the target at an unchanged distance. In the product the z turn
    // acts on the vector first, then y, then x.
    const HxGeVector3d d = m.transformVector(camera.position() - camera.target());
    camera.position() = camera.target() + d;
    camera.axis(1) = m.transformVector(camera.axis(1));
  });
}

void HxSrVisCamera::orbit(int dx, int dy, OrbitType type, float angle)
{
  if (HxSrVisCamera* sibling = leadingSibling()) {
    sibling->orbit(dx, dy, type, angle);
    copyViewParams(sibling);
  }
  if (type == kOrbitHorizontal)
    dy = 0;
  else if (type == kOrbitVertical)
    dx = 0;
  // A drag must be left after the filter even when an angle is given. A vertical drag with
  // kOrbitHorizontal ends here, before the overlays are reached.
  if (dx == 0 && dy == 0)
    return;
  HxGeVector3d m;
  if (!leadingSibling()) {
    if (!dragOffset(dx, dy, m))
      return;
    HxGsDCRectDouble r;
    // The result can be ignored, as dragOffset has just succeeded on the same rectangle.
    currentViewportRect(r, nullptr, nullptr, m_pParent != nullptr);
    const double aspect = computeAspectRatio(r);
    const HxGeVector3d axisOfTurn =
        type == kOrbitRoll ? axis(2) : m.crossProduct(axis(2)).normal(HxGeContext::gTol);
    double theta = angle;
    if (angle == 0.0f) {
      // The radius is 7/9 of half the smaller field side. For a field of 36 by 18 that is 9 / 9 *
      // 7 = 7, so a drag offset of length 7 gives a half turn.
      const double radius = std::min(computeFieldWidth(aspect) * 0.5, computeFieldHeight(aspect) * 0.5) / 9.0 * 7.0 * 0.5 * 2.0;
      theta = -m.length() * M_PI / radius;
    }
    const HxGeExtents3d box = extents();
    // Without extents the view turns about its target.
    const HxGePoint3d centre =
        box.isValidExtents() ? box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5 : target();
    const HxGeMatrix3d turn = rotation(theta, axisOfTurn, centre);
    const double distance = (position() - target()).length();
    const HxGePoint3d newTarget = turn.transformPoint(target());
    const HxGePoint3d newPosition = turn.transformPoint(position());
    // The position is rebuilt from the direction and the old distance, so rounding in the turn
    // does not build up into a slow zoom over many small drags.
    position() = newTarget + unitOr(newPosition - newTarget, HxGeVector3d::kZAxis) * distance;
    target() = newTarget;
    axis(1) = turn.transformVector(axis(1));
  }
  for (HxSrVisCamera* overlay : m_overlays)
    if (overlay->m_flags & kFollowsOwner)
      overlay->orbit(dx, dy, type, angle);
  setModified(true);
}

void HxSrVisCamera::projectedExtents(HxGePoint2d& min, HxGePoint2d& max, const HxGeExtents3d& box) const
{
  const HxGePoint3d& lo = box.minPoint();
  const HxGePoint3d& hi = box.maxPoint();
  const HxGePoint3d& t = m_params.secondPoint;
  const auto project = [&](const HxGePoint3d& p) {
    return HxGePoint2d((p - t).dotProduct(m_params.axes[0]), (p - t).dotProduct(m_params.axes[1]));
  };
  min = max = project(lo);
  // The three bits of corner pick hi or lo for x, y and z; corner 5 is (hi.x, lo.y, hi.z). All
  // eight are needed because in a tilted view any of them can be outermost. Results are relative
  // to the target.
  for (int corner = 0; corner < 8; ++corner) {
    const HxGePoint3d p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
    const HxGePoint2d q = project(p);
    min = HxGePoint2d(std::min(min.x, q.x), std::min(min.y, q.y));
    max = HxGePoint2d(std::max(max.x, q.x), std::max(max.y, q.y));
  }
}

void HxSrVisCamera::zoomExtents(float factor)
{
  navigate([&](HxSrVisCamera& camera, bool nested) {
    if (nested)
      return camera.zoomExtents(factor);
    const HxGeExtents3d box = camera.extents();
    // Leaves the lambda only, so the view stays as it is while navigate carries on with the
    // overlays.
    if (!box.isValidExtents())
      return;
    HxGePoint2d min, max;
    camera.projectedExtents(min, max, box);
    // The projection is measured from the target, so moving by its centre puts the target in the
    // middle of the box as seen. For x from 2 to 10 the shift is 6 and the width is 8 times the
    // factor.
    const double cx = min.x + (max.x - min.x) * 0.5, cy = min.y + (max.y - min.y) * 0.5;
    const HxGeVector3d offset = camera.axis(0) * cx + camera.axis(1) * cy;
    camera.position() += offset;
    camera.target() += offset;
    camera.fieldWidth() = double(factor) * (max.x - min.x);
    camera.fieldHeight() = double(factor) * (max.y - min.y);
  });
}
