#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

class HfnViewerMainWindow;
class HxSkUIBaseView;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

// The commands that act on the main window's current view: render modes and visual styles,
// zooming and the navigation draggers, measuring, cutting planes, collisions, regen,
// highlight styles and lighting. They live in the "View" and "Tools" menus and on the
// navigation bar, and follow the current view: disabled without one, checked as it draws.
class ViewCommands : public QObject
{
  Q_OBJECT

public:
  explicit ViewCommands(HfnViewerMainWindow* window);

  // Fills the "View" menu and adds the tool commands to the given menu.
  void addMenus(QMenuBar* menuBar, QMenu* tools);
  // Puts the commands on the navigation bar.
  void addToNavigationBar(QToolBar* bar);
  // Follows a new view's changes; called once for each view the window makes.
  void watchView(HxSkUIBaseView* view);

  // A command by its object name (for example "ZoomExtents", "RenderMode4"), or null.
  QAction* action(const QString& name) const;
  // The hint the collide tool shows while it runs.
  static QString collideHint();

public slots:
  // The current view changed: the commands act on it from now on.
  void setView(HxSkUIBaseView* view);
  // Enables "Remove cutting planes" exactly while the current view has cutting planes.
  void updateRemoveCuttingPlanes();
  void updateRenderModeChecks();
  void updateRegen();

private:
  QAction* addCommand(const QString& name, const QString& text, const QString& toolTip,
                      const QKeySequence& shortcut = QKeySequence());
  void createRenderModes();
  void createNavigation();
  void createTools();
  void fillVisualStyles();
  void addCuttingPlane(int axis);
  void runOnView(void (HxSkUIBaseView::*command)());

  HfnViewerMainWindow* m_window;
  QPointer<HxSkUIBaseView> m_view;
  QActionGroup* m_renderModes = nullptr;
  QMenu* m_visualStyles = nullptr;
  QMenu* m_cuttingPlaneAxes = nullptr;
  QList<QAction*> m_viewActions;
};
