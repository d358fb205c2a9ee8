/*
 * Turns the camera about a centre while the pointer is dragged, as a turntable that keeps the
 * world's z axis upright. A press stores the camera and chooses the centre, each move works out a
 * new camera from the stored one, and the release hides the centre mark. That mark is a polyline
 * in an entity of the draggers model, found by name or created at the start, and reshaped to suit
 * the active view. m_orbitState is 1 while a drag turns the view and selects both the cursor and
 * the mark's colour.
 */
#include "view/draggers/HxSkUIOrbitDragger.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const HxSkColorDef kOrbitingColor(0, 200, 0);
const HxSkColorDef kIdleMarkColor(100, 255, 100);

// The device's name is part of the entity's name, so differently named devices get separate marks
// within one model.
HxString orbitEntityName(const HxSkGsDeviceId& device)
{
  return HxString(L"$ORBIT_ENTITY_") + device.openObject()->getName();
}

// The part of a tilt about the side axis that the turntable allows. It keeps the world
// upright: the view direction stays between the horizon and straight down, so one drag can
// neither turn the model over the pole nor take the camera below the ground. A camera that
// already looks from outside that range (a free orbit may leave one looking up) may turn back
// towards it, never further away.
double allowedTilt(const HxGeVector3d& direction, const HxGeVector3d& side, double tilt)
{
  const HxGeVector3d d = direction.normal();
  HxGeVector3d quarter = d;
  quarter.rotateBy(M_PI / 2, side);
  // Tilted by a, the direction is d cos a + quarter sin a: its downward part is
  // rho sin(a + elevation).
  const double rho = std::hypot(d.z, quarter.z);
  if (rho < 1e-9)
    return tilt; // about a vertical side axis a tilt does not raise or lower the view
  // Zero means looking at the horizon and pi/2 looking as far down as this side axis allows;
  // negative values look up.
  const double elevation = std::atan2(-d.z, -quarter.z);
  // From 30 degrees, a tilt of 90 would reach 120, is held at 90 and comes back as 60. From -20
  // degrees the lower limit is -20 itself: a tilt of -10 gives 0, while +30 passes in full.
  const double lowest = std::min(0.0, elevation), highest = std::max(M_PI / 2, elevation);
  return std::clamp(elevation + tilt, lowest, highest) - elevation;
}

} // namespace

// Returns a null id when no name matches; among entities of the same name the last one wins.
HxSkEntityId findEntityByName(const std::vector<HxSkEntityId>& entities, const HxString& name, bool)
{
  HxSkEntityId found;
  for (const HxSkEntityId& entity : entities)
    if (entity.openObject()->getName() == name)
      found = entity;
  return found;
}

HxSkUIOrbitDragger::HxSkUIOrbitDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel,
                                       HxSkUIBaseView* view, bool modelTreeMode, bool isolatePerSession,
                                       QWidget* parent)
    : HxSkUIBaseDraggerWithSelection(device, model, draggersModel, view, modelTreeMode, isolatePerSession, parent),
      m_rotateCursor(idleCursor(QStringLiteral(":/images/rotateCursor.png"))),
      m_rotateActiveCursor(activeCursor(QStringLiteral(":/images/rotateActive.png")))
{
  m_bNeedFreeDrag = true;
  if (view)
    view->getViewExtentsCenter();
}

HxSkUIOrbitDragger::~HxSkUIOrbitDragger()
{
  // Once finish() has cleared the id there is nothing to remove here, and the entity stays in the
  // model for a later start() to find by name.
  if (m_orbitEntityId.isNull() || m_draggersModelId.isNull())
    return;
  HxSkSmartPtr<HxSkModel> model = m_draggersModelId.openObject(HxSk::kForWrite);
  if (!model.isNull() && !m_orbitEntityId.openObject().isNull())
    model->removeEntity(m_orbitEntityId);
}

unsigned HxSkUIOrbitDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView)
{
  if (!m_pView)
    return 0;
  m_cursor = cursor;
  m_startCursor = cursor;
  m_orbitState = 0;
  HxSkSmartPtr<HxSkModel> model = m_draggersModelId.openObject(HxSk::kForWrite);
  const HxString name = orbitEntityName(m_deviceId);
  m_orbitEntityId = findEntityByName(model->getEntities(), name, true);
  if (m_orbitEntityId.isNull()) {
    m_orbitEntityId = model->appendEntity(name);
    HxSkSmartPtr<HxSkEntity> entity = m_orbitEntityId.openObject(HxSk::kForWrite);
    entity->setColor(kOrbitingColor);
    // The two points are placeholders; updateTemporaryGeometry replaces them with the cross.
    m_centerMarkId = entity->appendPolyline({HxGePoint3d::kOrigin, HxGePoint3d(0, 0, 1)});
    addDraggersModelToView();
  } else if (m_centerMarkId.isNull()) {
    // The entity was found by name but this dragger does not hold its polyline yet. The mark is
    // the first geometry, as start() appends it to a new, empty entity.
    const std::vector<HxSkGeometryDataId> geometry = m_orbitEntityId.openObject()->getGeometryDataList();
    if (!geometry.empty())
      m_centerMarkId = geometry.front();
  }
  setOrbitEntityVisible(false);
  return HxSkUIBaseDragger::start(previous, cursor, extendedView) | kRepaint;
}

void HxSkUIOrbitDragger::setOrbitEntityVisible(bool visible)
{
  if (m_orbitEntityId.isNull())
    return;
  HxSkSmartPtr<HxSkEntity> entity = m_orbitEntityId.openObject(HxSk::kForWrite);
  if (entity->getVisibility() != visible)
    entity->setVisibility(visible);
}

// Falls back to the middle of the view's extents when nothing is under the cursor, when the entity
// is of another type, such as a light, or when its extents are not valid. Extents from (0,0,0) to
// (10,4,2) give (5,2,1).
HxGePoint3d HxSkUIOrbitDragger::orbitCenterAt(int x, int y, const HxGeBoundBlock3d& viewExtents) const
{
  const HxSkEntityId entity = m_pSelectDragger ? m_pSelectDragger->getEntityUnderCursor(x, y) : HxSkEntityId();
  // A plain entity or a block reference is orbited about the middle of its extents.
  HxGeExtents3d extents;
  if (!entity.isNull() && entity.getType() == kHxSkEntity)
    extents = entity.openObject()->getExtents();
  else if (!entity.isNull() && entity.getType() == kHxSkInsert) {
    if (const HxSkSmartPtr<HxSkInsert> insert = entity.openObjectAsInsert(); !insert.isNull())
      extents = insert->getExtents();
  }
  if (extents.isValidExtents())
    return extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  return viewExtents.center();
}

unsigned HxSkUIOrbitDragger::nextpoint(int x, int y)
{
  selectionPress(x, y);
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull() || !m_pExtendedView || m_state != kWorking || !m_pView)
    return 0;
  m_pView->disableMarkups(false);
  // drag() computes from this stored camera on every move, so it has to be taken before the first
  // one.
  m_viewParams.store(view);
  m_pressX = x;
  m_pressY = y;
  m_orbitState = 0;
  updateCursor();
  HxGeBoundBlock3d extents;
  if (view->getViewExtents(extents)) {
    // The view reports its extents in eye coordinates; the cache and the centre are world.
    extents.transformBy(view->eyeToWorldMatrix());
    m_pExtendedView->setViewExtentsForCaching(&extents);
  }
  m_pView->setDraggerCenter(orbitCenterAt(x, y, extents));
  return kCursor;
}

unsigned HxSkUIOrbitDragger::drag(int x, int y)
{
  unsigned result = isSelectionEnabled() ? selectionDrag(x, y) : 0;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (isSelectionInProcess() || m_state != kWorking || !m_pView || view.isNull() || !m_pExtendedView)
    return result;
  if (m_orbitState != 1) {
    m_orbitState = 1;
    updateCursor();
    result = kCursor;
  }
  const HxSkDCRect rect = view->getDeviceRect();
  // The longer side of the view sets the scale for both directions: dragging along its full length
  // turns by pi, so 500 pixels in a view 1000 pixels wide and 600 high make a quarter turn.
  const double size = double(std::max(std::llabs(rect.m_xMax - rect.m_xMin), std::llabs(rect.m_yMax - rect.m_yMin)));
  HxSkUIBaseDragger::drag(x, y);
  m_viewParams.setup(m_pExtendedView);
  // Both angles are totals since the press, not steps since the last move. Rounding therefore does
  // not build up from move to move.
  const double h = double(m_pressX - x) * M_PI / size;
  double v = double(m_pressY - y) * M_PI / size;
  if (h == 0.0 && v == 0.0)
    return result | kRepaint;
  const HxGePoint3d center = *m_pView->getDraggerViewCenter();
  HxGePoint3d position = m_viewParams.m_position;
  HxGePoint3d target = m_viewParams.m_target;
  HxGeVector3d up = m_viewParams.m_upVector;
  // Points to the viewer's left, so a positive turn about it lowers the view direction. That is
  // the sign allowedTilt works with, hence the negated v going in and coming out.
  HxGeVector3d side = up.crossProduct(target - position).normal();
  v = -allowedTilt(target - position, side, -v);
  if (v != 0.0) {
    // Position and target turn together about the centre, which keeps their distance to each other
    // and to the centre.
    position.rotateBy(-v, side, center);
    target.rotateBy(-v, side, center);
    up = (target - position).crossProduct(side).normal();
  }
  if (h != 0.0) {
    // Comes after the tilt, whose axis belongs to the stored camera. A turn about the world's z
    // axis leaves the downward part of the view direction as it was, so the tilt limits still
    // hold.
    position.rotateBy(h, HxGeVector3d::kZAxis, center);
    target.rotateBy(h, HxGeVector3d::kZAxis, center);
    // The side axis has to follow the turn, because the up vector is rebuilt from it on the next
    // line.
    side.rotateBy(h, HxGeVector3d::kZAxis);
    up = (target - position).crossProduct(side).normal();
  }
  m_pExtendedView->setupCamera(position, target, up, m_viewParams.m_fieldWidth, m_viewParams.m_fieldHeight,
                               m_viewParams.m_projection);
  if (!isSelectionAllowed())
    setOrbitEntityVisible(true);
  return result | kRepaint;
}

unsigned HxSkUIOrbitDragger::nextpointup(int x, int y)
{
  selectionRelease(x, y);
  HxSkUIBaseDragger::nextpointup(x, y);
  setOrbitEntityVisible(false);
  m_orbitState = 0;
  return reset() | kRepaint;
}

HxSharedPtr<HxSkDragger> HxSkUIOrbitDragger::finish(unsigned& flags)
{
  setOrbitEntityVisible(false);
  HxSharedPtr<HxSkDragger> previous = HxSkDragger::finish(flags);
  // Clearing the ids makes the destructor leave the entity in the model and
  // updateTemporaryGeometry return early. In other cases the ids stay, and the destructor removes
  // the entity.
  if (m_state == kFinishing && (flags & kRepaint)) {
    m_orbitEntityId = HxSkEntityId();
    m_centerMarkId = HxSkGeometryDataId();
  }
  m_orbitState = 0;
  return previous;
}

void HxSkUIOrbitDragger::onDraggerChanged()
{
  if (m_orbitEntityId.isNull())
    return;
  HxSkSmartPtr<HxSkEntity> entity = m_orbitEntityId.openObject(HxSk::kForWrite);
  // The view is updated only if the mark was showing, so changing draggers without a visible mark
  // causes no redraw from here.
  if (entity->getVisibility()) {
    entity->setVisibility(false);
    if (m_pView)
      m_pView->update();
  }
}

unsigned HxSkUIOrbitDragger::drawInvalidate()
{
  return updateTemporaryGeometry();
}

bool HxSkUIOrbitDragger::getActiveViewParam(HxGePoint3d& center, double& radius, HxGeMatrix3d& eyeToWorld) const
{
  return viewportCircle(getActiveSkViewPtr(), center, radius, eyeToWorld);
}

unsigned HxSkUIOrbitDragger::updateTemporaryGeometry()
{
  HxGePoint3d viewportCenter;
  double radius = 0.0;
  HxGeMatrix3d eyeToWorld;
  if (!getActiveViewParam(viewportCenter, radius, eyeToWorld) || m_orbitEntityId.isNull() || !m_pView)
    return 0;
  HxSkSmartPtr<HxSkEntity> entity = m_orbitEntityId.openObject(HxSk::kForWrite);
  HxSkSmartPtr<HxSkPolylineData> mark = m_centerMarkId.openAsPolyline(HxSk::kForWrite);
  if (mark.isNull())
    return 0;
  mark->setColor(m_orbitState == 1 ? kOrbitingColor : kIdleMarkColor);
  // Taking the axes from the eye to world matrix makes the cross face the viewer from any camera
  // angle.
  const HxGeVector3d y = eyeToWorld.transformVector(HxGeVector3d::kYAxis).normal();
  const HxGeVector3d x = eyeToWorld.transformVector(HxGeVector3d::kXAxis).normal();
  const HxGePoint3d c = *m_pView->getDraggerViewCenter();
  // An arm is a tenth of the viewport circle's radius, converted from eye to world units: a radius
  // of 50 and a scale of 2 give 10.
  const double t = 0.1 * radius * eyeToWorld.scale();
  // One unbroken line draws the whole cross: down the vertical bar, back to the centre, then out
  // to one side and across to the other.
  mark->setPoints({c + y * t, c - y * t, c, c + x * t, c - x * t});
  return 0;
}

// While working with m_orbitState at 0, that is after a press but before the first move, no case
// applies and the cursor stays as it is.
unsigned HxSkUIOrbitDragger::updateCursor()
{
  if (m_state == kFinishing)
    m_cursor = m_startCursor;
  else if (m_state == kWorking && m_orbitState == 1)
    m_cursor = m_rotateActiveCursor;
  else if (m_state == kWaiting)
    m_cursor = m_rotateCursor;
  return kCursor;
}
