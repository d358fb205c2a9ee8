#include "app/ViewCommands.h"

#include "common/ErrorText.h"
#include "app/HfnViewerMainWindow.h"
#include "common/StringConversion.h"
#include "app/ViewCommandIcons.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkVisualStyle.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

struct RenderModeCommand
{
  const char* text;
  const char* toolTip;
};

// In the order of HxSkGsView::RenderMode.
const RenderModeCommand kRenderModes[] = {
    {QT_TRANSLATE_NOOP("ViewCommands", "2D Optimized"), QT_TRANSLATE_NOOP("ViewCommands", "2D optimized wireframe")},
    {QT_TRANSLATE_NOOP("ViewCommands", "Wireframe"), QT_TRANSLATE_NOOP("ViewCommands", "Wireframe")},
    {QT_TRANSLATE_NOOP("ViewCommands", "Hidden Line"), QT_TRANSLATE_NOOP("ViewCommands", "Hidden line")},
    {QT_TRANSLATE_NOOP("ViewCommands", "Flat Shaded"), QT_TRANSLATE_NOOP("ViewCommands", "Flat shaded")},
    {QT_TRANSLATE_NOOP("ViewCommands", "Gouraud Shaded"), QT_TRANSLATE_NOOP("ViewCommands", "Gouraud shaded")},
    {QT_TRANSLATE_NOOP("ViewCommands", "Flat Shaded with Wireframe"),
     QT_TRANSLATE_NOOP("ViewCommands", "Flat shaded with wireframe")},
    {QT_TRANSLATE_NOOP("ViewCommands", "Gouraud Shaded with Wireframe"),
     QT_TRANSLATE_NOOP("ViewCommands", "Gouraud shaded with wireframe")}};

// A plane through the point across one world axis (0 X, 1 Y, 2 Z): its normal is the axis.
HxGePlane planeAcross(int axis, const HxGePoint3d& through)
{
  const HxGeVector3d axes[] = {HxGeVector3d::kXAxis, HxGeVector3d::kYAxis, HxGeVector3d::kZAxis};
  return HxGePlane(through, axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
}

} // namespace

ViewCommands::ViewCommands(HfnViewerMainWindow* window) : QObject(window), m_window(window)
{
  createRenderModes();
  createNavigation();
  createTools();
  setView(nullptr);
}

QString ViewCommands::collideHint()
{
  return tr("Collide: select side A and press Enter, drag it against the model, press Enter for the results");
}

QAction* ViewCommands::addCommand(const QString& name, const QString& text, const QString& toolTip,
                                  const QKeySequence& shortcut)
{
  auto* action = new QAction(viewCommandIcon(name), text, this);
  action->setObjectName(name);
  action->setToolTip(shortcut.isEmpty()
                         ? toolTip
                         : QStringLiteral("%1 (%2)").arg(toolTip, shortcut.toString(QKeySequence::NativeText)));
  action->setStatusTip(toolTip);
  if (!shortcut.isEmpty())
    action->setShortcut(shortcut);
  m_viewActions << action;
  return action;
}

QAction* ViewCommands::action(const QString& name) const
{
  for (QAction* a : m_viewActions)
    if (a->objectName() == name)
      return a;
  return nullptr;
}

void ViewCommands::createRenderModes()
{
  m_renderModes = new QActionGroup(this);
  m_renderModes->setExclusive(true);
  for (int mode = 0; mode < int(std::size(kRenderModes)); ++mode) {
    QAction* a = addCommand(QStringLiteral("RenderMode%1").arg(mode), tr(kRenderModes[mode].text),
                            tr(kRenderModes[mode].toolTip), QKeySequence(Qt::CTRL + Qt::Key_1 + mode));
    a->setCheckable(true);
    a->setData(mode);
    m_renderModes->addAction(a);
    connect(a, &QAction::triggered, this, [this, mode] {
      if (m_view)
        ErrorText::guard(m_window, [&] { m_view->setRenderMode(HxSkGsView::RenderMode(mode)); });
    });
  }
  m_visualStyles = new QMenu(tr("Visual Style"), m_window);
  m_visualStyles->setObjectName(QStringLiteral("VisualStyleMenu"));
  m_visualStyles->setIcon(viewCommandIcon(QStringLiteral("VisualStyle")));
  m_visualStyles->setToolTip(tr("Visual style of the active view"));
  connect(m_visualStyles, &QMenu::aboutToShow, this, &ViewCommands::fillVisualStyles);
}

void ViewCommands::fillVisualStyles()
{
  m_visualStyles->clear();
  if (!m_view)
    return;
  const HxSkSmartPtr<HxSkGsView> active = m_view->getActiveSkViewPtr();
  const HxSkVisualStyleId current = active ? active->getVisualStyle() : HxSkVisualStyleId();
  for (const HxSkVisualStyleId& style : m_view->databaseId().openObject()->getVisualStyles()) {
    const QString name = toQString(style.openObject()->getName());
    QAction* a = m_visualStyles->addAction(name);
    a->setCheckable(true);
    a->setChecked(style == current);
    connect(a, &QAction::triggered, this, [this, name] {
      if (m_view)
        ErrorText::guard(m_window, [&] { m_view->setVisualStyle(name); });
    });
  }
}

void ViewCommands::runOnView(void (HxSkUIBaseView::*command)())
{
  if (m_view)
    ErrorText::guard(m_window, [&] { (m_view->*command)(); });
}

void ViewCommands::createNavigation()
{
  connect(addCommand(QStringLiteral("ZoomExtents"), tr("Zoom Extents"), tr("Zoom to the whole model"),
                     QKeySequence(Qt::Key_Home)),
          &QAction::triggered, this, [this] { runOnView(&HxSkUIBaseView::zoomExtents); });
  connect(addCommand(QStringLiteral("ZoomWindow"), tr("Zoom Window"), tr("Zoom to a window drawn in the view")),
          &QAction::triggered, this, [this] { runOnView(&HxSkUIBaseView::runZoomWindow); });
  connect(addCommand(QStringLiteral("Pan"), tr("Pan"), tr("Pan the view")), &QAction::triggered, this,
          [this] { runOnView(&HxSkUIBaseView::runPan); });
  connect(addCommand(QStringLiteral("Orbit"), tr("Orbit"), tr("Orbit about the model")), &QAction::triggered, this,
          [this] { runOnView(&HxSkUIBaseView::runOrbit); });
  connect(addCommand(QStringLiteral("FreeOrbit"), tr("Free Orbit"), tr("Orbit freely about the model")),
          &QAction::triggered, this, [this] { runOnView(&HxSkUIBaseView::runFreeOrbit); });
  connect(addCommand(QStringLiteral("Regen"), tr("Regen"), tr("Regenerate the view"), QKeySequence(Qt::Key_F5)),
          &QAction::triggered, this, [this] {
            if (m_view)
              ErrorText::guard(m_window, [&] { m_view->runRegenAction(HxSkUIBaseView::kRegenAll); });
          });
}

void ViewCommands::createTools()
{
  connect(addCommand(QStringLiteral("Measure"), tr("Measure"), tr("Measure distances between snapped points"),
                     QKeySequence(Qt::CTRL + Qt::Key_M)),
          &QAction::triggered, this, [this] {
            if (m_view)
              ErrorText::guard(m_window, [&] { m_view->runMeasureDragger(false); });
          });
  connect(addCommand(QStringLiteral("MeasureSettings"), tr("Measure Settings..."), tr("Snap and marker settings")),
          &QAction::triggered, this, [this] { runOnView(&HxSkUIBaseView::showMeasureSettingsDlg); });

  QAction* cut = addCommand(QStringLiteral("CuttingPlane"), tr("Cutting Plane"),
                            tr("Add a cutting plane across the model and move it with the gizmo"));
  // A mode button as the others: pressed while the view is cut, a second click ends the cut.
  cut->setCheckable(true);
  connect(cut, &QAction::triggered, this, [this](bool on) {
    if (on) {
      addCuttingPlane(0);
    } else {
      runOnView(&HxSkUIBaseView::removeCuttingPlanes);
      runOnView(&HxSkUIBaseView::finishCuttingPlaneDragger);
    }
    updateRemoveCuttingPlanes();
  });
  m_cuttingPlaneAxes = new QMenu(tr("Cutting Plane"), m_window);
  const char* const axes[] = {QT_TR_NOOP("Across X"), QT_TR_NOOP("Across Y"), QT_TR_NOOP("Across Z")};
  for (int axis = 0; axis < 3; ++axis) {
    QAction* a = m_cuttingPlaneAxes->addAction(tr(axes[axis]));
    a->setObjectName(QStringLiteral("CuttingPlane%1").arg(QLatin1Char(char('X' + axis))));
    connect(a, &QAction::triggered, this, [this, axis] { addCuttingPlane(axis); });
  }
  connect(addCommand(QStringLiteral("RemoveCuttingPlanes"), tr("Remove cutting planes"),
                     tr("Remove the cutting planes of the active view")),
          &QAction::triggered, this, [this] { runOnView(&HxSkUIBaseView::removeCuttingPlanes); });
  connect(addCommand(QStringLiteral("CuttingPlaneProperties"), tr("Cutting Plane Options..."),
                     tr("How the cuts are filled")),
          &QAction::triggered, m_window, &HfnViewerMainWindow::cuttingPlaneProperties);

  connect(addCommand(QStringLiteral("HighlightStyles"), tr("Highlight Styles..."),
                     tr("How selected objects are highlighted")),
          &QAction::triggered, this, [this] {
            if (m_view)
              ErrorText::guard(m_window,
                               [&] { m_view->runHighlightStylesDialog(m_view->getHighlightStyle(), true, nullptr); });
          });
  connect(addCommand(QStringLiteral("Lighting"), tr("Lighting..."), tr("Default lighting of the active view")),
          &QAction::triggered, m_window, &HfnViewerMainWindow::showLightSettingsDialog);

  QAction* collide = m_window->collideAction();
  collide->setIcon(viewCommandIcon(QStringLiteral("Collide")));
  collide->setToolTip(collideHint());
  collide->setStatusTip(collideHint());
  collide->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_L));
}

void ViewCommands::addMenus(QMenuBar* menuBar, QMenu* tools)
{
  QMenu* view = new QMenu(tr("&View"), menuBar);
  view->setObjectName(QStringLiteral("ViewMenu"));
  menuBar->insertMenu(tools->menuAction(), view);
  QMenu* modes = view->addMenu(tr("Render Mode"));
  modes->addActions(m_renderModes->actions());
  view->addMenu(m_visualStyles);
  view->addSeparator();
  for (const char* name : {"ZoomExtents", "ZoomWindow", "Pan", "Orbit", "FreeOrbit"})
    view->addAction(action(QLatin1String(name)));
  view->addSeparator();
  view->addAction(action(QStringLiteral("Regen")));
  view->addAction(action(QStringLiteral("HighlightStyles")));
  view->addAction(action(QStringLiteral("Lighting")));

  QAction* first = tools->actions().value(0);
  QList<QAction*> commands;
  for (const char* name : {"Measure", "MeasureSettings"})
    commands << action(QLatin1String(name));
  tools->insertActions(first, commands);
  QMenu* cut = new QMenu(tr("Cutting Planes"), tools);
  cut->addActions(m_cuttingPlaneAxes->actions());
  cut->addAction(action(QStringLiteral("RemoveCuttingPlanes")));
  cut->addAction(action(QStringLiteral("CuttingPlaneProperties")));
  tools->insertMenu(first, cut);
  tools->insertSeparator(first);
}

void ViewCommands::addToNavigationBar(QToolBar* bar)
{
  for (QAction* mode : m_renderModes->actions())
    bar->addAction(mode);
  auto* styles = new QToolButton(bar);
  styles->setObjectName(QStringLiteral("VisualStyleButton"));
  styles->setMenu(m_visualStyles);
  styles->setPopupMode(QToolButton::InstantPopup);
  styles->setIcon(m_visualStyles->icon());
  styles->setToolTip(m_visualStyles->toolTip());
  bar->addWidget(styles);
  bar->addSeparator();
  for (const char* name : {"ZoomExtents", "ZoomWindow", "Pan", "Orbit", "FreeOrbit"})
    bar->addAction(action(QLatin1String(name)));
  bar->addSeparator();
  bar->addAction(action(QStringLiteral("Measure")));
  auto* cut = new QToolButton(bar);
  cut->setObjectName(QStringLiteral("CuttingPlaneButton"));
  cut->setDefaultAction(action(QStringLiteral("CuttingPlane")));
  cut->setMenu(m_cuttingPlaneAxes);
  cut->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addWidget(cut);
  bar->addAction(action(QStringLiteral("RemoveCuttingPlanes")));
  bar->addAction(m_window->collideAction());
  bar->addSeparator();
  bar->addAction(action(QStringLiteral("Regen")));
}

void ViewCommands::watchView(HxSkUIBaseView* view)
{
  connect(view, &HxSkUIBaseView::cuttingPlanesChangedSg, m_window,
          &HfnViewerMainWindow::updateStateRemoveCuttingPlanesButtonSl);
  connect(view, &HxSkUIBaseView::cuttingPlanesChangedSg, m_window, &HfnViewerMainWindow::updateSectioningButtonState);
  connect(view, &HxSkUIBaseView::renderModeChangedSg, this, &ViewCommands::updateRenderModeChecks);
  connect(view, &HxSkUIBaseView::isolateHideModeChangedSg, this, &ViewCommands::updateRegen);
}

void ViewCommands::setView(HxSkUIBaseView* view)
{
  m_view = view;
  for (QAction* a : m_viewActions)
    a->setEnabled(view != nullptr);
  m_visualStyles->setEnabled(view != nullptr);
  m_cuttingPlaneAxes->setEnabled(view != nullptr);
  // A view that has no active view yet has no planes to remove.
  action(QStringLiteral("RemoveCuttingPlanes"))->setEnabled(false);
  updateRenderModeChecks();
  updateRemoveCuttingPlanes();
  updateRegen();
}

void ViewCommands::updateRenderModeChecks()
{
  const HxSkSmartPtr<HxSkGsView> active =
      m_view && m_view->isDeviceSetUp() ? m_view->getActiveSkViewPtr() : HxSkSmartPtr<HxSkGsView>();
  const int mode = active ? int(active->getRenderMode()) : -1;
  for (QAction* a : m_renderModes->actions())
    a->setChecked(a->data().toInt() == mode);
  m_visualStyles->setEnabled(m_view && (!m_view->isDeviceSetUp() || m_view->usesVisualStyles()));
}

void ViewCommands::updateRemoveCuttingPlanes()
{
  // Without an active view there are no planes to count: the button keeps its state, which
  // the change of view set.
  const HxSkSmartPtr<HxSkGsView> active = m_view ? m_view->getActiveSkViewPtr() : HxSkSmartPtr<HxSkGsView>();
  if (active) {
    const bool cut = active->numCuttingPlanes() > 0;
    action(QStringLiteral("RemoveCuttingPlanes"))->setEnabled(cut);
    action(QStringLiteral("CuttingPlane"))->setChecked(cut);
  } else if (!m_view) {
    action(QStringLiteral("CuttingPlane"))->setChecked(false);
  }
}

void ViewCommands::updateRegen()
{
  // The drawing follows every change of the database by itself; what isolating and hiding
  // leave behind is what a regen is for.
  action(QStringLiteral("Regen"))->setEnabled(m_view && m_view->isIsolateHideMode());
}

void ViewCommands::addCuttingPlane(int axis)
{
  if (!m_view)
    return;
  ErrorText::guard(m_window, [&] {
    m_view->setupDevice();
    HxSkSmartPtr<HxSkGsView> active = m_view->getActiveSkViewPtr();
    if (!active)
      return;
    const HxGeExtents3d extents = active->getWorldExtents();
    const HxGePoint3d center = extents.isValidExtents()
                                   ? extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5
                                   : HxGePoint3d::kOrigin;
    active.release();
    if (m_view->addCuttingPlane(planeAcross(axis, center)))
      m_view->runCuttingPlaneDragger();
  });
}
