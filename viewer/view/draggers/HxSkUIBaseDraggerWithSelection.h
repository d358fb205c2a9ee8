#pragma once

#include "view/draggers/HxSkUIBaseDragger.h"

#include <QElapsedTimer>

class HxSkUIBaseView;
class HxSkUISelectDragger;
class QWidget;

// Base of the navigation draggers (pan, orbit, free orbit): a short click without movement
// is handed to the view's selection dragger as a pick, so the user selects without leaving
// navigation. Escape, Delete and the right button go to the selection dragger too.
class HxSkUIBaseDraggerWithSelection : public HxSkUIBaseDragger
{
public:
  enum SelectionFlags : std::uint8_t
  {
    kSelectionEnabled = 1,
    kSelectionInProcess = 2,
    kClickArmed = 4
  };

  HxSkUIBaseDraggerWithSelection(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel,
                                 HxSkUIBaseView* view, bool modelTreeMode, bool isolatePerSession,
                                 QWidget* parent = nullptr);

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  void onViewChanged(HxSkExtendedView* extendedView) override;
  unsigned nextpoint(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned drag(int x, int y) override;
  unsigned processEscape() override;
  unsigned processDelete() override;
  unsigned processMouseRightBtn(int x, int y) override;

  void setSelectionEnabled(bool enabled);
  bool isSelectionEnabled() const { return m_selectionFlags & kSelectionEnabled; }
  bool isSelectionInProcess() const { return m_selectionFlags & kSelectionInProcess; }
  bool isSelectionAllowed() const { return m_selectionFlags & kClickArmed; }

  HxSkUISelectDragger* m_pSelectDragger = nullptr;
  QElapsedTimer m_clickTimer;
  int m_clickTimeLimit = 1000;
  HxSkUIBaseView* m_pView = nullptr;
  double m_clickX = 0.0;
  double m_clickY = 0.0;
  std::uint8_t m_selectionFlags = kSelectionEnabled;

protected:
  // The click-to-select steps; derived draggers run them first in their own.
  unsigned selectionPress(int x, int y);
  unsigned selectionDrag(int x, int y);
  unsigned selectionRelease(int x, int y);
  // Milliseconds since the press; tests replace the clock.
  virtual qint64 clickElapsed() const { return m_clickTimer.elapsed(); }
};
