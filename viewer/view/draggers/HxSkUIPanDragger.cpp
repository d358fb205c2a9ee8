/*
 * Pans the camera while passing the same mouse events to the base class's selection code. The
 * press records the camera position and the cursor's world offset from it. A drag that selection
 * does not take shifts the camera by the change in that offset, then stores both values for the
 * next move.
 */
#include "view/draggers/HxSkUIPanDragger.h"

#include "lumiste/HxSkGsView.h"
#include "view/HxSkUIBaseView.h"

HxSkUIPanDragger::HxSkUIPanDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel,
                                   HxSkUIBaseView* view, bool modelTreeMode, bool isolatePerSession, QWidget* parent)
    : HxSkUIBaseDraggerWithSelection(device, model, draggersModel, view, modelTreeMode, isolatePerSession, parent),
      m_panCursor(idleCursor(QStringLiteral(":/images/pan.png"))),
      m_panActiveCursor(activeCursor(QStringLiteral(":/images/pan_active.png")))
{
  if (view && view->isTemporaryNavigation())
    m_panCursor = m_panActiveCursor;
  m_bNeedFreeDrag = true;
}

unsigned HxSkUIPanDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView)
{
  m_cursor = cursor;
  // Kept apart because drag overwrites m_cursor; updateCursor hands this one back at kFinishing.
  m_startCursor = cursor;
  return HxSkUIBaseDragger::start(previous, cursor, extendedView);
}

unsigned HxSkUIPanDragger::nextpoint(int x, int y)
{
  selectionPress(x, y);
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (m_state == kWorking && !view.isNull()) {
    m_position = view->position();
    m_prevVector = toEyeToWorld(x, y) - m_position;
  }
  return 0;
}

unsigned HxSkUIPanDragger::drag(int x, int y)
{
  unsigned result = isSelectionEnabled() ? selectionDrag(x, y) : 0;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (m_state != kWorking || isSelectionInProcess() || view.isNull())
    return result;
  if (m_cursor != m_panActiveCursor) {
    m_cursor = m_panActiveCursor;
    result = kCursor;
  }
  HxSkUIBaseDragger::drag(x, y);
  const HxGeVector3d w = toEyeToWorld(x, y) - m_position;
  // Old minus new, because the camera must move against the cursor: if the offset grows from 5 to
  // 8 along one axis, the camera moves by -3 and the model appears to follow. The vector is turned
  // into eye axes for dolly.
  const HxGeVector3d displacement = view->worldToEyeMatrix().transformVector(m_prevVector - w);
  view->dolly(displacement);
  m_prevVector = w;
  m_position = view->position();
  return result | kRepaint;
}

unsigned HxSkUIPanDragger::nextpointup(int x, int y)
{
  // The selection handles the release first, before reset ends the drag.
  const unsigned selection = selectionRelease(x, y);
  HxSkUIBaseDragger::nextpointup(x, y);
  return selection | reset();
}

unsigned HxSkUIPanDragger::updateCursor()
{
  if (m_state == kWaiting)
    m_cursor = m_panCursor;
  else if (m_state == kFinishing)
    m_cursor = m_startCursor;
  return kCursor;
}
