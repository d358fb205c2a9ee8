/*
 * Turns two clicks into a zoom of the extended view. The first nextpoint call stores a corner,
 * drag stretches a frame from it, and the second nextpoint call removes the frame and zooms.
 * nextpointup runs after both clicks, and m_bFirstPicked tells it which one was released. The
 * corners are kept twice: as world points for the frame and as screen coordinates for the zoom.
 */
#include "view/draggers/HxSkUIZoomWindowDragger.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "view/HxSkUIBaseView.h"

#include <QCoreApplication>

#include <algorithm>

HxSkUIZoomWindowDragger::HxSkUIZoomWindowDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel,
                                                 HxSkUIBaseView* view)
    : HxSkUIBaseDragger(device, draggersModel), m_frameOverlay(device, L"$HFN_SKVIEWER_ZOOM_FRAME"), m_pView(view)
{
  // updateFrame writes indices 0 to 3 without resizing, so the four slots must exist beforehand.
  m_framePoints.resize(4);
  m_bNeedFreeDrag = true;
  m_bAuxFlag = true;
}

HxSkUIZoomWindowDragger::~HxSkUIZoomWindowDragger()
{
  // An exception leaving a destructor would end the program.
  try {
    removeFrame();
  } catch (const HxSkError&) {
    // The draggers model went with its database: nothing is left to clean.
  }
}

void HxSkUIZoomWindowDragger::removeFrame()
{
  // Makes repeated calls harmless, such as the destructor's after the second click has already
  // removed the frame.
  if (m_frameEntityId.isNull())
    return;
  // The frame goes with its overlay.
  m_frameOverlay.hide();
  m_frameEntityId = HxSkEntityId();
  m_frameId = HxSkGeometryDataId();
}

unsigned HxSkUIZoomWindowDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor,
                                        HxSkExtendedView* extendedView)
{
  unsigned noted = 0;
  const bool resumed = !m_bFirstStart;
  if (resumed) {
    removeFrame();
    updateFrame(true);
    noted = kRepaint;
  }
  addDraggersModelToView();
  m_cursor = cursor;
  m_startCursor = cursor;
  const unsigned flags = HxSkUIBaseDragger::start(previous, cursor, extendedView);
  // Set after the base call so that its result stands; nextpoint and drag ignore input in any
  // other state.
  if (resumed)
    m_state = kWorking;
  m_bFirstStart = false;
  promptStep();
  return flags | noted;
}

void HxSkUIZoomWindowDragger::promptStep()
{
  if (m_pView)
    m_pView->showHint(
        m_bFirstPicked
            ? QCoreApplication::translate("HxSkUIZoomWindowDragger", "Zoom window: click the other corner; Esc ends.")
            : QCoreApplication::translate("HxSkUIZoomWindowDragger", "Zoom window: click the first corner; Esc ends."));
}

void HxSkUIZoomWindowDragger::updateFrame(bool create)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return;
  // The sides must look upright on screen, so the missing corners are built in eye space. With e0
  // at (0, 0) and e2 at (4, 3), they are (0, 3) and (4, 0), both at e2's depth.
  const HxGeMatrix3d toEye = view->worldToEyeMatrix();
  const HxGeMatrix3d toWorld = view->eyeToWorldMatrix();
  const HxGePoint3d e0 = toEye.transformPoint(m_firstPoint);
  const HxGePoint3d e2 = toEye.transformPoint(m_secondPoint);
  m_framePoints[0] = m_firstPoint;
  m_framePoints[1] = toWorld.transformPoint({e0.x, e2.y, e2.z});
  m_framePoints[2] = m_secondPoint;
  m_framePoints[3] = toWorld.transformPoint({e2.x, e0.y, e2.z});
  const std::vector<HxGePoint3d> corners(m_framePoints.begin(), m_framePoints.end());
  if (create) {
    const HxSkModelId overlay = m_frameOverlay.show();
    if (overlay.isNull())
      return;
    m_frameEntityId = overlay.openObject(HxSk::kForWrite)->appendEntity(HxString());
    HxSkSmartPtr<HxSkEntity> entity = m_frameEntityId.openObject(HxSk::kForWrite);
    m_frameId = entity->appendPolygon(corners);
    entity->setColor(m_baseColor);
  } else if (m_frameId.getType() == HxSkGeometryData::kPolygon)
    m_frameId.openAsPolygon(HxSk::kForWrite)->setPoints(corners);
}

unsigned HxSkUIZoomWindowDragger::nextpoint(int x, int y)
{
  if (m_state != kWorking || getActiveSkViewPtr().isNull())
    return 0;
  if (!m_bFirstPicked) {
    m_bFirstPicked = true;
    m_firstPoint = toEyeToWorld(x, y);
    m_firstX = x;
    m_firstY = y;
    promptStep();
    return 0;
  }
  // Cleared before the exits below, so the coming release finishes the dragger even when there is
  // no view to zoom.
  m_bFirstPicked = false;
  removeFrame();
  removeDraggersModelFromView();
  // The clicks may come in any order: (300, 200) then (100, 250) gives low (100, 200) and high
  // (300, 250).
  const HxGePoint2d low(std::min<double>(m_firstX, x), std::min<double>(m_firstY, y));
  const HxGePoint2d high(std::max<double>(m_firstX, x), std::max<double>(m_firstY, y));
  if (!m_pExtendedView)
    return 0;
  m_pExtendedView->zoomToWindow(low, high);
  if (m_pView)
    m_pView->startAnimation(m_pExtendedView->getAnimation());
  return kRepaint;
}

unsigned HxSkUIZoomWindowDragger::drag(int x, int y)
{
  if (m_state != kWorking || getActiveSkViewPtr().isNull() || !m_bFirstPicked)
    return 0;
  m_secondPoint = toEyeToWorld(x, y);
  // An id can outlive its entity, so the entity is opened too; if that yields null, the frame is
  // built anew.
  const bool exists = !m_frameEntityId.isNull() && !m_frameEntityId.openObject(HxSk::kForWrite).isNull();
  updateFrame(!exists);
  return kRepaint;
}

unsigned HxSkUIZoomWindowDragger::nextpointup(int, int)
{
  // Still set after the first click's release, which must not end the command.
  if (m_bFirstPicked)
    return 0;
  return reset() | kFinish;
}

unsigned HxSkUIZoomWindowDragger::updateCursor()
{
  m_cursor = m_state == kFinishing ? m_startCursor : QCursor(Qt::CrossCursor);
  return kCursor;
}
