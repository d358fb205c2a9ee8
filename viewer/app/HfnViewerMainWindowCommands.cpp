// HfnViewerMainWindow: the commands on the current view that need the window, and the state
// of the window that follows the current view.
#include "app/HfnViewerMainWindow.h"

#include "app/StatusPrompt.h"

#include "common/ErrorText.h"
#include "app/ViewCommands.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "tools/HxSkUICuttingPlaneParamsDlg.h"
#include "tools/HxSkUILightSettingsDlg.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>
#include <QColorDialog>
#include <QFileInfo>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

// Goes tab by tab in tab order and searches each page's whole subtree, so several views nested in
// one page are all found; without a tab widget the list is empty.
QList<HxSkUIBaseView*> HfnViewerMainWindow::allViews() const
{
  QList<HxSkUIBaseView*> views;
  if (m_fileTabs)
    for (int i = 0; i < m_fileTabs->count(); ++i)
      views << m_fileTabs->widget(i)->findChildren<HxSkUIBaseView*>();
  return views;
}

void HfnViewerMainWindow::onCurrentViewChanged()
{
  HxSkUIBaseView* view = currentView();
  // The collide tool is a command of the window on the view it shows: the button, its Escape
  // and the results in the palette are the window's. Another view shown ends it; the view's
  // own tools (a measurement, a cutting plane's gizmo, a rectangle begun) stay with it.
  if (m_shownView && m_shownView != view)
    ErrorText::guard(this, [&] { m_shownView->finishCollideDragger(); });
  // Stored only after the old view's collide tool has ended, since the check above needs the
  // previous value. The QPointer turns null when its view is deleted, so a closed view is skipped
  // there.
  m_shownView = view;
  m_prompt->currentViewChanged(view);
  m_commands->setView(view);
  const bool open = m_fileTabs->count() > 0;
  // Closing needs only a tab, while export and saving need a view: a page without one can still be
  // closed.
  m_closeAction->setEnabled(open);
  m_exportPdfAction->setEnabled(view != nullptr);
  m_saveAsAction->setEnabled(view != nullptr);
  const QString file = open ? m_fileTabs->tabText(m_fileTabs->currentIndex()) : QString();
  setWindowTitle(file.isEmpty() ? tr("HFN Viewer") : tr("%1 - HFN Viewer").arg(file));
  followCurrentTool();
}

// Derives button, Escape and prompt from what the view reports, so it can be called again at any
// time; no view counts as not colliding.
void HfnViewerMainWindow::followCurrentTool()
{
  HxSkUIBaseView* view = currentView();
  const bool colliding = view && view->runsCollideTool();
  if (m_collideAction->isChecked() != colliding) {
    // setChecked would emit toggled as a click does; blocked, this only shows the state and starts
    // or ends no tool.
    const QSignalBlocker blocker(m_collideAction);
    m_collideAction->setChecked(colliding);
  }
  m_endCollide->setEnabled(colliding);
  m_prompt->setCommandPrompt(colliding ? ViewCommands::collideHint() : QString());
}

void HfnViewerMainWindow::updateStateRemoveCuttingPlanesButtonSl()
{
  m_commands->updateRemoveCuttingPlanes();
}

// Copies from the active view into the options, not the other way. Without an active view or
// planes it returns early, and the options keep the fill they last held.
void HfnViewerMainWindow::updateSectioningButtonState()
{
  HxSkUIBaseView* view = currentView();
  HxSkSmartPtr<HxSkGsView> active = view ? view->getActiveSkViewPtr() : HxSkSmartPtr<HxSkGsView>();
  if (!active || active->numCuttingPlanes() == 0)
    return;
  std::uint32_t fillColor = 0, patternColor = 0;
  HxSkGsView::CuttingPlaneFillStyle style = HxSkGsView::kCheckerboard;
  const bool filled = active->getSectionFilling(fillColor);
  const bool patterned = active->getSectionFillPattern(style, patternColor);
  // Taken by reference, so the setters below change the view's own options and not a copy.
  HxSkUISectioningOptions& options = view->getSectioningOptions();
  options.setFilled(filled);
  options.setFillingColor(fillColor);
  options.setFillingPatternEnabled(patterned);
  options.setFillingPatternStyle(style);
  options.setFillingPatternColor(patternColor);
}

void HfnViewerMainWindow::showLightSettingsDialog()
{
  HxSkUIBaseView* view = currentView();
  if (!view)
    return;
  ErrorText::guard(this, [&] {
    view->setupDevice();
    HxSkUILightSettingsDlg dialog(view->getActiveSkViewId(), this);
    // Cancel leaves without a repaint. The device id is checked after the dialog closes, right
    // before the device is opened for writing.
    if (dialog.exec() != QDialog::Accepted || view->deviceId().isNull())
      return;
    // The device is invalidated before the widget is asked to repaint, so the paint that follows
    // finds it marked for redrawing.
    view->deviceId().openObject(HxSk::kForWrite)->invalidate();
    view->update();
  });
}

void HfnViewerMainWindow::cuttingPlaneProperties()
{
  HxSkUIBaseView* view = currentView();
  if (!view)
    return;
  ErrorText::guard(this, [&] {
    HxSkUICuttingPlaneParamsDlg dialog(view, this);
    dialog.exec();
  });
}

void HfnViewerMainWindow::chooseBackgroundColor()
{
  const uint32_t c = m_appearance.m_bgColor;
  // Red sits in the lowest byte, then green, then blue: 0xFF302010 gives red 16, green 32, blue
  // 48.
  const QColor current(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
  const QColor chosen =
      QColorDialog::getColor(current, this, tr("Background color"), QColorDialog::DontUseNativeDialog);
  // A cancelled chooser returns an invalid colour; that or an unchanged pick ends here, before
  // anything is stored.
  if (!chosen.isValid() || chosen == current)
    return;
  // The top byte is carried over from the old value, as the chooser sets only the other three.
  m_appearance.m_bgColor =
      (c & 0xFF000000u) | uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
  m_appearance.writeInRegister();
  applyAppearanceToViews();
  refreshAppearanceButton();
}

void HfnViewerMainWindow::applyAppearanceToViews()
{
  // The old background is compared while the arguments are evaluated, before the view receives the
  // new set.
  for (HxSkUIBaseView* view : allViews())
    ErrorText::guard(this, [&] {
      // A view already showing the background has nothing to repaint it for.
      view->setAppearanceOptions(m_appearance, view->appearanceOptions().m_bgColor == m_appearance.m_bgColor);
    });
}
