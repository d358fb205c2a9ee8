/*
 * Gives interactive tools their default behavior as a small state machine: start and reset put a
 * dragger in waiting, activate in working, finish in finishing, while the event handlers answer 0
 * until a subclass overrides them. Draggers form a chain through m_previous, which start fills and
 * finish hands back. The view helpers open the device's active view anew at each call and cope
 * with there being none.
 */
#include "lumiste/HxSkDragger.h"

#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

HxSkDragger::HxSkDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel)
  : m_deviceId(device), m_draggersModelId(draggersModel)
{
}

HxSkDragger::~HxSkDragger() = default;

unsigned HxSkDragger::start(HxSharedPtr<HxSkDragger> previous, HxSkExtendedView* extendedView)
{
  // A dragger taken up again when the one started over it finishes is given no previous: it
  // goes on in front of the one it already waited before (finish lets go of it otherwise).
  if (previous)
    m_previous = previous;
  m_pExtendedView = extendedView;
  m_state = kWaiting;
  // Asked for after the state is set, so an override of updateCursor already sees kWaiting.
  return updateCursor();
}

unsigned HxSkDragger::activate()
{
  m_state = kWorking;
  return 0;
}

unsigned HxSkDragger::nextpoint(int, int) { return 0; }
unsigned HxSkDragger::nextpointup(int, int) { return 0; }
unsigned HxSkDragger::drag(int, int) { return 0; }

HxSharedPtr<HxSkDragger> HxSkDragger::finish(unsigned& flags)
{
  m_state = kFinishing;
  // Bits are added to what the caller passed: kFinish (4) coming in goes out as at least 6.
  flags |= updateCursor() | kRepaint;
  HxSharedPtr<HxSkDragger> previous = m_previous;
  // The link is dropped once the local copy holds it, so a second finish returns null.
  m_previous.release();
  return previous;
}

bool HxSkDragger::canFinish() { return m_state != kFinishing; }
unsigned HxSkDragger::processEnter() { return 0; }
unsigned HxSkDragger::processBackspace() { return 0; }
unsigned HxSkDragger::processEscape() { return 0; }
unsigned HxSkDragger::processDelete() { return 0; }
unsigned HxSkDragger::processText(const HxString&) { return 0; }
unsigned HxSkDragger::processMouseRightBtn(int, int) { return 0; }
unsigned HxSkDragger::drawInvalidate() { return 0; }
unsigned HxSkDragger::notifyAboutViewChange(int) { return 0; }

unsigned HxSkDragger::reset()
{
  m_state = kWaiting;
  return updateCursor();
}

unsigned HxSkDragger::updateCursor() { return 0; }

HxSkSmartPtr<HxSkGsView> HxSkDragger::getActiveSkViewPtr() const
{
  if (m_deviceId.isNull())
    return HxSkSmartPtr<HxSkGsView>();
  HxSkSmartPtr<HxSkGsDevice> device = m_deviceId.openObject();
  if (device.isNull())
    return HxSkSmartPtr<HxSkGsView>();
  return device->getActiveView().openObject(HxSk::kForWrite);
}

HxGePoint3d HxSkDragger::toEyeToWorld(int x, int y) const
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  // Without a view the device point itself is the answer: (120, 45) gives (120.0, 45.0, 0.0).
  return view.isNull() ? HxGePoint3d(x, y, 0.0) : view->deviceToWorld(x, y);
}

void HxSkDragger::addDraggersModelToView()
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view.isNull() && !m_draggersModelId.isNull())
    view->addModel(m_draggersModelId);
}

void HxSkDragger::removeDraggersModelFromView()
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view.isNull() && !m_draggersModelId.isNull())
    view->removeModel(m_draggersModelId);
}
