#pragma once

#include "lumiste/HxSkObjectIds.h"

#include "ge/HxGePoint3d.h"
#include "kit/HxSharedPtr.h"
#include "kit/HxString.h"

class HxSkExtendedView;

// Base of the interactive tools a view runs on its device. The view feeds it mouse and key
// events in device pixels; every operation answers result flags: kCursor (take the
// dragger's cursor), kRepaint, kFinish (the view finishes the dragger).
class HxSkDragger
{
public:
  enum ResultFlags : unsigned
  {
    kCursor = 1,
    kRepaint = 2,
    kFinish = 4
  };
  enum State
  {
    kWaiting = 0,
    kWorking = 1,
    kFinishing = 2
  };
  // Kinds of view change that notifyAboutViewChange reports.
  enum ViewChange
  {
    kZoom = 1,
    kPresetView = 4,
    kResized = 8
  };

  HxSkDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel);
  virtual ~HxSkDragger();

  // Keeps the previous dragger, which finish hands back; a null one keeps the dragger it had.
  virtual unsigned start(HxSharedPtr<HxSkDragger> previous, HxSkExtendedView* extendedView);
  // Called before each left press: makes the dragger working.
  virtual unsigned activate();
  virtual unsigned nextpoint(int x, int y);
  virtual unsigned nextpointup(int x, int y);
  virtual unsigned drag(int x, int y);
  // Enters finishing and returns the previous dragger.
  virtual HxSharedPtr<HxSkDragger> finish(unsigned& flags);
  virtual bool canFinish();
  virtual unsigned processEnter();
  virtual unsigned processBackspace();
  virtual unsigned processEscape();
  virtual unsigned processDelete();
  virtual unsigned processText(const HxString& text);
  virtual unsigned processMouseRightBtn(int x, int y);
  virtual unsigned drawInvalidate();
  virtual unsigned notifyAboutViewChange(int kind);
  // Back to waiting.
  virtual unsigned reset();
  virtual unsigned updateCursor();

  int state() const { return m_state; }
  bool needsFreeDrag() const { return m_bNeedFreeDrag; }
  int invalidateMode() const { return m_invalidateMode; }
  HxSkExtendedView* extendedView() const { return m_pExtendedView; }

  // The world point under a device point, in the active view's target plane.
  HxGePoint3d toEyeToWorld(int x, int y) const;
  // The device's active view opened for writing, or null.
  HxSkSmartPtr<HxSkGsView> getActiveSkViewPtr() const;
  void addDraggersModelToView();
  void removeDraggersModelFromView();

protected:
  HxSkGsDeviceId m_deviceId;
  HxSkModelId m_draggersModelId;
  HxSkExtendedView* m_pExtendedView = nullptr;
  int m_state = kWaiting;
  bool m_bAuxFlag = false;
  bool m_bNeedFreeDrag = false;
  int m_invalidateMode = 0;

private:
  HxSharedPtr<HxSkDragger> m_previous;
};
