// What a new user meets in the first hour, driven through the main window: the orbit keeps a
// model upright, the render-mode shortcuts keep the camera, and the property palette at its
// default width shows values whole. The suite's name puts it into the run under a real
// display too, where the frames are compared.
#include "MainWindowTestSupport.h"

#include "CorpusFolder.h"

#include "app/HfnViewerMainWindow.h"
#include "app/HxSkUIPalettePanel.h"
#include "app/SplitterSettings.h"
#include "app/ViewCommands.h"
#include "common/StringConversion.h"
#include "common/ViewerSettings.h"
#include "controls/HxSkUIObjectNativeProperties.h"
#include "explorer/HxSkUIBaseObjectExplorer.h"
#include "explorer/HxSkUIPXMNodesProperties.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSelectionSet.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

const QString kWallSample =
    QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc");

class ViewWidgetFirstHourTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
    createWindow();
  }

  // Opens the sample and shows the window at its first-start layout; the view, set up.
  HxSkUIBaseView* openWall() { return openShown(kWallSample); }

  HxSkUIBaseView* openShown(const QString& path)
  {
    open(path);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Shortcuts reach only the active window, which a display without a window manager
    // leaves to the program.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    HxSkUIBaseView* view = window->currentView();
    if (view)
      view->setupDevice();
    return view;
  }

  // The sample opened with its source tree and property sets in the palette; the view.
  HxSkUIBaseView* openWallWithProperties()
  {
    HxSkIfcImportParams& params = window->importParameters()->ifcParams;
    params.setNeedPXMTree(true);
    params.setNeedCollectPropertiesInPXM(true);
    return openWall();
  }

  HxSkUIPalettePanel* palette() const { return window->findChild<HxSkUIPalettePanel*>(); }

  // The item reached from the tree's root through children whose captions start so, each
  // opened on the way; null where one is missing.
  QTreeWidgetItem* itemAlong(std::initializer_list<const char*> captions) const
  {
    QTreeWidgetItem* item = palette() ? palette()->explorer()->rootItem() : nullptr;
    for (const char* caption : captions) {
      if (!item)
        return nullptr;
      item->setExpanded(true);
      item = childStartingWith(item, caption);
    }
    return item;
  }

  static HxSkSmartPtr<HxSkGsView> camera(HxSkUIBaseView* view) { return view->getActiveSkViewPtr(); }

  static void mouse(HxSkUIBaseView* view, QEvent::Type type, QPoint at, Qt::MouseButtons held)
  {
    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }

  // Frames are read back only from a window system's GL surface.
  static bool drawsFrames(HxSkUIBaseView* view)
  {
    return QGuiApplication::platformName() == QLatin1String("xcb") && view->context() && view->context()->isValid();
  }

  static QRect inkBounds(const QImage& image)
  {
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background)
          ink |= QRect(x, y, 1, 1);
    return ink;
  }
};

} // namespace

// Dragging far up or down with the orbit stops where the camera looks straight down or along
// the horizon: the eye never goes below the orbit centre nor over the pole, which would turn
// the model upside down.
TEST_F(ViewWidgetFirstHourTest, AnOrbitDragStopsAtTheHorizonAndStraightDown)
{
  HxSkUIBaseView* view = openWall();
  ASSERT_NE(view, nullptr);
  const QPoint press(view->width() / 2, view->height() / 2);
  const int size = std::max(view->width(), view->height());
  const struct
  {
    int dy;        // mouse travel, in viewport sizes
    double pitchZ; // the view direction's z the tilt ends at
  } cases[] = {{1, -1.0}, {-1, 0.0}, {3, -1.0}, {-3, 0.0}};
  const HxSkSmartPtr<HxSkGsView> opened = camera(view);
  const HxGePoint3d position = opened->position(), target = opened->target();
  const HxGeVector3d up = opened->upVector();
  const double fieldWidth = opened->fieldWidth(), fieldHeight = opened->fieldHeight();
  ASSERT_LT((target - position).normal().z, -0.1) << "the sample opens looking down on the wall";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    camera(view)->setView(position, target, up, fieldWidth, fieldHeight);
    mouse(view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    const HxGePoint3d centre = *view->getDraggerViewCenter();
    // On the way the camera passes the limit in small steps, as a real drag does.
    for (int step = 1; step <= 20; ++step) {
      mouse(view, QEvent::MouseMove, press + QPoint(0, c.dy * size * step / 20), Qt::LeftButton);
      const HxSkSmartPtr<HxSkGsView> gs = camera(view);
      const HxGeVector3d direction = (gs->target() - gs->position()).normal();
      EXPECT_LE(direction.z, 1e-9) << "looks up from below at step " << step;
      EXPECT_GE(gs->upVector().z, -1e-9) << "over the pole at step " << step;
      EXPECT_GE(gs->position().z, centre.z - 1e-6 * gs->position().distanceTo(centre));
    }
    const HxGeVector3d end = (camera(view)->target() - camera(view)->position()).normal();
    EXPECT_NEAR(end.z, c.pitchZ, 1e-9);
    mouse(view, QEvent::MouseButtonRelease, press + QPoint(0, c.dy * size), Qt::NoButton);
    // A small drag back tilts again from there.
    mouse(view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, press - QPoint(0, c.dy * size / 20), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, press - QPoint(0, c.dy * size / 20), Qt::NoButton);
    const HxGeVector3d back = (camera(view)->target() - camera(view)->position()).normal();
    EXPECT_GT(std::abs(back.z - end.z), 0.01);
  }
}

// Each render-mode shortcut, Ctrl+1 (2D optimized) among them, changes how the model draws
// and nothing of where the camera is, in a parallel and a perspective view.
TEST_F(ViewWidgetFirstHourTest, RenderModeShortcutsKeepTheCamera)
{
  HxSkUIBaseView* view = openWall();
  ASSERT_NE(view, nullptr);
  for (const HxSkGsView::Projection projection : {HxSkGsView::kParallel, HxSkGsView::kPerspective}) {
    SCOPED_TRACE(int(projection));
    camera(view)->setView({6, -9, 7}, {0.5, 0.2, 1.2}, {0, 0, 1}, 9, 7, projection);
    const HxGeMatrix3d placed = camera(view)->worldToDeviceMatrix();
    QRect wireframe;
    for (const int mode : {1, 4, 0, 6, 0}) {
      SCOPED_TRACE(mode);
      QTest::keyClick(window.get(), Qt::Key(Qt::Key_1 + mode), Qt::ControlModifier);
      const HxSkSmartPtr<HxSkGsView> gs = camera(view);
      ASSERT_EQ(int(gs->getRenderMode()), mode) << "the shortcut reaches the view";
      EXPECT_TRUE(gs->position().isEqualTo({6, -9, 7}));
      EXPECT_TRUE(gs->target().isEqualTo({0.5, 0.2, 1.2}));
      EXPECT_EQ(gs->fieldWidth(), 9);
      EXPECT_EQ(gs->fieldHeight(), 7);
      EXPECT_EQ(gs->isPerspective(), projection == HxSkGsView::kPerspective);
      EXPECT_TRUE(gs->worldToDeviceMatrix().isEqualTo(placed));
      if (!drawsFrames(view) || (mode != 1 && mode != 0))
        continue;
      // The two line modes draw the same edges: their ink covers the same part of the frame.
      QCoreApplication::processEvents();
      view->updateGL();
      const QRect ink = inkBounds(view->grabFrameBuffer());
      ASSERT_FALSE(ink.isEmpty());
      if (mode == 1)
        wireframe = ink;
      else
        for (const int edge : {ink.left() - wireframe.left(), ink.right() - wireframe.right(),
                               ink.top() - wireframe.top(), ink.bottom() - wireframe.bottom()})
          EXPECT_LE(std::abs(edge), 3);
    }
  }
}

// At the palette's first-start width the wall's property sets show every quantity with its
// unit whole and in sight; a name that would crowd the values out is elided instead. (A
// free text longer than the row can give is cut at its end.)
TEST_F(ViewWidgetFirstHourTest, ThePaletteAtItsDefaultWidthShowsValuesWhole)
{
  openWallWithProperties();
  HxSkUIPalettePanel* palette = this->palette();
  ASSERT_NE(palette, nullptr);
  ASSERT_LE(palette->width(), SplitterSettings::firstStartPaletteWidth(*palette) + 16) << "the first-start width";
  QTreeWidgetItem* wall =
      itemAlong({"IfcProject Default Project", "IfcSite Default Site", "IfcBuilding Default Building",
                 "IfcBuildingStorey Default Building Storey", "IfcWallStandardCase Wall for Test Example"});
  ASSERT_NE(wall, nullptr);
  palette->explorer()->setCurrentItem(wall);
  QCoreApplication::processEvents();
  auto* node = window->findChild<HxSkUIPXMNodesProperties*>();
  ASSERT_NE(node, nullptr);
  QTreeWidget* tree = node->tree();
  ASSERT_NE(tree, nullptr);
  // A number, with its unit when it has one.
  const QRegularExpression kQuantity(QStringLiteral("^[-+]?[0-9][0-9.,eE+-]*( \\S+)?$"));
  int values = 0, quantities = 0;
  bool longName = false;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    QWidget* control = tree->itemWidget(*it, 1);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit && control)
      edit = control->findChild<QLineEdit*>();
    if (!edit || edit->text().isEmpty() || !edit->isVisible())
      continue;
    SCOPED_TRACE((*it)->text(0).toStdString() + " = " + edit->text().toStdString());
    const QRect shown(edit->mapTo(tree->viewport(), QPoint(0, 0)), edit->size());
    EXPECT_LE(shown.right(), tree->viewport()->width()) << "the value runs out of sight";
    ++values;
    if (!kQuantity.match(edit->text()).hasMatch())
      continue;
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 6, edit->width()) << "the value is cut";
    ++quantities;
    longName = longName || (*it)->text(0) == QLatin1String("ThermalTransmittance");
  }
  EXPECT_GT(quantities, 0);
  EXPECT_GE(values, 3);
  EXPECT_TRUE(longName) << "the wall's property sets are shown";
}

// On an IFC building's native page at the palette's first-start width, each attribute's name
// shows whole, or, cut short to leave its value room, shows whole in its tip at a hover.
TEST_F(ViewWidgetFirstHourTest, ThePalettesCutNamesShowWholeAtAHover)
{
  openWallWithProperties();
  HxSkUIPalettePanel* palette = this->palette();
  ASSERT_NE(palette, nullptr);
  QTreeWidgetItem* building = itemAlong({"IfcProject", "IfcSite", "IfcBuilding "});
  ASSERT_NE(building, nullptr);
  palette->explorer()->setCurrentItem(building);
  QCoreApplication::processEvents();
  auto* native = window->findChild<HxSkUIObjectNativeProperties*>();
  ASSERT_NE(native, nullptr);
  palette->propertiesTabs()->setCurrentWidget(native);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QTreeWidget* tree = native->tree();
  ASSERT_NE(tree, nullptr);
  int names = 0, cut = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const QString name = (*it)->text(0);
    // The name's cell: from the row's start after its indentation to the end of the column.
    const QRect row = tree->visualItemRect(*it);
    const QRect cell(row.topLeft(), QPoint(tree->columnWidth(0) - 1, row.bottom()));
    if (name.isEmpty() || !cell.isValid() || (*it)->isFirstColumnSpanned())
      continue;
    ++names;
    const bool whole = cell.left() + tree->fontMetrics().horizontalAdvance(name) + 8 <= tree->columnWidth(0);
    if (whole)
      continue;
    ++cut;
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, cell.center(), tree->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(tree->viewport(), &hover);
    EXPECT_EQ(QToolTip::text().section(QLatin1Char('\n'), 0, 0), name)
        << "the cut name " << name.toStdString() << " is one hover away";
  }
  QToolTip::hideText();
  EXPECT_GE(names, 5);
  EXPECT_GT(cut, 0) << "the page's long names give way to the values";
}

// Where nothing fixes how a file is first drawn, a 3D model (a mesh, a building, a part)
// opens shaded; a drawing keeps the plan view its importer gives it, flat as a sheet.
TEST_F(ViewWidgetFirstHourTest, AModelOpensShadedADrawingIn2D)
{
  ViewerSettings().setValue("settings/import_params/stl/flag", 3 | 8);
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  ViewerSettings().setValue("settings/import_params/dtk/flag", 4);
  ViewerSettings().setValue("settings/import_params/dwg/flag", 4);
  const struct
  {
    QString path;
    HxSkGsView::RenderMode mode;
  } cases[] = {
      {writeFile(QStringLiteral("triangle.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n"), HxSkGsView::kGouraudShaded},
      {writeFile(QStringLiteral("triangle.stl"),
                 "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 1\n"
                 "endloop\nendfacet\nendsolid t\n"),
       HxSkGsView::kGouraudShaded},
      {kWallSample, HxSkGsView::kGouraudShaded},
      {QStringLiteral(HFN_SOURCE_DIR "/tests/samples/opencascade/screw.step"), HxSkGsView::kGouraudShaded},
      {writeFile(QStringLiteral("line.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n"
                                             "5\n31\n0\n0\nENDSEC\n0\nEOF\n"),
       HxSkGsView::kFlatShaded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    open(c.path);
    HxSkUIBaseView* view = window->currentView();
    ASSERT_NE(view, nullptr);
    view->setupDevice();
    EXPECT_EQ(view->getActiveSkViewId().openObject()->getRenderMode(), c.mode);
  }
}

// A database without a device gets one from the view, in the mode the view gives every view
// it makes, 2D-optimized, whatever its file held: a scene stream saved without a device, and
// a mesh whose import's device is gone.
TEST_F(ViewWidgetFirstHourTest, ADatabaseWithoutADeviceGetsA2DOptimizedView)
{
  const QString stream = dir.filePath(QStringLiteral("no-device.lsf"));
  HxSkDatabaseId made = hxSkGetFactory().createDatabase();
  {
    HxSkSmartPtr<HxSkDatabase> db = made.openObject(HxSk::kForWrite);
    const HxSkEntityId entity =
        db->createModel(HxString(L"Model")).openObject(HxSk::kForWrite)->appendEntity(HxString(L"t"));
    entity.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {3, 0, 1, 2});
    db->writeFile(toHxString(stream));
  }
  hxSkGetFactory().removeDatabase(made);
  HxSkDatabaseId mesh = hxSkGetFactory().importFile(
      toHxString(writeFile(QStringLiteral("triangle.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n")));
  for (const HxSkGsDeviceId& device : mesh.openObject()->getGsDevices())
    mesh.openObject(HxSk::kForWrite)->removeGsDevice(device);
  for (HxSkDatabaseId database : {hxSkGetFactory().readFile(toHxString(stream)), mesh}) {
    SCOPED_TRACE(toQString(database.openObject()->getFilePath()).toStdString());
    ASSERT_TRUE(database.openObject()->getGsDevices().empty());
    {
      HxSkUIBaseView view(database, HxSkGsDeviceId());
      view.setupDevice();
      EXPECT_EQ(database.openObject()->getGsDevices().size(), 1u);
      EXPECT_EQ(view.getActiveSkViewId().openObject()->getRenderMode(), HxSkGsView::k2DOptimized);
    }
    hxSkGetFactory().removeDatabase(database);
  }
}

// A building's rooms do not hide it: they come in hidden, stay in the tree (shown as hidden
// items are) and come back with the tree's Unhide.
TEST_F(ViewWidgetFirstHourTest, RoomsStartHiddenAndTheTreeShowsThemOnDemand)
{
  HxSkIfcImportParams& params = window->importParameters()->ifcParams;
  params.setNeedPXMTree(true);
  HFN_SKIP_WITHOUT_CORPUS();
  const QString file = QString::fromStdString((hfn_test::corpusFolder() / "ifc/real2/bimserver2_TST.ifc").string());
  HxSkUIBaseView* view = openShown(file);
  ASSERT_NE(view, nullptr);
  auto* explorer = qobject_cast<HxSkUIPXMObjectTreeExplorer*>(palette()->explorer());
  ASSERT_NE(explorer, nullptr);
  // Every item of the tree, opened down to its leaves.
  QTreeWidgetItem* room = nullptr;
  for (QTreeWidgetItemIterator it(explorer); *it && !room; ++it) {
    (*it)->setExpanded(true);
    if ((*it)->text(0).startsWith(QLatin1String("IfcSpace ")))
      room = *it;
  }
  ASSERT_NE(room, nullptr) << "the room is in the tree";
  EXPECT_EQ(room->foreground(0).color(), QColor(Qt::gray));
  explorer->setCurrentItem(room);
  QCoreApplication::processEvents();
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull());
  ASSERT_FALSE(chosen->isEmpty());
  const HxSkEntityId entity = chosen->items().front().entity;
  EXPECT_FALSE(entity.openObject()->getVisibility()) << "the room is not drawn at first";
  // The room's page lists its visibility while the room is hidden, a visible entity having
  // nothing to tell of it.
  const auto visibilityBox = [&]() -> QCheckBox* {
    auto* node = window->findChild<HxSkUIPXMNodesProperties*>();
    for (QTreeWidgetItemIterator it(node ? node->tree() : nullptr); node && *it; ++it)
      if ((*it)->text(0) == QLatin1String("Visibility") && node->tree()->itemWidget(*it, 1)) {
        QWidget* control = node->tree()->itemWidget(*it, 1);
        return qobject_cast<QCheckBox*>(control) ? qobject_cast<QCheckBox*>(control) : control->findChild<QCheckBox*>();
      }
    return nullptr;
  };
  ASSERT_NE(visibilityBox(), nullptr) << "the hidden room's page has its Visibility box";
  EXPECT_FALSE(visibilityBox()->isChecked());
  if (!drawsFrames(view))
    GTEST_SKIP() << "the render device updates only on a window system's GL surface";
  std::unique_ptr<QMenu> menu(explorer->buildContextMenu(room));
  QAction* unhide = nullptr;
  for (QAction* action : menu->actions())
    unhide = action->text() == QLatin1String("Unhide") ? action : unhide;
  ASSERT_NE(unhide, nullptr);
  // The tree scrolled to the room stays there, and the palette's page of the room shows it
  // visible once the room is back.
  explorer->resize(explorer->width(), 120);
  explorer->scrollToItem(room, QAbstractItemView::PositionAtCenter);
  QCoreApplication::processEvents();
  const int scrolled = explorer->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0) << "the room lies below the tree's first rows";
  ModalCloser closer;
  unhide->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(closer.texts(), QStringList());
  EXPECT_TRUE(entity.openObject()->getVisibility());
  EXPECT_NE(room->foreground(0).color(), QColor(Qt::gray));
  EXPECT_EQ(explorer->verticalScrollBar()->value(), scrolled) << "Unhide keeps the tree where it was";
  EXPECT_EQ(visibilityBox(), nullptr) << "the palette no longer shows the room hidden";
}

// At the palette's first-start width an IFC object's native page shows its GlobalId and its
// name, each beside its attribute's name, all three whole.
TEST_F(ViewWidgetFirstHourTest, ThePaletteAtItsFirstStartWidthShowsAGlobalIdWhole)
{
  openWallWithProperties();
  HxSkUIPalettePanel* palette = this->palette();
  ASSERT_NE(palette, nullptr);
  QTreeWidgetItem* storey = itemAlong({"IfcProject", "IfcSite", "IfcBuilding ", "IfcBuildingStorey"});
  ASSERT_NE(storey, nullptr);
  palette->explorer()->setCurrentItem(storey);
  QCoreApplication::processEvents();
  auto* native = window->findChild<HxSkUIObjectNativeProperties*>();
  ASSERT_NE(native, nullptr);
  palette->propertiesTabs()->setCurrentWidget(native);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QTreeWidget* tree = native->tree();
  ASSERT_NE(tree, nullptr);
  QStringList seen;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const QString name = (*it)->text(0);
    if (name != QLatin1String("GlobalId") && name != QLatin1String("Name"))
      continue;
    auto* edit = qobject_cast<QLineEdit*>(tree->itemWidget(*it, 1));
    if (!edit && tree->itemWidget(*it, 1))
      edit = tree->itemWidget(*it, 1)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << name.toStdString();
    SCOPED_TRACE(name.toStdString() + " = " + edit->text().toStdString());
    const QRect cell = tree->visualItemRect(*it);
    EXPECT_LE(cell.left() + tree->fontMetrics().horizontalAdvance(name), tree->columnWidth(0))
        << "the attribute's name is cut";
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 6, edit->width()) << "the value is cut";
    EXPECT_LE(edit->mapTo(tree->viewport(), QPoint(edit->width(), 0)).x(), tree->viewport()->width());
    seen << name;
  }
  EXPECT_EQ(seen, (QStringList{"GlobalId", "Name"}));
}

namespace {

// A cube of the given edge from the origin, as an OBJ file in the test's folder.
QByteArray cubeObj(double size)
{
  QByteArray text = "o cube\n";
  for (int i = 0; i < 8; ++i)
    text += "v " + QByteArray::number((i & 1) ? size : 0) + " " + QByteArray::number((i & 2) ? size : 0) + " " +
            QByteArray::number((i & 4) ? size : 0) + "\n";
  const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
  for (const auto& face : faces)
    text += "f " + QByteArray::number(face[0]) + " " + QByteArray::number(face[1]) + " " + QByteArray::number(face[2]) +
            " " + QByteArray::number(face[3]) + "\n";
  return text;
}

QPoint devicePoint(HxSkUIBaseView* view, const HxGePoint3d& world)
{
  const HxGePoint3d p = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint(world);
  return view->toWidgetPoint(int(std::lround(p.x)), int(std::lround(p.y)));
}

} // namespace

// A tool belongs to its view. The collide command, whose button, Escape and results are the
// window's, ends when another tab is shown; every other tool stays with its view, out of
// sight and out of the window's state while another tab is shown, and back with its prompt
// when its tab is; closing its tab ends it and leaves the window's state clear.
TEST_F(ViewWidgetFirstHourTest, EveryToolEndsOrStaysWithItsViewWhenTheTabChanges)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  QStatusBar* bar = window->statusBar();
  QAction* collide = window->collideAction();
  const auto command = [this](const char* name) {
    return [this, name](HxSkUIBaseView*) { window->viewCommands()->action(QLatin1String(name))->trigger(); };
  };
  const struct
  {
    const char* tool;
    std::function<void(HxSkUIBaseView*)> start;
    bool endsWithTheTab;
  } cases[] = {
      {"collide", [collide](HxSkUIBaseView*) { collide->trigger(); }, true},
      {"measure", command("Measure"), false},
      {"zoom window", command("ZoomWindow"), false},
      {"cutting plane", command("CuttingPlane"), false},
      {"selection rectangle",
       [](HxSkUIBaseView* view) {
         mouse(view, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
         mouse(view, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
         mouse(view, QEvent::MouseMove, QPoint(40, 40), Qt::NoButton);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    HxSkUIBaseView* other = openShown(writeFile(QStringLiteral("other.obj"), cubeObj(1)));
    HxSkUIBaseView* view = openShown(writeFile(QStringLiteral("tool.obj"), cubeObj(1)));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(view, nullptr);
    other->setupDevice();
    c.start(view);
    const HxSkDragger* tool = c.tool == QLatin1String("selection rectangle") ? nullptr : view->activeDragger().get();
    const QString prompt = bar->currentMessage();
    ASSERT_FALSE(prompt.isEmpty()) << "the tool says what it waits for";
    EXPECT_EQ(collide->isChecked(), c.tool == QLatin1String("collide"));

    window->fileTabs()->setCurrentIndex(window->fileTabs()->indexOf(other->parentWidget()->parentWidget()));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->currentView(), other);
    EXPECT_FALSE(collide->isChecked()) << "the other tab runs no collide";
    EXPECT_EQ(bar->currentMessage(), QString()) << "no prompt of a tool out of sight";
    EXPECT_FALSE(other->runsCollideTool());
    // Enter on the other tab reaches nothing of the tool.
    QTest::keyClick(other, Qt::Key_Return);

    window->fileTabs()->setCurrentIndex(window->fileTabs()->indexOf(view->parentWidget()->parentWidget()));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->currentView(), view);
    if (c.endsWithTheTab) {
      EXPECT_FALSE(view->runsCollideTool()) << "the window's command ended with its tab";
      EXPECT_FALSE(collide->isChecked());
      EXPECT_EQ(bar->currentMessage(), QString());
    } else {
      if (tool)
        EXPECT_EQ(view->activeDragger().get(), tool) << "the tool waits in its view";
      else
        EXPECT_NE(view->selectDragger()->frameMode(), 0) << "the rectangle waits for its other corner";
      EXPECT_EQ(bar->currentMessage(), prompt) << "its prompt is back";
      EXPECT_FALSE(collide->isChecked());
    }
    // The tool's tab closed while the tool runs: nothing of it is left in the window.
    c.start(view);
    window->closeFileTab(window->fileTabs()->indexOf(view->parentWidget()->parentWidget()));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->currentView(), other);
    EXPECT_FALSE(collide->isChecked());
    EXPECT_EQ(bar->currentMessage(), QString());
    window->closeFileTab(0);
  }
}

// Each step of a tool that takes steps says in the status bar what it waits for: a
// measurement its first, then its second point, a zoom window its corners, a cut its plane.
TEST_F(ViewWidgetFirstHourTest, EveryStepOfAToolSaysWhatToDo)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  HxSkUIBaseView* view = openShown(writeFile(QStringLiteral("cube.obj"), cubeObj(1)));
  ASSERT_NE(view, nullptr);
  QStatusBar* bar = window->statusBar();
  const auto hover = [&](const QPoint& at) { mouse(view, QEvent::MouseMove, at, Qt::NoButton); };
  const auto click = [&](const QPoint& at) {
    hover(at);
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
  };
  ModalCloser closer;
  window->viewCommands()->action(QStringLiteral("Measure"))->trigger();
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("first point"))) << bar->currentMessage().toStdString();
  const QPoint corner = devicePoint(view, {1, 1, 1}), other = devicePoint(view, {0, 1, 1});
  click(corner);
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("second point"))) << bar->currentMessage().toStdString();
  click(other);
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("first point"))) << bar->currentMessage().toStdString();
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(bar->currentMessage(), QString()) << "Escape ends the measurement and its prompt";

  window->viewCommands()->action(QStringLiteral("ZoomWindow"))->trigger();
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("first corner"))) << bar->currentMessage().toStdString();
  mouse(view, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("other corner"))) << bar->currentMessage().toStdString();
  mouse(view, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
  hover(QPoint(view->width() / 2, view->height() / 2));
  mouse(view, QEvent::MouseButtonPress, QPoint(view->width() / 2, view->height() / 2), Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, QPoint(view->width() / 2, view->height() / 2), Qt::NoButton);
  EXPECT_EQ(bar->currentMessage(), QString()) << "the zoom is done";

  window->viewCommands()->action(QStringLiteral("CuttingPlane"))->trigger();
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("click a plane"))) << bar->currentMessage().toStdString();
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("click a plane")))
      << "Escape lets a plane go: the cut goes on";
  EXPECT_EQ(closer.texts(), QStringList());
}

// The selection rectangle is drawn over everything the view shows: inside it every pixel of
// the model takes its tint, the faces in front of the view's target plane as those behind it.
TEST_F(ViewWidgetFirstHourTest, TheSelectionRectangleIsDrawnOverTheWholeModel)
{
  HxSkUIBaseView* view = openWall();
  ASSERT_NE(view, nullptr);
  if (!drawsFrames(view))
    GTEST_SKIP() << "frames are read back only from a window system's GL surface";
  // Only the model is drawn: no axes, view cube or frame rate over it.
  HxSkUIGeneralOptions general = view->generalOptions();
  general.m_enableWcs = general.m_enableViewCube = general.m_enableFps = false;
  view->setGeneralOptions(general);
  window->viewCommands()->action(QStringLiteral("RenderMode3"))->trigger();
  view->zoomExtents();
  QCoreApplication::processEvents();
  view->updateGL();
  QCoreApplication::processEvents();
  view->updateGL();
  const QImage before = view->grabFrameBuffer();
  const QRgb background = before.pixel(1, 1);
  const QRect ink = inkBounds(before);
  ASSERT_FALSE(ink.isEmpty());
  // A rectangle from the empty top-left corner across the whole model.
  const QPoint from(1, 1), to(ink.right() + 3, ink.bottom() + 3);
  mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, from, Qt::NoButton);
  mouse(view, QEvent::MouseMove, to, Qt::NoButton);
  ASSERT_FALSE(selectionRectangleOf(*view).isNull());
  QCoreApplication::processEvents();
  view->updateGL();
  const QImage during = view->grabFrameBuffer();
  int model = 0, untinted = 0;
  for (int y = ink.top() + 2; y < ink.bottom() - 2; y += 3)
    for (int x = ink.left() + 2; x < ink.right() - 2; x += 3) {
      if (before.pixel(x, y) == background)
        continue;
      ++model;
      untinted += during.pixel(x, y) == before.pixel(x, y);
    }
  ASSERT_GT(model, 50);
  EXPECT_EQ(untinted, 0) << "of " << model << " pixels of the model inside the rectangle";
  QTest::keyClick(view, Qt::Key_Escape);
}

// Back on a tab, its tree is as the user left it: the items opened, the current item and the
// row at the top, in the source-model tree of a building as in the scene explorer of a mesh.
TEST_F(ViewWidgetFirstHourTest, ATabsTreeKeepsItsOpenedItemsCurrentItemAndScrolling)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  for (const QString& file : {kWallSample, writeFile(QStringLiteral("cube.obj"), cubeObj(1))}) {
    SCOPED_TRACE(file.toStdString());
    HxSkUIBaseView* view = openShown(file);
    ASSERT_NE(view, nullptr);
    HxSkUIBaseObjectExplorer* tree = palette()->explorer();
    ASSERT_NE(tree, nullptr);
    // Everything opened down to the leaves, the deepest last item current, the tree short
    // enough to scroll.
    QTreeWidgetItem* deepest = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      (*it)->setExpanded(true);
      deepest = *it;
    }
    ASSERT_NE(deepest, nullptr);
    tree->collapseItem(tree->topLevelItem(0)->child(0));
    tree->setCurrentItem(deepest);
    QList<int> sizes = palette()->splitter()->sizes();
    sizes[1] += sizes[0] - 100;
    sizes[0] = 100;
    palette()->splitter()->setSizes(sizes);
    QCoreApplication::processEvents();
    tree->scrollToItem(deepest, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    // The items opened that show, all their parents open.
    const auto opened = [](QTreeWidget* t) {
      QStringList shown;
      for (QTreeWidgetItemIterator it(t); *it; ++it) {
        bool inSight = (*it)->isExpanded() && (*it)->childCount() > 0;
        for (QTreeWidgetItem* up = (*it)->parent(); up && inSight; up = up->parent())
          inSight = up->isExpanded();
        if (inSight)
          shown << (*it)->text(0);
      }
      return shown;
    };
    const QStringList wasOpened = opened(tree);
    const QString current = deepest->text(0);
    const QTreeWidgetItem* top = tree->itemAt(0, 0);
    ASSERT_NE(top, nullptr);
    const QString topRow = top->text(0);
    ASSERT_GT(wasOpened.size(), 1);
    ASSERT_GT(tree->verticalScrollBar()->value(), 0) << "the tree is scrolled";

    HxSkUIBaseView* other = openShown(writeFile(QStringLiteral("other.obj"), cubeObj(2)));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(palette()->explorer()->databaseId(), view->databaseId());
    window->fileTabs()->setCurrentIndex(window->fileTabs()->indexOf(view->parentWidget()->parentWidget()));
    QCoreApplication::processEvents();
    tree = palette()->explorer();
    ASSERT_EQ(tree->databaseId(), view->databaseId());
    EXPECT_EQ(opened(tree).join('|').toStdString(), wasOpened.join('|').toStdString());
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), current);
    ASSERT_NE(tree->itemAt(0, 0), nullptr);
    EXPECT_EQ(tree->itemAt(0, 0)->text(0), topRow);
    window->closeFileTab(window->fileTabs()->indexOf(other->parentWidget()->parentWidget()));
    window->closeFileTab(window->fileTabs()->currentIndex());
  }
}
