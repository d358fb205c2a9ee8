/*
 * Tells a click from a navigation drag and passes clicks to the view's selection dragger. A press
 * arms the click and notes its place and time, a drag that goes too far or lasts too long disarms
 * it, and the release passes the point on if the click is still armed. When the selection dragger
 * is then still working, the selection stays in process and the next release goes to it without
 * the click test. The state is kept in the bits of m_selectionFlags.
 */
#include "view/draggers/HxSkUIBaseDraggerWithSelection.h"

#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QGuiApplication>
#include <cmath>

HxSkUIBaseDraggerWithSelection::HxSkUIBaseDraggerWithSelection(HxSkGsDeviceId& device, HxSkModelId&,
                                                               HxSkModelId& draggersModel, HxSkUIBaseView* view,
                                                               bool, bool, QWidget*)
  : HxSkUIBaseDragger(device, draggersModel), m_pView(view)
{
  // Borrowed from the view and not deleted here. It stays null without a view, so each use checks
  // it.
  if (view)
    m_pSelectDragger = view->selectDragger();
}

unsigned HxSkUIBaseDraggerWithSelection::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor,
                                               HxSkExtendedView* extendedView)
{
  return m_pSelectDragger ? m_pSelectDragger->start(previous, cursor, extendedView) : 0;
}

void HxSkUIBaseDraggerWithSelection::onViewChanged(HxSkExtendedView* extendedView)
{
  HxSkUIBaseDragger::onViewChanged(extendedView);
  if (m_pSelectDragger)
    m_pSelectDragger->onViewChanged(extendedView);
}

void HxSkUIBaseDraggerWithSelection::setSelectionEnabled(bool enabled)
{
  if (enabled)
    m_selectionFlags |= kSelectionEnabled;
  else
    m_selectionFlags &= std::uint8_t(~kSelectionEnabled);
}

unsigned HxSkUIBaseDraggerWithSelection::nextpoint(int x, int y) { return selectionPress(x, y); }
unsigned HxSkUIBaseDraggerWithSelection::drag(int x, int y) { return selectionDrag(x, y); }
unsigned HxSkUIBaseDraggerWithSelection::nextpointup(int x, int y) { return selectionRelease(x, y); }

unsigned HxSkUIBaseDraggerWithSelection::selectionPress(int x, int y)
{
  if (!m_pView || m_pView->isTemporaryNavigation())
    return 0;
  // During a selection in process the press changes nothing: its release is passed on whatever the
  // time or distance.
  if (isSelectionEnabled() && !isSelectionInProcess())
  {
    m_selectionFlags |= kClickArmed;
    m_clickX = x;
    m_clickY = y;
    m_clickTimer.restart();
  }
  return 0;
}

unsigned HxSkUIBaseDraggerWithSelection::selectionDrag(int x, int y)
{
  if (!isSelectionEnabled())
    return 0;
  if (isSelectionAllowed() && !isSelectionInProcess())
  {
    // Three logical pixels. At a pixel ratio of 2 the limit is 6, so a move of (3, 4), distance 5,
    // keeps the click and (6, 0) ends it. Moving back does not arm it again.
    const double limit = 3.0 * qApp->devicePixelRatio();
    const double distance = std::hypot(x - m_clickX, y - m_clickY);
    if (!(distance < limit && clickElapsed() < m_clickTimeLimit))
      m_selectionFlags &= std::uint8_t(~kClickArmed);
  }
  return m_pSelectDragger ? m_pSelectDragger->drag(x, y) : 0;
}

unsigned HxSkUIBaseDraggerWithSelection::selectionRelease(int x, int y)
{
  if (!isSelectionEnabled())
    return 0;
  // The time is tested here too, because a press held without moving may bring no drag call to
  // disarm it.
  if (!isSelectionInProcess() && (clickElapsed() > m_clickTimeLimit || !isSelectionAllowed()))
  {
    m_selectionFlags &= std::uint8_t(~(kSelectionInProcess | kClickArmed));
    return 0;
  }
  if (!m_pSelectDragger)
    return 0;
  const unsigned flags = m_pSelectDragger->nextpoint(x, y);
  // The selection dragger's state after the point decides: still working means it waits for more
  // input, so both bits stay set for the next release.
  if (m_pSelectDragger->state() == kWorking)
    m_selectionFlags |= kSelectionInProcess | kClickArmed;
  else
    m_selectionFlags &= std::uint8_t(~(kSelectionInProcess | kClickArmed));
  return flags;
}

unsigned HxSkUIBaseDraggerWithSelection::processEscape()
{
  return isSelectionEnabled() && m_pSelectDragger ? m_pSelectDragger->processEscape() : 0;
}

unsigned HxSkUIBaseDraggerWithSelection::processDelete()
{
  return isSelectionEnabled() && m_pSelectDragger ? m_pSelectDragger->processDelete() : 0;
}

unsigned HxSkUIBaseDraggerWithSelection::processMouseRightBtn(int x, int y)
{
  return isSelectionEnabled() && m_pSelectDragger ? m_pSelectDragger->processMouseRightBtn(x, y) : 0;
}
