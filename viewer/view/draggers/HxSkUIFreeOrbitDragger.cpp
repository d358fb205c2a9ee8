/*
 * Turns pointer movement into camera rotation and keeps an on-screen circle with grips matched to
 * the view. While idle, each move picks the rotation mode under the pointer and its cursor; a
 * press freezes that mode along with the camera. During the drag, the camera is rebuilt from that
 * stored state and the total offset since the press, so rounding errors do not pile up between
 * moves. The release picks the mode afresh, and a redraw recomputes the circle from the current
 * view. The start must come first, since it supplies the centre and the entity the rest relies on.
 */
#include "view/draggers/HxSkUIFreeOrbitDragger.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIOrbitDragger.h"

#include <cmath>

HxSkUIFreeOrbitDragger::HxSkUIFreeOrbitDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel,
                                               HxSkUIBaseView* view, bool modelTreeMode, bool isolatePerSession,
                                               QWidget* parent)
  : HxSkUIBaseDraggerWithSelection(device, model, draggersModel, view, modelTreeMode, isolatePerSession, parent),
    m_horCursor(activeCursor(QStringLiteral(":/images/rotate_hor.png"))),
    m_vertCursor(activeCursor(QStringLiteral(":/images/rotate_vert.png"))),
    m_rollCursor(activeCursor(QStringLiteral(":/images/roll.png"))),
    m_rotateCursor(idleCursor(QStringLiteral(":/images/rotateCursor.png"))),
    m_rotateActiveCursor(activeCursor(QStringLiteral(":/images/rotateActive.png")))
{
  // Moves must arrive without a pressed button too, as drag picks the mode and cursor while still
  // waiting for a press.
  m_bNeedFreeDrag = true;
}

unsigned HxSkUIFreeOrbitDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor,
                                       HxSkExtendedView* extendedView)
{
  if (!m_pView)
    return 0;
  // Cached extents spare a walk over the scene. When they are missing, the computed block is
  // handed to the extended view so that a later start can reuse it.
  HxGeBoundBlock3d cached;
  if (extendedView && extendedView->getCachedExtents(cached))
    m_center = cached.center();
  else if (HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr())
  {
    const HxGeBoundBlock3d block = worldViewExtents(view);
    m_center = block.center();
    if (extendedView)
      extendedView->setViewExtentsForCaching(&block);
  }
  HxSkSmartPtr<HxSkModel> model = m_draggersModelId.openObject(HxSk::kForWrite);
  // The device's name is part of the entity's name, which keeps devices sharing one draggers model
  // from picking up each other's circle.
  const HxString name = HxString(L"$FREEORBIT_ENTITY_") + m_deviceId.openObject()->getName();
  m_freeOrbitEntityId = findEntityByName(model->getEntities(), name, true);
  if (m_freeOrbitEntityId.isNull())
  {
    m_freeOrbitEntityId = model->appendEntity(name);
    HxSkSmartPtr<HxSkEntity> entity = m_freeOrbitEntityId.openObject(HxSk::kForWrite);
    entity->setColor(HxSkColorDef(0, 200, 0));
    // Unit circles at the origin are only placeholders; updateTemporaryGeometry gives them their
    // real place and size.
    for (HxSkGeometryDataId* id : {&m_circleId, &m_topGripId, &m_bottomGripId, &m_rightGripId, &m_leftGripId})
      *id = entity->appendCircle(HxGePoint3d::kOrigin, 1.0, HxGeVector3d::kZAxis);
  }
  addDraggersModelToView();
  m_cursor = cursor;
  m_startCursor = cursor;
  return HxSkUIBaseDragger::start(previous, cursor, extendedView) | kRepaint;
}

unsigned HxSkUIFreeOrbitDragger::nextpoint(int x, int y)
{
  selectionPress(x, y);
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (m_state == kWorking && !view.isNull())
  {
    // The camera and the pixel of the press are the base of every later move until the release.
    m_viewParams.store(view);
    m_pressX = x;
    m_pressY = y;
  }
  return 0;
}

bool HxSkUIFreeOrbitDragger::getActiveViewParam(HxGePoint3d& center, double& radius, HxGeMatrix3d& eyeToWorld) const
{
  return viewportCircle(getActiveSkViewPtr(), center, radius, eyeToWorld);
}

int HxSkUIFreeOrbitDragger::getRotationDirection(HxGePoint3d& eyePoint) const
{
  // Flattens the caller's point as well, since it is taken by reference; the comparison is made in
  // the eye plane only.
  eyePoint.z = 0.0;
  HxGePoint3d c;
  double r = 0.0;
  HxGeMatrix3d m;
  // Without a usable circle the present mode stays, so the cursor does not flicker.
  if (!getActiveViewParam(c, r, m))
    return m_rotationMode;
  c.z = 0.0;
  const double grip = r / 20.0;
  auto near = [&](double x, double y, double limit) {
    const double dx = eyePoint.x - x, dy = eyePoint.y - y;
    return dx * dx + dy * dy <= limit * limit;
  };
  // Grips are tested before the circle because they straddle its rim. With the centre at (0, 0)
  // and r = 100 a grip has radius 5: (0, 97) and (0, 104) both give 0, (0, 90) gives 2, and (80,
  // 80), about 113 away, gives 3.
  if (near(c.x, c.y + r, grip) || near(c.x, c.y - r, grip))
    return 0;
  if (near(c.x + r, c.y, grip) || near(c.x - r, c.y, grip))
    return 1;
  return near(c.x, c.y, r) ? 2 : 3;
}

// Needs an active view; both callers check for one first.
HxGePoint3d HxSkUIFreeOrbitDragger::eyePointAt(int x, int y) const
{
  HxGePoint3d p = getActiveSkViewPtr()->worldToEyeMatrix().transformPoint(toEyeToWorld(x, y));
  p.z = 0.0;
  return p;
}

unsigned HxSkUIFreeOrbitDragger::drag(int x, int y)
{
  unsigned result = isSelectionEnabled() ? selectionDrag(x, y) : 0;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (isSelectionInProcess() || view.isNull() || !m_pExtendedView)
    return result;
  HxSkUIBaseDragger::drag(x, y);
  HxGePoint3d eye = eyePointAt(x, y);
  // The mode changes only while waiting, so a drag that began on a grip keeps its axis even when
  // the pointer leaves the grip.
  if (m_state == kWaiting)
  {
    const int mode = getRotationDirection(eye);
    if (mode != m_rotationMode)
    {
      m_rotationMode = mode;
      result |= updateCursor();
    }
    return result;
  }
  if (m_state != kWorking)
    return result;
  // Goes back to the camera of the press before turning. The roll below is measured from the
  // press, so without this each move would add the whole angle again.
  m_viewParams.setup(m_pExtendedView);
  const HxSkDCRect rect = view->getDeviceRect();
  // The longer side of the viewport stands for half a turn in both directions. At 800 by 600,
  // moving 200 pixels left gives h = 200 * pi / 800, or 45 degrees.
  const double size = double(std::max(std::llabs(rect.m_xMax - rect.m_xMin), std::llabs(rect.m_yMax - rect.m_yMin)));
  double h = double(m_pressX - x) * M_PI / size;
  double v = double(m_pressY - y) * M_PI / size;
  double roll = 0.0;
  switch (m_rotationMode)
  {
  case 0: h = 0.0; break;
  case 1: v = 0.0; break;
  case 2:
    if (!m_bRotating)
    {
      m_bRotating = true;
      updateCursor();
      result = kCursor;
    }
    break;
  case 3:
  {
    // The roll is the angle swept around the viewport's middle from the press to the pointer, so
    // the distance from the middle does not matter.
    const double cx = (rect.m_xMin + rect.m_xMax) / 2.0, cy = (rect.m_yMin + rect.m_yMax) / 2.0;
    const HxGeVector3d from(double(m_pressX) - cx, double(m_pressY) - cy, 0.0);
    const HxGeVector3d to(x - cx, y - cy, 0.0);
    roll = from.angleTo(to, HxGeVector3d::kZAxis);
    h = v = 0.0;
    break;
  }
  default: h = v = 0.0;
  }
  if (x == m_pressX && y == m_pressY)
    return result;
  if (m_rotationMode == 3)
  {
    m_pExtendedView->roll(roll, m_center);
    return result | kRepaint;
  }
  // A grip ignores movement along its other direction. With both angles zero there is no axis to
  // normalize, but the restored camera still has to be drawn.
  if (h == 0.0 && v == 0.0)
    return result | kRepaint;
  HxGePoint3d position = m_viewParams.m_position, target = m_viewParams.m_target;
  HxGeVector3d up = m_viewParams.m_upVector;
  HxGeVector3d side = up.crossProduct(target - position).normal();
  // Both angles merge into one turn about a slanted axis: h = 0.3 and v = 0.4 give 0.5 radians.
  // With v alone the axis is parallel to the side vector, with h alone it is the up vector.
  const HxGeVector3d axis = (up * h - side * v).normal();
  const double angle = std::sqrt(h * h + v * v);
  // The target turns along with the eye because the orbit centre need not be the target.
  position.rotateBy(angle, axis, m_center);
  target.rotateBy(angle, axis, m_center);
  // A pure tilt turns about the side vector itself, which therefore stays as it is.
  if (h != 0.0)
    side.rotateBy(angle, axis);
  // Taking up from the turned view direction and side keeps it at right angles to both.
  up = (target - position).crossProduct(side).normal();
  m_pExtendedView->setupCamera(position, target, up, m_viewParams.m_fieldWidth, m_viewParams.m_fieldHeight,
                               m_viewParams.m_projection);
  return result | kRepaint;
}

unsigned HxSkUIFreeOrbitDragger::nextpointup(int x, int y)
{
  selectionRelease(x, y);
  const unsigned result = reset();
  HxSkUIBaseDragger::nextpointup(x, y);
  if (getActiveSkViewPtr().isNull())
    return 0;
  HxGePoint3d eye = eyePointAt(x, y);
  const int mode = getRotationDirection(eye);
  // After a free rotation the cursor must go back to its idle form even if the mode is the same;
  // the flag is cleared before updateCursor reads it.
  if (mode == m_rotationMode && !m_bRotating)
    return result;
  m_bRotating = false;
  m_rotationMode = mode;
  return result | updateCursor();
}

HxSharedPtr<HxSkDragger> HxSkUIFreeOrbitDragger::finish(unsigned& flags)
{
  // The null id makes a second call harmless and stops updateTemporaryGeometry from touching
  // removed circles.
  if (!m_freeOrbitEntityId.isNull())
  {
    m_draggersModelId.openObject(HxSk::kForWrite)->removeEntity(m_freeOrbitEntityId);
    m_freeOrbitEntityId = HxSkEntityId();
  }
  return HxSkDragger::finish(flags);
}

unsigned HxSkUIFreeOrbitDragger::drawInvalidate()
{
  return updateTemporaryGeometry();
}

void HxSkUIFreeOrbitDragger::updateCircle(HxSkGeometryDataId& circle, const HxGePoint3d& center, double radius,
                                          const HxGeVector3d& normal, const HxGeMatrix3d& eyeToWorld)
{
  // An id that holds no circle, such as one never filled, is passed over.
  if (circle.getType() != HxSkGeometryData::kCircle)
    return;
  circle.openAsCircle(HxSk::kForWrite)
      ->set(eyeToWorld.transformPoint(center), eyeToWorld.transformVector(normal).normal(), radius * eyeToWorld.scale());
}

unsigned HxSkUIFreeOrbitDragger::updateTemporaryGeometry()
{
  HxGePoint3d c;
  double r = 0.0;
  HxGeMatrix3d m;
  if (!getActiveViewParam(c, r, m) || m_freeOrbitEntityId.isNull())
    return 0;
  c.z = 0.0;
  const HxGeVector3d n = HxGeVector3d::kZAxis;
  updateCircle(m_circleId, c, r, n, m);
  // The grip radius of r / 20 must match the one in getRotationDirection, or the drawn grips and
  // the sensitive areas drift apart.
  updateCircle(m_topGripId, {c.x, c.y + r, 0.0}, r / 20.0, n, m);
  updateCircle(m_bottomGripId, {c.x, c.y - r, 0.0}, r / 20.0, n, m);
  updateCircle(m_rightGripId, {c.x + r, c.y, 0.0}, r / 20.0, n, m);
  updateCircle(m_leftGripId, {c.x - r, c.y, 0.0}, r / 20.0, n, m);
  return 0;
}

unsigned HxSkUIFreeOrbitDragger::updateCursor()
{
  // On the way out the cursor given to start comes back, whatever the mode.
  if (m_state == kFinishing)
    m_cursor = m_startCursor;
  else
    switch (m_rotationMode)
    {
    case 0: m_cursor = m_horCursor; break;
    case 1: m_cursor = m_vertCursor; break;
    case 2: m_cursor = m_bRotating ? m_rotateActiveCursor : m_rotateCursor; break;
    case 3: m_cursor = m_rollCursor; break;
    default: break;
    }
  return kCursor;
}
