#include "lumiste/HxSkExtendedView.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cmath>

HxSkExtendedView::HxSkExtendedView(const HxSkGsViewId& view) : m_view(view)
{
}

HxSkCamera HxSkExtendedView::getCamera() const
{
  HxSkSmartPtr<HxSkGsView> view = m_view.openObject();
  return {view->position(), view->target(), view->upVector(), view->fieldWidth(), view->fieldHeight(),
          int(view->getProjection())};
}

void HxSkExtendedView::apply(const HxSkCamera& camera, bool animate)
{
  if (animate)
  {
    m_animation = HxSkAnimation(m_view, getCamera(), camera, kAnimationSeconds);
    return;
  }
  m_view.openObject(HxSk::kForWrite)
      ->setView(camera.position, camera.target, camera.up, camera.fieldWidth, camera.fieldHeight,
                HxSkGsView::Projection(camera.projection));
}

void HxSkExtendedView::setupCamera(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& up,
                                   double fieldWidth, double fieldHeight, int projection, bool animate)
{
  apply({position, target, up, fieldWidth, fieldHeight, projection}, animate);
}

void HxSkExtendedView::roll(double angle, const HxGePoint3d& center)
{
  HxSkCamera camera = getCamera();
  const HxGeVector3d axis = camera.target - camera.position;
  camera.position.rotateBy(angle, axis, center);
  camera.target.rotateBy(angle, axis, center);
  camera.up.rotateBy(angle, axis);
  apply(camera, false);
}

void HxSkExtendedView::zoomToWindow(const HxGePoint2d& corner1, const HxGePoint2d& corner2, bool animate)
{
  HxSkSmartPtr<HxSkGsView> view = m_view.openObject();
  HxSkCamera camera = getCamera();
  const HxGePoint3d a = view->deviceToWorld(corner1.x, corner1.y);
  const HxGePoint3d b = view->deviceToWorld(corner2.x, corner2.y);
  const HxGePoint3d middle = a + (b - a) * 0.5;
  const HxGeVector3d shift = middle - camera.target;
  camera.position += shift;
  camera.target = middle;
  const HxSkDCRect rect = view->getDeviceRect();
  const double wide = std::fabs(corner2.x - corner1.x) / std::max<double>(std::llabs(rect.width()), 1);
  const double high = std::fabs(corner2.y - corner1.y) / std::max<double>(std::llabs(rect.height()), 1);
  const double share = std::max(wide, high);
  if (share > 0.0)
  {
    // The part of the viewport the window covers becomes the whole viewport.
    HxGePoint2d lowerLeft, upperRight;
    view->getViewportCorners(lowerLeft, upperRight);
    const double scale = share;
    camera.fieldWidth = (upperRight.x - lowerLeft.x) * scale;
    camera.fieldHeight = (upperRight.y - lowerLeft.y) * scale;
  }
  apply(camera, animate);
}

void HxSkExtendedView::zoomToExtents(const HxGeExtents3d& extents, bool animate)
{
  if (!extents.isValidExtents())
    return;
  HxSkSmartPtr<HxSkGsView> view = m_view.openObject();
  HxSkCamera camera = getCamera();
  const HxGePoint3d center = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  // The box as the camera sees it.
  HxGeBoundBlock3d block(extents.minPoint(), extents.maxPoint());
  block.transformBy(view->worldToEyeMatrix());
  HxGePoint3d low, high;
  block.getMinMaxPoints(low, high);
  const HxGeVector3d direction = (camera.position - camera.target).normal();
  const double depth = std::max(high.z - low.z, 1e-9);
  const double distance = std::max((camera.position - camera.target).length(), depth * 2.0);
  camera.target = center;
  camera.position = center + direction * distance;
  camera.fieldWidth = std::max(high.x - low.x, 1e-9);
  camera.fieldHeight = std::max(high.y - low.y, 1e-9);
  apply(camera, animate);
}

void HxSkExtendedView::zoomExtents(bool animate)
{
  HxSkSmartPtr<HxSkGsView> view = m_view.openObject();
  zoomToExtents(view->getWorldExtents(), animate);
}

void HxSkExtendedView::setViewExtentsForCaching(const HxGeBoundBlock3d* extents)
{
  if (extents)
    m_cachedExtents = *extents;
  else
    m_cachedExtents.reset();
}

bool HxSkExtendedView::getCachedExtents(HxGeBoundBlock3d& extents) const
{
  if (m_cachedExtents)
    extents = *m_cachedExtents;
  return m_cachedExtents.has_value();
}
