// The view commands driven through the main window, with what they draw read back from the
// view. The suite's name puts it into the run under a real display too.
#include "MainWindowTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "app/HxSkUIPalettePanel.h"
#include "app/HxSkUIPanelItem.h"
#include "common/StringConversion.h"
#include "app/ViewCommands.h"
#include "common/ViewerSettings.h"
#include "controls/HxSkUIObjectNativeProperties.h"
#include "explorer/BrowserItemType.h"
#include "explorer/HxSkUIPXMNodesProperties.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSelectionSet.h"
#include "lumiste/HxSkVisualStyle.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUICollideDragger.h"
#include "view/draggers/HxSkUICuttingPlaneDragger.h"
#include "view/draggers/HxSkUIFreeOrbitDragger.h"
#include "view/draggers/HxSkUIMeasureText.h"
#include "view/draggers/HxSkUIMeasurementDragger.h"
#include "view/draggers/HxSkUIOrbitDragger.h"
#include "view/draggers/HxSkUIPanDragger.h"
#include "view/draggers/HxSkUIZoomWindowDragger.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QGuiApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QHeaderView>
#include <QTabWidget>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

class ViewWidgetCommandsTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
    createWindow();
    window->resize(1000, 700);
  }

  // A cube of the given size from the origin, in a material of that diffuse colour (none for
  // an empty colour).
  QString cubeFile(const QString& name, double size, const QByteArray& diffuse = QByteArray())
  {
    QByteArray text;
    if (!diffuse.isEmpty()) {
      writeFile(name + ".mtl", "newmtl paint\nKd " + diffuse + "\n");
      text += "mtllib " + name.toUtf8() + ".mtl\nusemtl paint\n";
    }
    text += "o cube\n";
    for (int i = 0; i < 8; ++i)
      text += "v " + QByteArray::number((i & 1) ? size : 0) + " " + QByteArray::number((i & 2) ? size : 0) + " " +
              QByteArray::number((i & 4) ? size : 0) + "\n";
    const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& face : faces)
      text += "f " + QByteArray::number(face[0]) + " " + QByteArray::number(face[1]) + " " +
              QByteArray::number(face[2]) + " " + QByteArray::number(face[3]) + "\n";
    return writeFile(name + ".obj", text);
  }

  // Opens the file and shows the window; the view, or null (the test is skipped) without GL.
  // Unless asked for, the axes, view cube and frame rate are not drawn over the model.
  HxSkUIBaseView* openAndShow(const QString& path, bool overlays = false)
  {
    {
      ModalCloser closer;
      window->openFile(path);
      EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
      EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join(QLatin1Char('\n')).toStdString();
    }
    // Frames are read back only from a window system's GL surface; the offscreen platform
    // has no drawable the view's frames can be grabbed from.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      return nullptr;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      return nullptr;
    HxSkUIBaseView* view = window->currentView();
    if (!view || !view->context() || !view->context()->isValid())
      return nullptr;
    view->setupDevice();
    if (!overlays) {
      HxSkUIGeneralOptions general = view->generalOptions();
      general.m_enableWcs = general.m_enableFps = general.m_enableViewCube = false;
      view->setGeneralOptions(general);
    }
    return view;
  }

  QImage frame(HxSkUIBaseView* view)
  {
    QCoreApplication::processEvents();
    view->updateGL();
    return view->grabFrameBuffer();
  }

  // Pixels of another colour than the background's, within the inner part of the frame
  // (margin pixels left out all round).
  static int inkPixels(const QImage& image, int margin = 0)
  {
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = margin; y < image.height() - margin; ++y)
      for (int x = margin; x < image.width() - margin; ++x)
        n += image.pixel(x, y) != background;
    return n;
  }

  static int blackPixels(const QImage& image)
  {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        n += std::max({qRed(p), qGreen(p), qBlue(p)}) < 24;
      }
    return n;
  }

  static QSet<QRgb> inkColours(const QImage& image)
  {
    const QRgb background = image.pixel(0, 0);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background)
          colours.insert(image.pixel(x, y));
    return colours;
  }

  QAction* command(const char* name) const
  {
    QAction* action = window->viewCommands()->action(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  QToolBar* navigationBar() const { return window->findChild<QToolBar*>(QStringLiteral("NavigationBar")); }

  static HxGePoint3d toDevice(HxSkUIBaseView* view, const HxGePoint3d& world)
  {
    return view->getActiveSkViewId().openObject()->worldToDeviceMatrix().transformPoint(world);
  }

  static void mouse(HxSkUIBaseView* view, QEvent::Type type, const HxGePoint3d& at, Qt::MouseButtons held)
  {
    const QPointF local(at.x, at.y);
    QMouseEvent event(type, local, view->mapToGlobal(local.toPoint()),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
};

} // namespace

TEST_F(ViewWidgetCommandsTest, CommandsWaitForAViewAndSitInTheMenusAndTheNavigationBar)
{
  // Nothing open: the view commands and the file commands that need a file are off.
  for (const char* name : {"RenderMode4", "ZoomExtents", "Measure", "CuttingPlane", "RemoveCuttingPlanes", "Regen"})
    EXPECT_FALSE(command(name)->isEnabled()) << name;
  QAction* close = nullptr;
  QAction* pdf = nullptr;
  for (QAction* menu : window->menuBar()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions()) {
        close = a->text() == QStringLiteral("&Close") ? a : close;
        pdf = a->text() == QStringLiteral("Export to &PDF...") ? a : pdf;
      }
  ASSERT_NE(close, nullptr);
  ASSERT_NE(pdf, nullptr);
  EXPECT_FALSE(close->isEnabled());
  EXPECT_FALSE(pdf->isEnabled());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("HFN Viewer"));

  // Each command has its icon and tool tip, on the bar or in a menu of the menu bar.
  QToolBar* bar = navigationBar();
  ASSERT_NE(bar, nullptr);
  for (int mode = 0; mode < 7; ++mode) {
    QAction* a = command(QStringLiteral("RenderMode%1").arg(mode).toLatin1().constData());
    EXPECT_TRUE(bar->actions().contains(a));
    EXPECT_FALSE(a->icon().isNull());
    EXPECT_FALSE(a->toolTip().isEmpty());
  }
  for (const char* name :
       {"ZoomExtents", "ZoomWindow", "Pan", "Orbit", "FreeOrbit", "Measure", "RemoveCuttingPlanes", "Regen"}) {
    EXPECT_TRUE(bar->actions().contains(command(name))) << name;
    EXPECT_FALSE(command(name)->icon().isNull()) << name;
  }
  EXPECT_TRUE(bar->actions().contains(window->collideAction()));
  EXPECT_TRUE(window->collideAction()->toolTip().contains(QStringLiteral("Enter")));
  EXPECT_EQ(command("ZoomExtents")->shortcut(), QKeySequence(Qt::Key_Home));
  auto* viewMenu = window->menuBar()->findChild<QMenu*>(QStringLiteral("ViewMenu"));
  ASSERT_NE(viewMenu, nullptr);
  EXPECT_TRUE(viewMenu->actions().contains(command("ZoomExtents")));

  const QString path = cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8");
  ModalCloser closer;
  window->openFile(path);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  EXPECT_TRUE(command("RenderMode4")->isEnabled());
  EXPECT_TRUE(close->isEnabled());
  EXPECT_TRUE(pdf->isEnabled());
  EXPECT_FALSE(command("RemoveCuttingPlanes")->isEnabled()) << "no cutting plane yet";
  EXPECT_EQ(window->windowTitle(), QStringLiteral("box.obj - HFN Viewer"));
}

TEST_F(ViewWidgetCommandsTest, RemoveCuttingPlanesFollowsThePlanesOfTheActiveViewOnly)
{
  // Without a view there are no planes to count: the tool's signal leaves the button be.
  command("RemoveCuttingPlanes")->setEnabled(true);
  window->updateStateRemoveCuttingPlanesButtonSl();
  EXPECT_TRUE(command("RemoveCuttingPlanes")->isEnabled());
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RemoveCuttingPlanes")->setEnabled(true);
  window->updateStateRemoveCuttingPlanesButtonSl();
  EXPECT_FALSE(command("RemoveCuttingPlanes")->isEnabled()) << "the active view has no planes";
}

TEST_F(ViewWidgetCommandsTest, RenderModeAndVisualStyleSwitchInOneClick)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  QSignalSpy changed(view, &HxSkUIBaseView::renderModeChangedSg);

  command("RenderMode1")->trigger();
  EXPECT_EQ(view->getActiveSkViewId().openObject()->getRenderMode(), HxSkGsView::kWireframe);
  const QImage wires = frame(view);
  command("RenderMode4")->trigger();
  EXPECT_EQ(changed.count(), 2);
  EXPECT_TRUE(command("RenderMode4")->isChecked());
  EXPECT_FALSE(command("RenderMode1")->isChecked());
  const QImage shaded = frame(view);
  // Gouraud fills the faces: many more pixels, lit at several intensities.
  EXPECT_GT(inkPixels(shaded), 4 * inkPixels(wires));
  EXPECT_GE(inkColours(shaded).size(), 3);

  // The visual styles of a device that uses them are one click away as well.
  ASSERT_TRUE(view->usesVisualStyles());
  auto* styles = window->findChild<QMenu*>(QStringLiteral("VisualStyleMenu"));
  ASSERT_NE(styles, nullptr);
  EXPECT_TRUE(styles->isEnabled());
  emit styles->aboutToShow();
  QAction* wireframe = nullptr;
  for (QAction* a : styles->actions())
    wireframe = a->text() == QStringLiteral("Wireframe") ? a : wireframe;
  ASSERT_NE(wireframe, nullptr);
  wireframe->trigger();
  const HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewId().openObject();
  EXPECT_EQ(toQString(active->getVisualStyle().openObject()->getName()), QStringLiteral("Wireframe"));
  EXPECT_EQ(active->getRenderMode(), HxSkGsView::kWireframe);
  EXPECT_EQ(changed.count(), 3);
  EXPECT_TRUE(command("RenderMode1")->isChecked());
  EXPECT_LT(inkPixels(frame(view)), inkPixels(shaded) / 4);
}

TEST_F(ViewWidgetCommandsTest, WireframesDrawOutlinesAndCreasesNotTheTriangulation)
{
  // A box of 12 triangles, two to a face.
  QByteArray text = "o box\n";
  for (int i = 0; i < 8; ++i)
    text += "v " + QByteArray::number((i & 1) ? 2 : 0) + " " + QByteArray::number((i & 2) ? 2 : 0) + " " +
            QByteArray::number((i & 4) ? 2 : 0) + "\n";
  const int quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
  for (const auto& q : quads)
    text += QStringLiteral("f %1 %2 %3\nf %1 %3 %4\n").arg(q[0]).arg(q[1]).arg(q[2]).arg(q[3]).toUtf8();
  HxSkUIBaseView* view = openAndShow(writeFile(QStringLiteral("triangles.obj"), text));
  ASSERT_NE(window->currentView(), nullptr);
  window->currentView()->setupDevice();
  EXPECT_EQ(window->currentView()->getActiveSkViewId().openObject()->getRenderMode(), HxSkGsView::kGouraudShaded);
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  // From above the box is a square: every diagonal, of the top face or the bottom one, would
  // cross its inside.
  view->getActiveSkViewPtr()->setView({1, 1, 10}, {1, 1, 0}, {0, 1, 0}, 3, 3);
  for (const char* mode : {"RenderMode0", "RenderMode1"}) {
    SCOPED_TRACE(mode);
    command(mode)->trigger();
    const QImage image = frame(view);
    const HxGePoint3d a = toDevice(view, {0, 0, 2}), b = toDevice(view, {2, 2, 2});
    const QRect square = QRect(QPoint(int(a.x), int(a.y)), QPoint(int(b.x), int(b.y))).normalized();
    ASSERT_GT(square.width(), 100);
    const QRgb background = image.pixel(0, 0);
    int outline = 0, inside = 0;
    for (int y = square.top() - 3; y <= square.bottom() + 3; ++y)
      for (int x = square.left() - 3; x <= square.right() + 3; ++x)
        if (image.pixel(x, y) != background)
          ++(square.adjusted(4, 4, -4, -4).contains(x, y) ? inside : outline);
    EXPECT_GT(outline, 3 * square.width()) << "the four sides are drawn";
    EXPECT_EQ(inside, 0) << "no triangulation diagonal crosses a face";
  }
}

TEST_F(ViewWidgetCommandsTest, FirstViewShowsWhiteAndUncolouredObjs)
{
  // A stored default colour reaches an import that runs without its dialog.
  ViewerSettings().setValue("settings/import_params/obj/default_color", qulonglong(0x00204060));
  HxSkUIBaseView* plain = openAndShow(cubeFile(QStringLiteral("plain"), 1));
  ASSERT_NE(window->currentView(), nullptr);
  window->currentView()->setupDevice();
  const HxSkModelId model = window->currentView()->mainModelId();
  const HxSkEntityId cube = model.openObject()->getEntities().at(0);
  EXPECT_EQ(cube.openObject()->getColor(), HxSkColorDef(0x60, 0x40, 0x20));
  if (!plain)
    GTEST_SKIP() << "no OpenGL context on this platform";
  EXPECT_GT(inkPixels(frame(plain)), 0);

  // A white cube on the default white background is drawn in the contrast colour.
  EXPECT_EQ(window->appearanceOptions().m_bgColor & 0xFFFFFF, 0xFFFFFFu);
  HxSkUIBaseView* white = openAndShow(cubeFile(QStringLiteral("white"), 1, "1 1 1"));
  ASSERT_NE(white, nullptr);
  command("RenderMode4")->trigger();
  const QImage image = frame(white);
  EXPECT_GT(inkPixels(image), image.width() * image.height() / 50);
}

TEST_F(ViewWidgetCommandsTest, ZoomExtentsFramesAModelMovedOffScreenWithAMargin)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  const int framed = inkPixels(frame(view));
  EXPECT_GT(framed, 0);
  EXPECT_EQ(inkPixels(frame(view)) - inkPixels(frame(view), 4), 0) << "the opening view leaves a margin";

  // Far to the side: the model is out of sight.
  {
    HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewPtr();
    active->dolly(HxGeVector3d(1000, 0, 0));
  }
  EXPECT_EQ(inkPixels(frame(view)), 0);
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(view, Qt::Key_Home);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        frame(view);
        return !view->isAnimationRunning();
      },
      5000));
  const QImage back = frame(view);
  EXPECT_NEAR(inkPixels(back), framed, framed / 10);
  EXPECT_EQ(inkPixels(back) - inkPixels(back, 4), 0) << "nothing touches the border";
}

namespace {

// An IFC model in metres: a cube of the size from the origin.
QByteArray ifcCubeInMetres(double size)
{
  const QByteArray n = QByteArray::number(size, 'f', 1);
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('cube','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
         "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
         "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
         "#3=IFCUNITASSIGNMENT((#4,#5));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
         "#5=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
         "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n#12=IFCDIRECTION((0.,0.,1.));\n"
         "#20=IFCLOCALPLACEMENT($,#10);\n"
         "#40=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4o',$,'cube',$,$,#20,#41,$,$);\n"
         "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
         "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12," +
         n +
         ");\n"
         "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52," +
         n + "," + n +
         ");\n"
         "#52=IFCAXIS2PLACEMENT2D(#53,$);\n#53=IFCCARTESIANPOINT((" +
         QByteArray::number(size / 2) + "," + QByteArray::number(size / 2) + "));\nENDSEC;\nEND-ISO-10303-21;\n";
}

} // namespace

// The distance reads in the model's length unit, its letters along the screen's x axis and
// upright on it; with the import's selectability left at "Default", letting the model select
// geometries is asked for each model that does not, in every document; with "Geometries"
// chosen it is not asked.
TEST_F(ViewWidgetCommandsTest, MeasureReadsInTheModelsUnitUprightAndAsksForSelectabilityPerModel)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  ViewerSettings().setValue("settings/general/selectability/IFC", "Default");
  HxSkUIBaseView* view = openAndShow(writeFile("cube.ifc", ifcCubeInMetres(2)));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  const auto measure = [&](HxSkUIBaseView* shown) {
    command("Measure")->trigger();
    auto* measurement = dynamic_cast<HxSkUIMeasurementDragger*>(shown->activeDragger().get());
    EXPECT_NE(measurement, nullptr);
    const HxGePoint3d first = toDevice(shown, {0, 0, 0}) + HxGeVector3d(2, -1, 0);
    const HxGePoint3d second = toDevice(shown, {2, 0, 0}) + HxGeVector3d(-2, -1, 0);
    mouse(shown, QEvent::MouseMove, first, Qt::NoButton);
    mouse(shown, QEvent::MouseButtonPress, first, Qt::LeftButton);
    mouse(shown, QEvent::MouseButtonRelease, first, Qt::NoButton);
    mouse(shown, QEvent::MouseMove, second, Qt::NoButton);
    return measurement;
  };
  HxSkUIMeasurementDragger* measurement = nullptr;
  {
    ModalCloser asked(QMessageBox::Ok);
    measurement = measure(view);
    EXPECT_EQ(asked.texts(), QStringList{QStringLiteral("Model selectability should be Geometries!")});
  }
  ASSERT_NE(measurement, nullptr);
  EXPECT_EQ(measurement->getText()->text(), QStringLiteral("2.000 m"));
  frame(view); // the view adapts the text to itself before it paints

  // The text's baseline runs to the right on the screen and its letters stand up on it
  // (device rows grow downwards), as the device lays a text out.
  const HxSkModelId snap = view->databaseId().openObject()->findModel(HxString(L"$Snap_Model"));
  ASSERT_FALSE(snap.isNull());
  HxSkGeometryDataId textId;
  for (const HxSkEntityId& entity : snap.openObject()->getEntities())
    for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
      if (geometry.getType() == HxSkGeometryData::kText && geometry.openAsText()->getString() == HxString(L"2.000 m"))
        textId = geometry;
  ASSERT_FALSE(textId.isNull());
  const auto text = textId.openAsText();
  const HxGeVector3d normal = text->getNormal().normal();
  HxGeVector3d along = normal.perpVector().normal();
  along.rotateBy(text->getRotation(), normal);
  const HxGeVector3d up = normal.crossProduct(along);
  const HxGePoint3d at = text->getAlignmentPoint();
  const HxGePoint3d right = toDevice(view, at + along * text->getTextSize());
  const HxGePoint3d above = toDevice(view, at + up * text->getTextSize());
  const HxGePoint3d base = toDevice(view, at);
  EXPECT_GT(right.x - base.x, 5.0);
  EXPECT_NEAR(right.y, base.y, 0.5);
  EXPECT_LT(above.y - base.y, -5.0) << "the letters stand above the baseline";
  EXPECT_NEAR(above.x, base.x, 0.5);
  // Its size is the screen distance from (0, 0) to (8, 8) device pixels at a ratio of 1.
  EXPECT_NEAR(base.distanceTo(above), 8.0 * std::sqrt(2.0) * std::trunc(qApp->devicePixelRatio()), 1.0);
  QTest::keyClick(view, Qt::Key_Escape);

  // The model switched, measuring it again asks nothing.
  {
    ModalCloser none(QMessageBox::Cancel);
    measure(view);
    EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join('|').toStdString();
    QTest::keyClick(view, Qt::Key_Escape);
  }

  // A second document's model is asked for again, the first Ok switching nothing unseen;
  // Cancel leaves its model as it was.
  HxSkUIBaseView* second = openAndShow(writeFile("again.ifc", ifcCubeInMetres(2)));
  ASSERT_NE(second, nullptr);
  {
    ModalCloser again(QMessageBox::Cancel);
    measure(second);
    EXPECT_EQ(again.texts(), QStringList{QStringLiteral("Model selectability should be Geometries!")});
  }
  QCoreApplication::processEvents();
  for (const HxSkModelId& id : second->databaseId().openObject()->getModels())
    if (!id.openObject()->getName().isEmpty() && id.openObject()->getName().c_str()[0] != L'$') {
      EXPECT_FALSE(id.openObject()->getSelectability().getGeometries());
    }

  // Geometries chosen for the format: the imported model selects them from the start, and the
  // first measurement asks nothing.
  ViewerSettings().setValue("settings/general/selectability/IFC", "Geometries");
  HxSkUIBaseView* third = openAndShow(writeFile("chosen.ifc", ifcCubeInMetres(2)));
  ASSERT_NE(third, nullptr);
  ModalCloser unasked(QMessageBox::Cancel);
  HxSkUIMeasurementDragger* chosen = measure(third);
  EXPECT_TRUE(unasked.texts().isEmpty()) << unasked.texts().join('|').toStdString();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->getText()->text(), QStringLiteral("2.000 m"));
}

TEST_F(ViewWidgetCommandsTest, MeasureSettingsOkRecoloursTheRunningMeasurement)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("Measure")->trigger();
  ASSERT_NE(dynamic_cast<HxSkUIMeasurementDragger*>(view->activeDragger().get()), nullptr);
  const HxSkModelId snap = view->databaseId().openObject()->findModel(HxString(L"$Snap_Model"));
  ASSERT_FALSE(snap.isNull());
  const auto coloured = [&](const HxSkColorDef& colour) {
    const std::vector<HxSkEntityId> objects = snap.openObject()->getEntities();
    return !objects.empty() && std::all_of(objects.begin(), objects.end(),
                                           [&](const HxSkEntityId& e) { return e.openObject()->getColor() == colour; });
  };
  EXPECT_TRUE(coloured(HxSkColorDef(240, 0, 72)));

  // The dialog shows the stored green; its Ok stores it and the measurement takes it.
  ViewerSettings().setValue(QStringLiteral("settings/snap_opt/snap_color"), 0x00FF00u);
  {
    ModalCloser closer;
    command("MeasureSettings")->trigger();
  }
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/snap_opt/snap_color")).toUInt(), 0x00FF00u);
  EXPECT_TRUE(coloured(HxSkColorDef(0, 255, 0)));
}

TEST_F(ViewWidgetCommandsTest, MeasureReadsTheDistanceBetweenTwoCorners)
{
  ViewerSettings().setValue("settings/general/selectability/Obj", "Default");
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  const QImage unmeasured = frame(view);
  command("Measure")->trigger();
  auto* measurement = dynamic_cast<HxSkUIMeasurementDragger*>(view->activeDragger().get());
  ASSERT_NE(measurement, nullptr);

  // Two corners of the cube's front bottom edge, a few pixels off: the markers snap on.
  const HxGePoint3d first = toDevice(view, {0, 0, 0}) + HxGeVector3d(2, -1, 0);
  const HxGePoint3d second = toDevice(view, {2, 0, 0}) + HxGeVector3d(-2, -1, 0);
  {
    // The imported model selects whole entities: the first move asks to let it select geometries.
    ModalCloser asked(QMessageBox::Ok);
    mouse(view, QEvent::MouseMove, first, Qt::NoButton);
    EXPECT_EQ(asked.texts(), QStringList{QStringLiteral("Model selectability should be Geometries!")});
  }
  mouse(view, QEvent::MouseButtonPress, first, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, first, Qt::NoButton);
  mouse(view, QEvent::MouseMove, second, Qt::NoButton);
  EXPECT_EQ(measurement->getText()->text(), QStringLiteral("2.000"));
  // The distance is a text of the snap model, drawn in the view that follows the active one.
  const HxSkModelId snap = view->databaseId().openObject()->findModel(HxString(L"$Snap_Model"));
  ASSERT_FALSE(snap.isNull());
  QStringList texts;
  for (const HxSkEntityId& entity : snap.openObject()->getEntities())
    for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
      if (geometry.getType() == HxSkGeometryData::kText)
        texts << toQString(geometry.openAsText()->getString());
  EXPECT_TRUE(texts.contains(QStringLiteral("2.000"))) << texts.join('|').toStdString();
  const QImage measured = frame(view);
  mouse(view, QEvent::MouseButtonPress, second, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, second, Qt::NoButton);
  EXPECT_EQ(measurement->measureState(), 1) << "done, and ready for the next one";
  EXPECT_GT(inkPixels(measured), 0);
  // The digits lie over the model and the background: their glyph cells are not painted black.
  EXPECT_LT(blackPixels(measured), blackPixels(unmeasured) + 10)
      << blackPixels(unmeasured) << " black pixels before measuring";

  // A cutting plane leaves the finished measurement in the view, and the measuring goes on
  // once the cutting-plane tool ends.
  const auto snapTexts = [&] {
    QStringList found;
    const HxSkModelId model = view->databaseId().openObject()->findModel(HxString(L"$Snap_Model"));
    for (const HxSkEntityId& entity : model.isNull() ? std::vector<HxSkEntityId>() : model.openObject()->getEntities())
      for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
        if (geometry.getType() == HxSkGeometryData::kText && geometry.openObject()->isVisible())
          found << toQString(geometry.openAsText()->getString());
    return found;
  };
  const auto reddish = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        n += qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
      }
    return n;
  };
  const int measuredRed = reddish(frame(view));
  ASSERT_GT(measuredRed, 20) << "the dimension line and its digits";
  command("CuttingPlane")->trigger();
  ASSERT_NE(dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get()), nullptr);
  EXPECT_TRUE(snapTexts().contains(QStringLiteral("2.000"))) << snapTexts().join('|').toStdString();
  EXPECT_GT(reddish(frame(view)), measuredRed / 2);
  command("RemoveCuttingPlanes")->trigger();
  view->finishCuttingPlaneDragger();
  EXPECT_EQ(view->activeDragger().get(), measurement);
  EXPECT_TRUE(snapTexts().contains(QStringLiteral("2.000")));

  // The settings command opens the snap options over the view.
  ModalCloser closer(false);
  command("MeasureSettings")->trigger();
  EXPECT_EQ(closer.texts().size(), 1);
}

// On a near-black part, an edge farther than the view's target is measured: its label reads,
// the digits standing out from a box that covers what lies behind it (the snap colour's
// digits over a nearly clear box read 2:1 there).
TEST_F(ViewWidgetCommandsTest, AMeasureLabelReadsOnADarkPart)
{
  ViewerSettings().setValue("settings/general/selectability/Obj", "Geometries");
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("chip"), 2, "0.03 0.03 0.03"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  // Of the top face's edges, the one farthest from the eye.
  const HxGePoint3d eye = view->getActiveSkViewPtr()->position();
  const std::pair<HxGePoint3d, HxGePoint3d> edges[] = {
      {{0, 0, 2}, {2, 0, 2}}, {{0, 2, 2}, {2, 2, 2}}, {{0, 0, 2}, {0, 2, 2}}, {{2, 0, 2}, {2, 2, 2}}};
  const auto middle = [](const std::pair<HxGePoint3d, HxGePoint3d>& e) {
    return HxGePoint3d((e.first.x + e.second.x) / 2, (e.first.y + e.second.y) / 2, (e.first.z + e.second.z) / 2);
  };
  const auto farthest = *std::max_element(std::begin(edges), std::end(edges), [&](const auto& a, const auto& b) {
    return middle(a).distanceTo(eye) < middle(b).distanceTo(eye);
  });
  ASSERT_GT(middle(farthest).distanceTo(eye), view->getActiveSkViewPtr()->target().distanceTo(eye));
  command("Measure")->trigger();
  auto* measurement = dynamic_cast<HxSkUIMeasurementDragger*>(view->activeDragger().get());
  ASSERT_NE(measurement, nullptr);
  const HxGePoint3d a = toDevice(view, farthest.first), b = toDevice(view, farthest.second);
  const HxGeVector3d inwards = (b - a).normal() * 2.0;
  mouse(view, QEvent::MouseMove, a + inwards, Qt::NoButton);
  mouse(view, QEvent::MouseButtonPress, a + inwards, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, a + inwards, Qt::NoButton);
  mouse(view, QEvent::MouseMove, b - inwards, Qt::NoButton);
  ASSERT_EQ(measurement->getText()->text(), QStringLiteral("2.000"));
  const QImage shot = frame(view).convertToFormat(QImage::Format_Grayscale8);
  // The inner part of the label's box: 5 pixels a side per character, 20 high above the point.
  const HxGePoint3d at = toDevice(view, middle(farthest));
  const QRect box(int(at.x) - 20, int(at.y) - 18, 40, 16);
  std::vector<int> greys;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      greys.push_back(qGray(shot.pixel(x, y)));
  ASSERT_FALSE(greys.empty());
  std::vector<int> sorted = greys;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
  const int boxGrey = sorted[sorted.size() / 2];
  const auto luminance = [](int grey) { return HxSkUIMeasureText::luminance(std::uint32_t(grey) * 0x010101u); };
  int strokes = 0;
  for (const int grey : greys)
    strokes += HxSkUIMeasureText::contrast(luminance(grey), luminance(boxGrey)) >= 4.5;
  const double share = double(strokes) / double(greys.size());
  EXPECT_GE(strokes, 12) << "the digits stand out from the box (grey " << boxGrey << ")";
  EXPECT_LT(share, 0.35) << "one box behind the digits, not the scene's two halves";
}

TEST_F(ViewWidgetCommandsTest, AMeasurementWaitingBehindTheCuttingPlaneToolOutlastsASecondOne)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("Measure")->trigger();
  const HxSharedPtr<HxSkDragger> first = view->activeDragger();
  ASSERT_NE(dynamic_cast<HxSkUIMeasurementDragger*>(first.get()), nullptr);
  command("CuttingPlane")->trigger();
  const HxSharedPtr<HxSkDragger> tool = view->activeDragger();
  ASSERT_NE(dynamic_cast<HxSkUICuttingPlaneDragger*>(tool.get()), nullptr);
  command("Measure")->trigger();
  ASSERT_NE(view->activeDragger().get(), first.get());

  view->finishDragger();
  EXPECT_EQ(view->activeDragger().get(), tool.get()) << "the second measurement hands back the tool";
  view->finishCuttingPlaneDragger();
  EXPECT_EQ(view->activeDragger().get(), first.get()) << "and the tool the measurement that waited behind it";
}

TEST_F(ViewWidgetCommandsTest, CuttingPlaneRemovesHalfTheBoxUntilRemoved)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  // The top view: the box is a square, and a plane across X halves it.
  {
    HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewPtr();
    active->setView({1, 1, 10}, {1, 1, 0}, {0, 1, 0}, 3, 3);
  }
  const int whole = inkPixels(frame(view));
  ASSERT_GT(whole, 0);

  // The cut's fill as the view has it goes into the view's sectioning options.
  view->getActiveSkViewPtr()->setSectionFilling(true, 0xFF00FF00);
  command("CuttingPlane")->trigger();
  EXPECT_EQ(view->getActiveSkViewId().openObject()->numCuttingPlanes(), 1u);
  EXPECT_EQ(view->getSectioningOptions().getFillingColor(), 0xFF00FF00u);
  EXPECT_NE(dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get()), nullptr);
  EXPECT_TRUE(command("RemoveCuttingPlanes")->isEnabled());
  // Hide the plane's outline, so that only the cut model counts.
  for (const HxSkEntityId& outline : view->sectioningModelId().openObject()->getEntities())
    outline.openObject(HxSk::kForWrite)->setVisibility(false);
  const int cut = inkPixels(frame(view));
  EXPECT_NEAR(double(cut) / whole, 0.5, 0.1);

  command("RemoveCuttingPlanes")->trigger();
  EXPECT_FALSE(command("RemoveCuttingPlanes")->isEnabled());
  EXPECT_EQ(view->getActiveSkViewId().openObject()->numCuttingPlanes(), 0u);
  EXPECT_NEAR(inkPixels(frame(view)), whole, whole / 50);

  // The fill options open for the current view.
  ModalCloser closer(false);
  command("CuttingPlaneProperties")->trigger();
  EXPECT_EQ(closer.texts().size(), 1);
}

// The cutting-plane button is a mode button: pressed while the view is cut, its second click
// takes the planes away and ends their tool instead of adding another plane; a plane added
// from its menu presses it, and removing the planes releases it.
TEST_F(ViewWidgetCommandsTest, TheCuttingPlaneButtonTurnsTheCutOnAndOff)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  QAction* cut = command("CuttingPlane");
  ASSERT_TRUE(cut->isCheckable());
  EXPECT_FALSE(cut->isChecked());
  const auto planes = [view] { return view->getActiveSkViewId().openObject()->numCuttingPlanes(); };
  cut->trigger();
  EXPECT_EQ(planes(), 1u);
  EXPECT_TRUE(cut->isChecked());
  cut->trigger();
  EXPECT_EQ(planes(), 0u) << "the second click ends the cut";
  EXPECT_FALSE(cut->isChecked());
  EXPECT_EQ(dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get()), nullptr);

  window->findChild<QAction*>(QStringLiteral("CuttingPlaneY"))->trigger();
  EXPECT_EQ(planes(), 1u);
  EXPECT_TRUE(cut->isChecked()) << "a plane from the menu presses the button";
  window->findChild<QAction*>(QStringLiteral("CuttingPlaneZ"))->trigger();
  EXPECT_EQ(planes(), 2u);
  command("RemoveCuttingPlanes")->trigger();
  EXPECT_FALSE(cut->isChecked());
  cut->trigger();
  EXPECT_EQ(planes(), 1u);
  cut->trigger();
  EXPECT_EQ(planes(), 0u);
}

TEST_F(ViewWidgetCommandsTest, DeletingThePickedCuttingPlaneTurnsRemoveCuttingPlanesOff)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  view->getActiveSkViewPtr()->setView({1, 1, 10}, {1, 1, 0}, {0, 1, 0}, 6, 6);
  command("CuttingPlane")->trigger();
  auto* tool = dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(command("RemoveCuttingPlanes")->isEnabled());

  // Seen from the top, the plane across X is drawn as its outline's edge at x = 1.
  const HxGePoint3d onOutline = toDevice(view, {1, 2.5, 0});
  mouse(view, QEvent::MouseMove, onOutline, Qt::NoButton);
  mouse(view, QEvent::MouseButtonPress, onOutline, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, onOutline, Qt::NoButton);
  ASSERT_FALSE(tool->selectedPlane().isNull());
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(view->getActiveSkViewId().openObject()->numCuttingPlanes(), 0u);
  EXPECT_FALSE(command("RemoveCuttingPlanes")->isEnabled()) << "the tool tells the window what it deleted";
}

// Removing every plane takes the sectioning view away; a plane added then comes with a new
// one, in which the running tool picks it.
TEST_F(ViewWidgetCommandsTest, APlaneAddedAfterRemovingThemAllIsPickedByTheRunningTool)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  view->getActiveSkViewPtr()->setView({1, 1, 10}, {1, 1, 0}, {0, 1, 0}, 6, 6);
  command("CuttingPlane")->trigger();
  command("RemoveCuttingPlanes")->trigger();
  command("CuttingPlane")->trigger();
  auto* tool = dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(view->getActiveSkViewId().openObject()->numCuttingPlanes(), 1u);
  const HxGePoint3d onOutline = toDevice(view, {1, 2.5, 0});
  mouse(view, QEvent::MouseMove, onOutline, Qt::NoButton);
  mouse(view, QEvent::MouseButtonPress, onOutline, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, onOutline, Qt::NoButton);
  EXPECT_FALSE(tool->selectedPlane().isNull());
  EXPECT_TRUE(tool->axisControl().isAttached());
}

TEST_F(ViewWidgetCommandsTest, RegenFollowsIsolateHideModeAndBackgroundReachesEveryView)
{
  HxSkUIBaseView* first = openAndShow(cubeFile(QStringLiteral("a"), 1, "0.2 0.4 0.8"));
  if (!first)
    GTEST_SKIP() << "no OpenGL context on this platform";
  HxSkUIBaseView* second = openAndShow(cubeFile(QStringLiteral("b"), 1, "0.2 0.4 0.8"));
  ASSERT_NE(second, nullptr);
  QAction* regen = command("Regen");
  EXPECT_FALSE(regen->isEnabled()) << "nothing isolated or hidden";
  second->startIsolateHideMode();
  EXPECT_TRUE(regen->isEnabled());
  regen->trigger();
  EXPECT_GT(inkPixels(frame(second)), 0) << "the regen draws the model again";
  second->endIsolateHideMode();
  EXPECT_FALSE(regen->isEnabled());

  // The bar's swatch opens the colour chooser; its colour goes to every open view.
  auto* swatch = window->findChild<QToolButton*>(QStringLiteral("BackgroundButton"));
  ASSERT_NE(swatch, nullptr);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* chooser = qobject_cast<QColorDialog*>(w)) {
        chooser->setCurrentColor(QColor(0x10, 0x20, 0x30));
        chooser->accept();
      }
  });
  swatch->click();
  for (HxSkUIBaseView* view : {first, second})
    EXPECT_EQ(view->appearanceOptions().m_bgColor & 0xFFFFFF, 0x302010u);
  EXPECT_EQ(frame(second).pixelColor(1, 1), QColor(0x10, 0x20, 0x30));
}

TEST_F(ViewWidgetCommandsTest, AxesViewCubeAndFrameRateShowByDefaultAndTheCubeTurnsTheView)
{
  const HxSkUIGeneralOptions& general = window->generalOptions();
  EXPECT_TRUE(general.m_enableWcs && general.m_enableViewCube && general.m_enableFps);
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"), true);
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  {
    HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewPtr();
    active->dolly(HxGeVector3d(1000, 0, 0)); // the model out of sight: only the overlays show
  }
  const QImage shown = frame(view);
  const int w = shown.width(), h = shown.height();
  EXPECT_GT(inkPixels(shown.copy(w - 120, 0, 120, 120)), 200) << "the view cube";
  EXPECT_GT(inkPixels(shown.copy(0, h - 100, 100, 100)), 50) << "the axes";
  EXPECT_GT(inkPixels(shown.copy(0, 0, 100, 36)), 50) << "the frame rate";

  // A click on the middle of the cube's top face looks down on the model, framed.
  const HxGeMatrix3d worldToEye = view->getActiveSkViewId().openObject()->worldToEyeMatrix();
  QPointF sum;
  int count = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = w - 120; x < w; ++x) {
      HxGeVector3d toCamera;
      if (view->overlays().cubeViewAt(QPoint(x, y), view->size(), worldToEye, toCamera) &&
          toCamera == HxGeVector3d(0, 0, 1)) {
        sum += QPointF(x, y);
        ++count;
      }
    }
  ASSERT_GT(count, 0);
  const QPoint top = (sum / count).toPoint();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, top);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        frame(view);
        return !view->isAnimationRunning();
      },
      5000));
  const HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewId().openObject();
  const HxGeVector3d looking = (active->target() - active->position()).normal();
  EXPECT_NEAR(looking.z, -1.0, 1e-6);
  EXPECT_GT(inkPixels(frame(view).copy(w / 4, h / 4, w / 2, h / 2)), 0) << "the model is back in sight";

  // Switched off, none of them is drawn.
  HxSkUIGeneralOptions off = view->generalOptions();
  off.m_enableWcs = off.m_enableFps = off.m_enableViewCube = false;
  view->setGeneralOptions(off);
  {
    HxSkSmartPtr<HxSkGsView> moved = view->getActiveSkViewPtr();
    moved->dolly(HxGeVector3d(1000, 0, 0));
  }
  EXPECT_EQ(inkPixels(frame(view)), 0);
}

TEST_F(ViewWidgetCommandsTest, ViewPageOffersTheVisualStylesOfADeviceThatUsesThem)
{
  ModalCloser closer;
  window->openFile(cubeFile(QStringLiteral("box"), 1, "0.2 0.4 0.8"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  ASSERT_TRUE(view->usesVisualStyles());
  const HxSkGsViewId viewId = view->getActiveSkViewId();
  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  panel->onDatabaseChanged(view->databaseId(), HxString());
  panel->setHxSkObject(viewId, kBrowserView);
  QComboBox* styles = nullptr;
  bool modeRow = false;
  for (QTreeWidgetItemIterator it(panel->tree()); *it; ++it) {
    modeRow = modeRow || (*it)->text(0) == QStringLiteral("Mode:");
    if ((*it)->text(0) == QStringLiteral("Visual style:"))
      styles = qobject_cast<QComboBox*>(panel->tree()->itemWidget(*it, 1));
  }
  EXPECT_FALSE(modeRow) << "the render mode follows the visual style here";
  ASSERT_NE(styles, nullptr);
  EXPECT_EQ(styles->currentText(), QString()) << "no style yet";

  QSignalSpy updates(panel, &HxSkUILumisteObjectProperties::updateViewer);
  panel->visualStyle(QStringLiteral("Shaded"));
  panel->visualStyle(QStringLiteral("Shaded"));
  panel->visualStyle(QStringLiteral("No such style"));
  EXPECT_EQ(toQString(viewId.openObject()->getVisualStyle().openObject()->getName()), QStringLiteral("Shaded"));
  EXPECT_EQ(updates.count(), 1);
  panel->setHxSkObject(viewId, kBrowserView);
  for (QTreeWidgetItemIterator it(panel->tree()); *it; ++it)
    if ((*it)->text(0) == QStringLiteral("Visual style:")) {
      EXPECT_EQ(qobject_cast<QComboBox*>(panel->tree()->itemWidget(*it, 1))->currentText(), QStringLiteral("Shaded"));
    }
}

TEST_F(ViewWidgetCommandsTest, LightingAndHighlightStylesOpenForTheCurrentView)
{
  // The highlight styles are read from the view's device, which needs a window system's GL.
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no OpenGL context on this platform";
  {
    ModalCloser opening;
    window->openFile(cubeFile(QStringLiteral("box"), 1, "0.2 0.4 0.8"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  }
  window->currentView()->setupDevice();
  for (const char* name : {"Lighting", "HighlightStyles"}) {
    ModalCloser closer(false);
    command(name)->trigger();
    EXPECT_EQ(closer.texts().size(), 1) << name << ": " << closer.texts().join(QLatin1Char('|')).toStdString();
  }
}

TEST_F(ViewWidgetCommandsTest, LightingOnAViewThatIsNotReadySaysSoAndOpensNoDialog)
{
  // A scene stream whose device has no view yet.
  const QString path = dir.filePath(QStringLiteral("viewless.lsf"));
  {
    HxSkDatabaseId made = hxSkGetFactory().createDatabase();
    HxSkSmartPtr<HxSkDatabase> database = made.openObject(HxSk::kForWrite);
    appendCubeShell(*database->createModel(L"Model").openObject(HxSk::kForWrite), L"cube", 0, 1);
    database->createGsDevice(L"Model");
    database->writeFile(toHxString(path));
    database.release();
    hxSkGetFactory().removeDatabase(made);
  }
  {
    ModalCloser opening;
    window->openFile(path);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  }
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  ASSERT_TRUE(view->getActiveSkViewId().isNull());
  ModalCloser closer(QMessageBox::Ok);
  window->showLightSettingsDialog();
  ASSERT_EQ(closer.texts().size(), 1) << "one message, no empty dialog";
  EXPECT_TRUE(closer.texts()[0].startsWith(QStringLiteral("Error: "))) << closer.texts()[0].toStdString();
}

namespace {

// Every row of the tree as "label=value", the value from the row's editor where it has one.
QStringList rowTexts(QTreeWidget& tree)
{
  QStringList texts;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    QString value = (*it)->text(1);
    if (QWidget* editor = tree.itemWidget(*it, 1))
      if (auto* edit =
              qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>())
        value = edit->text();
    texts << (*it)->text(0) + QLatin1Char('=') + value;
  }
  return texts;
}

} // namespace

TEST_F(ViewWidgetCommandsTest, HideOnAStoreyRemovesItsElementsAndTheStoreyShowsItsElevation)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  HxSkIfcImportParams& params = window->importParameters()->ifcParams;
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  HxSkUIBaseView* view = openAndShow(
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  const int before = inkPixels(frame(view));
  ASSERT_GT(before, 0);

  auto* explorer = qobject_cast<HxSkUIPXMObjectTreeExplorer*>(window->findChild<HxSkUIPalettePanel*>()->explorer());
  ASSERT_NE(explorer, nullptr);
  QTreeWidgetItem* storey = explorer->rootItem();
  for (const char* caption : {"IfcProject Default Project", "IfcSite Default Site", "IfcBuilding Default Building",
                              "IfcBuildingStorey Default Building Storey"}) {
    storey->setExpanded(true);
    storey = childStartingWith(storey, caption);
    ASSERT_NE(storey, nullptr) << caption;
  }
  explorer->setCurrentItem(storey);
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull());
  EXPECT_EQ(chosen->numItems(), 2u) << "the wall and the window";

  // The node panel shows the storey's name and elevation.
  auto* node = window->findChild<HxSkUIPXMNodesProperties*>();
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->tree(), nullptr);
  const QStringList rows = rowTexts(*node->tree());
  EXPECT_TRUE(rows.contains(QStringLiteral("Name=Default Building Storey"))) << rows.join('|').toStdString();
  EXPECT_TRUE(rows.filter(QRegExp(QStringLiteral("^Elevation=0"))).size() == 1) << rows.join('|').toStdString();

  explorer->hideSl();
  EXPECT_LT(inkPixels(frame(view)), before / 50) << "the storey's elements left the view";
  EXPECT_TRUE(command("Regen")->isEnabled());
}

// Isolate from the source tree zooms to what the pick's level names: the entity, the picked
// geometry, nothing for a face.
TEST_F(ViewWidgetCommandsTest, IsolateFromTheSourceTreeZoomsToWhatThePicksLevelNames)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  HxSkUIBaseView* view =
      openAndShow(QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  frame(view);
  auto* explorer = qobject_cast<HxSkUIPXMObjectTreeExplorer*>(window->findChild<HxSkUIPalettePanel*>()->explorer());
  ASSERT_NE(explorer, nullptr);
  ASSERT_NE(explorer->activeDevice(), nullptr) << "the device the first paint made has the tree";
  const std::vector<HxSkEntityId> drawn = view->mainModelId().openObject()->getEntities();
  ASSERT_FALSE(drawn.empty());
  // A far line beside the entity's shell tells the entity's box from the shell's.
  const HxSkEntityId entity = drawn.front();
  const HxSkGeometryDataId shell = entity.openObject()->getGeometryDataList().front();
  entity.openObject(HxSk::kForWrite)->appendPolyline({{1e5, 1e5, 5e4}, {1e5 + 1, 1e5 + 1, 5e4}});
  const auto centreOf = [](const HxGeExtents3d& box) {
    return HxGePoint3d((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2,
                       (box.minPoint().z + box.maxPoint().z) / 2);
  };
  const HxGePoint3d wholeEntity = centreOf(entity.openObject()->getExtents());
  const HxGePoint3d shellOnly = centreOf(shell.openObject()->getExtents());
  ASSERT_FALSE(wholeEntity.isEqualTo(shellOnly));
  const auto centre = [&] {
    const HxGePoint3d* c = view->getDraggerViewCenter();
    return c ? *c : HxGePoint3d(-1e9, -1e9, -1e9);
  };
  struct Case
  {
    const char* name;
    HxSkSelectionOptions::Level level;
    HxSkSubItemPath path;
    std::optional<HxGePoint3d> zoomedTo; // none: the camera stays
  };
  HxSkSubItemPath face{{entity}, {shell}, {}};
  face.subGeometry = {HxSkSubGeometryId::kFaces, {0}};
  const Case cases[] = {
      {"entity", HxSkSelectionOptions::kEntity, {{entity}, {}, {}}, wholeEntity},
      {"geometry", HxSkSelectionOptions::kGeometry, {{entity}, {shell}, {}}, shellOnly},
      {"face", HxSkSelectionOptions::kSubGeometry, face, std::nullopt},
  };
  ModalCloser closer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HxGePoint3d before = centre();
    HxSkSelectionOptions options;
    options.setLevel(c.level);
    HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>(options));
    set->append(entity, c.path);
    view->setHighlightedSelectionSet(set);
    view->isolateSl();
    const HxGePoint3d after = centre();
    EXPECT_TRUE(after.isEqualTo(c.zoomedTo.value_or(before), HxGeTol(1e-6, 1e-6)))
        << after.x << " " << after.y << " " << after.z;
    view->unIsolateSl();
  }
  EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('\n').toStdString();
}

// With the select tool at the sub-geometry level, a click on a point of a cloud picks that
// point: the properties show its page.
TEST_F(ViewWidgetCommandsTest, AClickOnAPointOfACloudShowsItsVertexPage)
{
  ViewerSettings().setValue("settings/import_params/upc/flag", 1);
  HxSkUIBaseView* view = openAndShow(writeFile(QStringLiteral("three.xyz"), "0 0 0\n1 0 0\n2 0 0\n"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("ZoomExtents")->trigger();
  frame(view);
  ASSERT_NE(view->selectDragger(), nullptr);
  view->selectDragger()->setSubGeometrySelectLevel();
  const HxGePoint3d second = toDevice(view, {1, 0, 0});
  mouse(view, QEvent::MouseButtonPress, second, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, second, Qt::NoButton);
  QCoreApplication::processEvents();
  const QTreeWidget* tree = window->sceneProperties()->tree();
  ASSERT_NE(tree, nullptr);
  ASSERT_GT(tree->topLevelItemCount(), 0);
  const QTreeWidgetItem* page = tree->topLevelItem(0);
  EXPECT_EQ(page->text(0), "Vertex info");
  ASSERT_GE(page->childCount(), 2);
  EXPECT_EQ(page->child(0)->text(0), "Index:");
  const auto* index = qobject_cast<QLineEdit*>(tree->itemWidget(page->child(0), 1));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->text(), "1");
  EXPECT_EQ(page->child(1)->text(0), "Position:");
}

// With the select tool at the sub-geometry level, a click near a side or a corner of a shell
// whose entity picks edges or vertices shows that edge's or vertex's page, with what the
// scene keeps for it.
TEST_F(ViewWidgetCommandsTest, AClickOnAnEdgeOrAVertexOfAShellShowsItsPage)
{
  const QString path = dir.filePath(QStringLiteral("square.lsf"));
  {
    HxSkDatabaseId database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkLayerId glass = db->createLayer(L"Glass");
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    auto entity = model->appendEntity(L"square").openObject(HxSk::kForWrite);
    // Edge 1 is the side from (2, 0) to (2, 2); vertex 2 the corner (2, 2).
    auto shell =
        entity->appendShell({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {4, 0, 1, 2, 3}).openAsShell(HxSk::kForWrite);
    shell->setEdgeLayers({{}, glass});
    shell->setMapperCoordinates({{0, 0}, {1, 0}, {0.25, 0.75}});
    shell.release();
    entity.release();
    model.release();
    db->writeFile(toHxString(path));
    db.release();
    hxSkGetFactory().removeDatabase(database);
  }
  HxSkUIBaseView* view = openAndShow(path);
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("ZoomExtents")->trigger();
  frame(view);
  ASSERT_NE(view->selectDragger(), nullptr);
  view->selectDragger()->setSubGeometrySelectLevel();
  const std::vector<HxSkEntityId> entities = view->mainModelId().openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u);
  // The row's value as its widget shows it; "(none)" without the row.
  const auto shown = [](const QTreeWidget* tree, const QTreeWidgetItem* page, const QString& label) {
    for (int i = 0; i < page->childCount(); ++i)
      if (page->child(i)->text(0) == label) {
        QWidget* widget = tree->itemWidget(page->child(i), 1);
        if (const auto* box = qobject_cast<QComboBox*>(widget))
          return box->currentText();
        if (const auto* edit = qobject_cast<QLineEdit*>(widget))
          return edit->text();
        QTreeWidgetItem* first = page->child(i)->child(0);
        const auto* x = first ? qobject_cast<QLineEdit*>(tree->itemWidget(first, 1)) : nullptr;
        return x ? x->text() : QString();
      }
    return QStringLiteral("(none)");
  };
  struct Case
  {
    const char* name;
    HxSkSelectabilityDef::Level selectability;
    HxGePoint3d near; // the click lands a pixel right of it
    const char* title;
    std::vector<std::pair<QString, QString>> rows;
  };
  const Case cases[] = {
      {"edge", HxSkSelectabilityDef::kEdges, {2, 1, 0}, "Edge info", {{"Index:", "(none)"}, {"Layer:", "Glass"}}},
      {"vertex",
       HxSkSelectabilityDef::kVertices,
       {2, 2, 0},
       "Vertex info",
       {{"Index:", "2"}, {"Mapping coordinates", "0.25"}, {"Position:", "(none)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entities.front().openObject(HxSk::kForWrite)->setSelectability(HxSkSelectabilityDef(c.selectability));
    const HxGePoint3d at = toDevice(view, c.near) + HxGeVector3d(1, 0, 0);
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCoreApplication::processEvents();
    const QTreeWidget* tree = window->sceneProperties()->tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    const QTreeWidgetItem* page = tree->topLevelItem(0);
    EXPECT_EQ(page->text(0).toStdString(), c.title);
    for (const auto& [label, value] : c.rows)
      EXPECT_EQ(shown(tree, page, label).toStdString(), value.toStdString()) << label.toStdString();
  }
}

TEST_F(ViewWidgetCommandsTest, APickShowsThePickedElementsAttributes)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  for (const bool tree : {false, true}) {
    SCOPED_TRACE(tree ? "model tree" : "scene explorer");
    window->importParameters()->ifcParams.setNeedPXMTree(tree);
    HxSkUIBaseView* view = openAndShow(
        QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
    if (!view)
      GTEST_SKIP() << "no OpenGL context on this platform";
    command("RenderMode4")->trigger();
    frame(view);
    HxSkEntityId wall;
    for (const HxSkEntityId& entity : view->mainModelId().openObject()->getEntities())
      if (toQString(entity.openObject()->getName()).startsWith(QStringLiteral("Wall")))
        wall = entity;
    ASSERT_FALSE(wall.isNull());
    // A point of the wall beside its opening.
    const HxGeExtents3d box = wall.openObject()->getExtents();
    const HxGeVector3d size = box.maxPoint() - box.minPoint();
    const HxGePoint3d at = toDevice(view, box.minPoint() + HxGeVector3d(size.x * 0.08, size.y * 0.5, size.z * 0.5));
    ASSERT_NE(frame(view).pixel(int(at.x), int(at.y)), frame(view).pixel(0, 0)) << "the wall is drawn there";
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCoreApplication::processEvents();

    auto* native = window->findChild<HxSkUIPalettePanel*>()->nativeProperties();
    const QStringList rows = rowTexts(*native->tree());
    EXPECT_TRUE(rows.contains(QStringLiteral("GlobalId=3ZYW59sxj8lei475l7EhLU"))) << rows.join('|').toStdString();

    // The next pick, on the window, replaces them.
    HxSkEntityId glass;
    for (const HxSkEntityId& entity : view->mainModelId().openObject()->getEntities())
      if (toQString(entity.openObject()->getName()).startsWith(QStringLiteral("Window")))
        glass = entity;
    ASSERT_FALSE(glass.isNull());
    const HxGeExtents3d pane = glass.openObject()->getExtents();
    const HxGePoint3d middle = toDevice(view, pane.minPoint() + (pane.maxPoint() - pane.minPoint()) * 0.5);
    mouse(view, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    QCoreApplication::processEvents();
    const QStringList next = rowTexts(*native->tree());
    EXPECT_TRUE(next.contains(QStringLiteral("GlobalId=0tA4DSHd50le6Ov9Yu0I9X"))) << next.join('|').toStdString();
    window->fileTabs()->tabCloseRequested(0);
  }
}

TEST_F(ViewWidgetCommandsTest, TheViewKeepsTheLoadTimesForTheFilePage)
{
  ViewerSettings().setValue("settings/import_params/upc/flag", 1);
  QByteArray points;
  for (int i = 0; i < 100000; ++i)
    points += QByteArray::number(i % 97) + " " + QByteArray::number(i % 31) + " " + QByteArray::number(i % 7) + "\n";
  ModalCloser closer;
  window->openFile(writeFile(QStringLiteral("cloud.xyz"), points));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
  ASSERT_NE(window->currentView(), nullptr);
  const HxSkUIDatabaseInfo info = window->currentView()->getDatabaseInfo();
  EXPECT_GT(info.getLoadingTime(), 0);
  EXPECT_GE(info.getLoadingTime(), info.getImportTime());
}

TEST_F(ViewWidgetCommandsTest, TheFilePageOfTheModelTreeShowsTheLoadAndDrawingTimes)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  HxSkUIBaseView* view = openAndShow(
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  frame(view);
  auto* node = window->findChild<HxSkUIPXMNodesProperties*>();
  ASSERT_NE(node, nullptr);
  const auto seconds = [](std::int64_t ms) { return QString::number(double(ms) / 1000.0, 'g', -1) + " s"; };
  // The page follows the view's record as the load and the first drawing fill it in.
  QStringList rows;
  HxSkUIDatabaseInfo info;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        info = view->getDatabaseInfo();
        rows = node->tree() ? rowTexts(*node->tree()) : QStringList();
        return info.m_vectorization > 0 && rows.contains("Total=" + seconds(info.total()));
      },
      5000))
      << rows.join('|').toStdString();
  ASSERT_GT(info.getImportTime(), 0);
  for (const auto& [name, ms] : {std::pair<QString, std::int64_t>{"Loading", info.getLoadingTime()},
                                 {"Import", info.getImportTime()},
                                 {"Vectorization", info.m_vectorization},
                                 {"Total", info.total()}})
    EXPECT_TRUE(rows.contains(name + "=" + seconds(ms))) << name.toStdString() << ": " << rows.join('|').toStdString();
  EXPECT_EQ(rows.filter(QRegExp(QStringLiteral("^(Composing entities|PXM creation)="))).size(), 2);
}

// The tools' see-through parts let what lies behind them show: the measured line at 0.35
// transparency over the cube's face, the collision source at 0.75 once its copy moved away.
TEST_F(ViewWidgetCommandsTest, TheMeasuredLineAndTheCollisionSourceShowWhatLiesBehindThem)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  view->getActiveSkViewPtr()->setRenderMode(HxSkGsView::kFlatShaded);
  const QImage before = frame(view);

  // Across the front face, from corner to corner: a quarter along, the line lies on the face.
  command("Measure")->trigger();
  const HxGePoint3d first = toDevice(view, {0, 0, 0}), second = toDevice(view, {2, 0, 2});
  {
    ModalCloser asked(QMessageBox::Ok);
    mouse(view, QEvent::MouseMove, first, Qt::NoButton);
  }
  mouse(view, QEvent::MouseButtonPress, first, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, first, Qt::NoButton);
  mouse(view, QEvent::MouseMove, second, Qt::NoButton);
  QColor lineColor;
  const HxSkModelId snap = view->databaseId().openObject()->findModel(HxString(L"$Snap_Model"));
  ASSERT_FALSE(snap.isNull());
  for (const HxSkEntityId& entity : snap.openObject()->getEntities())
    if (toQString(entity.openObject()->getName()).startsWith(QStringLiteral("LineEntity_"))) {
      const HxSkRGBColor c = entity.openObject()->getColor().getColor();
      lineColor = QColor(c.red, c.green, c.blue);
    }
  ASSERT_TRUE(lineColor.isValid());
  const QImage measured = frame(view);
  const HxGePoint3d quarter = first + (second - first) * 0.25;
  // The pixel about the quarter point that changed most is on the line.
  QPoint on;
  int most = -1;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const QPoint p(int(quarter.x) + dx, int(quarter.y) + dy);
      const QColor a = measured.pixelColor(p), b = before.pixelColor(p);
      const int change = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      if (change > most) {
        most = change;
        on = p;
      }
    }
  const QColor face = before.pixelColor(on), seen = measured.pixelColor(on);
  const auto mixed = [](int front, int behind, double opacity) { return opacity * front + (1 - opacity) * behind; };
  EXPECT_NEAR(seen.red(), mixed(lineColor.red(), face.red(), 0.65), 6) << qPrintable(seen.name());
  EXPECT_NEAR(seen.green(), mixed(lineColor.green(), face.green(), 0.65), 6) << qPrintable(seen.name());
  EXPECT_NEAR(seen.blue(), mixed(lineColor.blue(), face.blue(), 0.65), 6) << qPrintable(seen.name());
  QTest::keyClick(view, Qt::Key_Escape);
  QTest::keyClick(view, Qt::Key_Escape);

  // The cube's shell picked as side A: its copy moves away, the source stays three quarters clear.
  const HxSkEntityId cube = view->mainModelId().openObject()->getEntities().front();
  const HxSkGeometryDataId shell = cube.openObject()->getGeometryDataList().front();
  const QPoint middle(int(toDevice(view, {1, 0, 1}).x), int(toDevice(view, {1, 0, 1}).y));
  const QColor opaque = frame(view).pixelColor(middle), background = before.pixelColor(0, 0);
  window->collideAction()->setChecked(true);
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(cube, {{cube}, {shell}, {}});
  tool->merge(sideA);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(tool->collideState(), 1);
  tool->moveSideA({500, 0, 0});
  ASSERT_NEAR(shell.openObject()->getTransparency(), 0.75, 1e-9);
  const QColor source = frame(view).pixelColor(middle);
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  EXPECT_LT(distance(source, background), 0.7 * distance(opaque, background))
      << qPrintable(source.name()) << " between " << qPrintable(opaque.name()) << " and "
      << qPrintable(background.name());
  QTest::keyClick(view, Qt::Key_Escape);
}

// A selection frame dragged over the cube lets the cube show through it: inside the frame the
// cube's face stays nearer its own colour than the frame's blue.
TEST_F(ViewWidgetCommandsTest, TheSelectionFrameShowsTheCubeThroughIt)
{
  HxSkUIBaseView* view = openAndShow(cubeFile(QStringLiteral("box"), 2, "0.2 0.4 0.8"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  view->getActiveSkViewPtr()->setRenderMode(HxSkGsView::kFlatShaded);
  const HxGePoint3d centre = toDevice(view, {1, 0, 1});
  const QPoint inside(int(centre.x), int(centre.y));
  const QColor face = frame(view).pixelColor(inside);
  const HxGePoint3d corner(2, 2, 0);
  mouse(view, QEvent::MouseButtonPress, corner, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, corner, Qt::NoButton);
  mouse(view, QEvent::MouseMove, centre + HxGeVector3d(20, 20, 0), Qt::NoButton);
  ASSERT_FALSE(selectionRectangleOf(*view).isNull());
  const QColor seen = frame(view).pixelColor(inside), blue(0, 0, 255);
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  EXPECT_LE(distance(seen, face), 0.5 * distance(blue, face))
      << qPrintable(seen.name()) << " over " << qPrintable(face.name());
  QTest::keyClick(view, Qt::Key_Escape);
}

TEST_F(ViewWidgetCommandsTest, CollisionResultsTakeThePlaceOfTheNodePageInThePalette)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  HxSkUIBaseView* view = openAndShow(
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  HxSkEntityId wall;
  for (const HxSkEntityId& entity : view->mainModelId().openObject()->getEntities())
    if (toQString(entity.openObject()->getName()).startsWith(QStringLiteral("Wall")))
      wall = entity;
  ASSERT_FALSE(wall.isNull());

  window->collideAction()->setChecked(true);
  EXPECT_EQ(window->statusBar()->currentMessage(), ViewCommands::collideHint());
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(wall, {{wall}, {}, {}});
  tool->merge(sideA);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(tool->collideState(), 1);
  // Half a metre along the wall: its copy runs into the window in the opening.
  tool->moveSideA({500, 0, 0});
  ASSERT_FALSE(tool->results().empty());
  QTest::keyClick(view, Qt::Key_Return);

  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  auto* page = qobject_cast<HxSkUIBaseObjectProperties*>(palette->propertiesTabs()->widget(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), QStringLiteral("PXMNodeProperties"));
  QWidget* frame = page->externalFrame();
  ASSERT_NE(frame, nullptr) << "the results show on the page in sight";
  // The frame lays its rows out, then the scroll area sizes it: two turns of the event loop.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->isVisible());
  // Inside the properties area, clear of the explorer, and scrolled there rather than squeezed.
  auto* holder = page->findChild<QScrollArea*>(QStringLiteral("CollisionResultsArea"));
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->isAncestorOf(frame));
  const QRect area(palette->propertiesItem()->mapToGlobal(QPoint()), palette->propertiesItem()->size());
  const QRect shown(holder->mapToGlobal(QPoint()), holder->size());
  EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
  EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
  EXPECT_FALSE(window->sceneProperties()->isVisible());

  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(page->externalFrame(), nullptr);
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

// A first use as the status bar tells it: the prompt stays in sight while the mouse passes the
// toolbar, a click picks side A, Enter fixes it and the prompt names the next step, an Enter
// before side A touches anything says so, and after a drag into the model Enter brings the
// results to the front of the palette. Escape ends the command, with a selection too, and
// releases its button.
TEST_F(ViewWidgetCommandsTest, ACollideRunAsTheStatusBarSaysGetsItsResultsAndEscapeEndsIt)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  HxSkUIBaseView* view = openAndShow(
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  HxSkEntityId wall;
  for (const HxSkEntityId& entity : view->mainModelId().openObject()->getEntities())
    if (toQString(entity.openObject()->getName()).startsWith(QStringLiteral("Wall")))
      wall = entity;
  ASSERT_FALSE(wall.isNull());
  const HxGeExtents3d extents = wall.openObject()->getExtents();
  // A point of the wall's face beside the opening: a quarter along its length.
  const HxGePoint3d onWall = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  QAction* collide = window->collideAction();
  QStatusBar* bar = window->statusBar();

  for (const bool escapeAtOnce : {true, false}) {
    SCOPED_TRACE(escapeAtOnce ? "Escape after the pick" : "the whole run");
    collide->trigger();
    ASSERT_TRUE(collide->isChecked());
    auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(bar->currentMessage(), ViewCommands::collideHint());
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(window.get(), &left);
    EXPECT_EQ(bar->currentMessage(), ViewCommands::collideHint()) << "the mouse left a toolbar button";

    const HxGePoint3d at = toDevice(view, onWall);
    mouse(view, QEvent::MouseMove, at, Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_FALSE(tool->selectionSet().isNull());
    ASSERT_FALSE(tool->selectionSet()->isEmpty()) << "the click picked side A";
    view->setFocus();
    if (escapeAtOnce) {
      // Pressed where the focus went after the pick: the palette's tree. Shortcuts reach only
      // the active window, which a display without a window manager leaves to the program.
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      QWidget* elsewhere = window->findChild<HxSkUIPalettePanel*>()->explorer();
      elsewhere->setFocus();
      QTest::keyClick(elsewhere, Qt::Key_Escape);
      EXPECT_EQ(dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get()), nullptr);
      EXPECT_FALSE(collide->isChecked()) << "Escape released the button";
      EXPECT_EQ(bar->currentMessage(), QString());
      continue;
    }
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(tool->collideState(), 1);
    EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("drag an arrow"))) << bar->currentMessage().toStdString();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("touches nothing")))
        << bar->currentMessage().toStdString();
    tool->moveSideA({500, 0, 0});
    ASSERT_FALSE(tool->results().empty());
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* palette = window->findChild<HxSkUIPalettePanel*>();
    auto* page = qobject_cast<HxSkUIBaseObjectProperties*>(palette->propertiesTabs()->widget(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(palette->propertiesTabs()->currentIndex(), 0) << "the results are in front";
    ASSERT_NE(page->externalFrame(), nullptr);
    EXPECT_TRUE(page->externalFrame()->isVisible());
    EXPECT_TRUE(bar->currentMessage().contains(QLatin1String("palette lists"))) << bar->currentMessage().toStdString();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(collide->isChecked());
    EXPECT_EQ(page->externalFrame(), nullptr);
    EXPECT_EQ(bar->currentMessage(), QString());
  }
}

TEST_F(ViewWidgetCommandsTest, FirstStartSplitsThePaletteAndPropertyLabelsShowWhereValuesLeaveRoom)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  HxSkIfcImportParams& params = window->importParameters()->ifcParams;
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  openAndShow(
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
  // The layout needs no GL: the window is shown also where the view's frames cannot be read.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  const QList<int> sizes = palette->splitter()->sizes();
  ASSERT_EQ(sizes.size(), 3);
  EXPECT_GT(sizes[0], 2 * sizes[2]) << "the explorer shows more than a few rows";
  EXPECT_NEAR(sizes[0], sizes[1], sizes[1] / 4);

  // The file's page shows times of a few characters: its names keep the width they want. The
  // page is made again as the import's rows come in: it is looked up once they are there.
  const auto fileTree = [&]() -> QTreeWidget* {
    QWidget* page = palette->propertiesTabs()->widget(0);
    if (page)
      for (QTreeWidget* tree : page->findChildren<QTreeWidget*>())
        if (tree->isVisible() && tree->topLevelItemCount() > 0)
          return tree;
    return nullptr;
  };
  // Each refill fits the split once its rows are in: the last page is the one looked at.
  const auto namesWhole = [&] {
    QTreeWidget* tree = fileTree();
    return tree && tree->columnWidth(0) >= static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0);
  };
  EXPECT_TRUE(QTest::qWaitFor(namesWhole, 5000));
  ASSERT_NE(fileTree(), nullptr);
  // and the values take the rest of the row, no more: the page does not scroll sideways.
  EXPECT_LE(fileTree()->header()->length(), fileTree()->viewport()->width());

  auto* explorer = palette->explorer();
  QTreeWidgetItem* wall = explorer->rootItem();
  for (const char* caption :
       {"IfcProject Default Project", "IfcSite Default Site", "IfcBuilding Default Building",
        "IfcBuildingStorey Default Building Storey", "IfcWallStandardCase Wall for Test Example"}) {
    wall->setExpanded(true);
    wall = childStartingWith(wall, caption);
    ASSERT_NE(wall, nullptr) << caption;
  }
  explorer->setCurrentItem(wall);
  // The split is fitted once the page's rows are in.
  QCoreApplication::processEvents();
  auto* node = window->findChild<HxSkUIPXMNodesProperties*>();
  QTreeWidget* tree = node->tree();
  ASSERT_NE(tree, nullptr);
  int checked = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const QString label = (*it)->text(0);
    if (label.isEmpty() || !(*it)->parent())
      continue;
    // A label gives way to the values only down to a third of the row.
    const int indent = tree->indentation() * 2;
    if (tree->columnWidth(0) + indent < tree->fontMetrics().horizontalAdvance(label)) {
      EXPECT_GE(tree->columnWidth(0), tree->viewport()->width() / 3) << label.toStdString();
    }
    ++checked;
  }
  EXPECT_GT(checked, 3);
}

TEST_F(ViewWidgetCommandsTest, NavigationCommandsStartTheirDraggers)
{
  {
    ModalCloser closer;
    window->openFile(cubeFile(QStringLiteral("box"), 1, "0.2 0.4 0.8"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  }
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  const auto runs = [&](const char* name, auto* kind) {
    command(name)->trigger();
    return dynamic_cast<std::remove_pointer_t<decltype(kind)>*>(view->activeDragger().get()) != nullptr;
  };
  EXPECT_TRUE(runs("Pan", static_cast<HxSkUIPanDragger*>(nullptr)));
  EXPECT_TRUE(runs("FreeOrbit", static_cast<HxSkUIFreeOrbitDragger*>(nullptr)));
  EXPECT_TRUE(runs("ZoomWindow", static_cast<HxSkUIZoomWindowDragger*>(nullptr)));
  EXPECT_TRUE(runs("Orbit", static_cast<HxSkUIOrbitDragger*>(nullptr)));
  EXPECT_TRUE(runs("Measure", static_cast<HxSkUIMeasurementDragger*>(nullptr)));
}
