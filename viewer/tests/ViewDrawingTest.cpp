// The view drawing files through the device and the render module (run under Xvfb): the
// model's pixels inside its projected extents (an STL and an IFC), material colours, point clouds, the
// highlight of a click, the time from the view's appearance to its first frame, and a large
// model's first frame before the whole is drawn.
#include "ViewerTestSupport.h"

#include "ge/HxGeExtents3d.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIAxisControl.h"
#include "view/draggers/HxSkUIBaseDragger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const QString kSampleStl = QStringLiteral(HFN_SOURCE_DIR "/viewer/resources/samples/sample.stl");
const QString kMaterialsObj = QStringLiteral(HFN_SAMPLES_DIR "/obj/tinyobjloader/models/cube.obj");
const QString kWallIfc =
    QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc");

class ViewWidgetDrawingTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    for (const wchar_t* module : {L"ExLumisteDevice.sxv", L"ObjKit"})
      ASSERT_FALSE(hxrxDynamicLinker()->loadModule(HxString(module), false).isNull());
  }
  void TearDown() override
  {
    view.reset();
    if (!database.isNull())
      hxSkGetFactory().removeDatabase(database);
    for (const wchar_t* module : {L"ObjKit", L"ExLumisteDevice.sxv"})
      hxrxDynamicLinker()->unloadModule(HxString(module));
    hxSkUninitialize();
  }

  // Imports the file and shows a view of it; false without a window system with GL (the
  // grabs read the window as the display shows it).
  bool openAndShow(const QString& path)
  {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      return false;
    HxSkResult result = eHxSkOk;
    database = hxSkGetFactory().importFile(HxString(path.toStdWString().c_str()), nullptr, nullptr, &result);
    EXPECT_FALSE(database.isNull()) << path.toStdString() << ": " << int(result);
    if (database.isNull())
      return false;
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    // The figures drawn over the frame (axes, view cube, frame rate) would count as the model.
    HxSkUIGeneralOptions general;
    general.m_enableWcs = general.m_enableFps = general.m_enableViewCube = false;
    view->setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
    view->resize(320, 240);
    clock.start();
    view->show();
    if (!view->context() || !view->context()->isValid())
      return false;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return view->hasDrawn(); }, 5000));
    return true;
  }

  // Shows the active view shaded.
  void shade() { view->getActiveSkViewId().openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kGouraudShaded); }

  // What the window shows once painted, and its pixels that differ from the background
  // (read at a corner).
  struct Drawn
  {
    QImage frame;
    QRect box;
    int count = 0;
  };
  Drawn drawnPixels()
  {
    view->updateGL();
    QCoreApplication::processEvents();
    Drawn d;
    d.frame =
        QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = d.frame.pixel(1, 1);
    for (int y = 0; y < d.frame.height(); ++y)
      for (int x = 0; x < d.frame.width(); ++x)
        if (d.frame.pixel(x, y) != background) {
          d.box |= QRect(x, y, 1, 1);
          ++d.count;
        }
    return d;
  }

  // How many drawn pixels show each intensity (the sum of the channels).
  static std::map<int, int> intensities(const Drawn& d)
  {
    std::map<int, int> found;
    const QRgb background = d.frame.pixel(1, 1);
    for (int y = d.box.top(); y <= d.box.bottom(); ++y)
      for (int x = d.box.left(); x <= d.box.right(); ++x)
        if (const QRgb c = d.frame.pixel(x, y); c != background)
          ++found[qRed(c) + qGreen(c) + qBlue(c)];
    return found;
  }

  // The scene's world extents projected into the view's pixels.
  QRect projectedExtents() const
  {
    HxSkSmartPtr<HxSkGsView> gsView = view->getActiveSkViewPtr();
    const HxGeExtents3d extents = gsView->getWorldExtents();
    const HxGeMatrix3d toDevice = gsView->worldToDeviceMatrix();
    QRectF box;
    for (int corner = 0; corner < 8; ++corner) {
      const HxGePoint3d& lo = extents.minPoint();
      const HxGePoint3d& hi = extents.maxPoint();
      HxGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
      p.transformBy(toDevice);
      box |= QRectF(p.x, p.y, 0.01, 0.01);
    }
    return box.toAlignedRect();
  }

  HxSkDatabaseId database;
  std::unique_ptr<HxSkUIBaseView> view;
  QElapsedTimer clock;
  QTemporaryDir dir;
};

TEST_F(ViewWidgetDrawingTest, TheSampleModelIsDrawnInsideItsProjectedExtents)
{
  if (!openAndShow(kSampleStl))
    GTEST_SKIP() << "no X display with OpenGL";
  const QRect extents = projectedExtents().adjusted(-2, -2, 2, 2);
  // The 2D-optimized mode draws the edges (a model opens shaded).
  view->getActiveSkViewId().openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::k2DOptimized);
  const Drawn edges = drawnPixels();
  ASSERT_GT(edges.count, 0) << "the model is drawn";
  EXPECT_TRUE(extents.contains(edges.box)) << "nothing drawn outside the model's extents";
  shade();
  const Drawn faces = drawnPixels();
  EXPECT_TRUE(extents.contains(faces.box));
  EXPECT_GT(faces.count, 2 * edges.count) << "the faces fill the model's outline";
  EXPECT_GT(faces.count, extents.width() * extents.height() / 4);
  // Lit, faces turned different ways show different intensities; edges are not lit.
  EXPECT_EQ(intensities(edges).size(), 1u);
  const std::map<int, int> shades = intensities(faces);
  ASSERT_GE(shades.size(), 3u);
  EXPECT_GT(shades.rbegin()->first - shades.begin()->first, 40);
}

// A block placing two of the next, 40 levels deep, places its line 2^40 times: the view draws
// as much of it as one picture holds (its first levels, and the boxes of the blocks below
// them), in good time, and says how much it left out.
TEST_F(ViewWidgetDrawingTest, AnInsertTreeTooLargeToDrawIsDrawnInPartAndTheViewSaysSo)
{
  if (!openAndShow(QStringLiteral(HFN_SOURCE_DIR "/sdk/dxfimport/tests/data/BlocksThatPlaceTwoOfTheNext40Deep.dxf")))
    GTEST_SKIP() << "no X display with OpenGL";
  EXPECT_LT(clock.elapsed(), 20000);
  const QString notes = view->drawingNotes();
  EXPECT_TRUE(notes.contains("are placed 2199023255551 times")) << notes.toStdString();
  EXPECT_TRUE(notes.contains("and the boxes of the blocks below.")) << notes.toStdString();
  // The next frame draws the same part again.
  const qint64 again = clock.elapsed();
  EXPECT_GT(drawnPixels().count, 100) << "the boxes show across the view";
  EXPECT_LT(clock.elapsed() - again, 10000);
}

// An IFC building element through the IFC import: its shaded faces inside its projected
// extents, filling them but for the window's opening.
TEST_F(ViewWidgetDrawingTest, AnIfcWallIsDrawnInsideItsProjectedExtents)
{
  if (!openAndShow(kWallIfc))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const QRect extents = projectedExtents().adjusted(-2, -2, 2, 2);
  const Drawn faces = drawnPixels();
  ASSERT_GT(faces.count, 0) << "the wall is drawn";
  EXPECT_TRUE(extents.contains(faces.box)) << "nothing drawn outside the model's extents";
  EXPECT_GT(faces.count, extents.width() * extents.height() / 4);
}

// A box whose style colours it red: the IFC import's colours reach the drawing.
TEST_F(ViewWidgetDrawingTest, AnIfcItemShowsItsStyleColour)
{
  const QString path = dir.filePath(QStringLiteral("red.ifc"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
             "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
             "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
             "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
             "#3=IFCUNITASSIGNMENT((#4));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
             "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n#12=IFCDIRECTION((0.,0.,1.));\n"
             "#13=IFCAXIS2PLACEMENT2D(#14,$);\n#14=IFCCARTESIANPOINT((0.,0.));\n#20=IFCLOCALPLACEMENT($,#10);\n"
             "#40=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4o',$,'box',$,$,#20,#41,$,$);\n"
             "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
             "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n"
             "#52=IFCSTYLEDITEM(#50,(#53),$);\n#53=IFCSURFACESTYLE('red',.BOTH.,(#54));\n"
             "#54=IFCSURFACESTYLESHADING(#55,$);\n#55=IFCCOLOURRGB($,1.,0.,0.);\nENDSEC;\nEND-ISO-10303-21;\n");
  file.close();
  if (!openAndShow(path))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const Drawn drawn = drawnPixels();
  ASSERT_GT(drawn.count, 0) << "the box is drawn";
  int red = 0;
  for (int y = drawn.box.top(); y <= drawn.box.bottom(); ++y)
    for (int x = drawn.box.left(); x <= drawn.box.right(); ++x) {
      const QColor c = drawn.frame.pixelColor(x, y);
      red += c.red() > 60 && c.red() > 2 * c.green() && c.red() > 2 * c.blue() ? 1 : 0;
    }
  EXPECT_GT(red, drawn.count / 2) << "the faces take the style's red";
}

// Seen from above through the IFC import: a red wall under a window's blue glass, styled half
// clear, and under an unstyled space, drawn seven tenths clear; both show the wall through them.
TEST_F(ViewWidgetDrawingTest, AnIfcWindowsGlassAndAnUnstyledSpaceShowTheWallBehindThem)
{
  const QString path = dir.filePath(QStringLiteral("glass.ifc"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
             "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
             "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
             "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
             "#3=IFCUNITASSIGNMENT((#4));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
             "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n#12=IFCDIRECTION((0.,0.,1.));\n"
             "#13=IFCAXIS2PLACEMENT2D(#14,$);\n#14=IFCCARTESIANPOINT((0.,0.));\n#20=IFCLOCALPLACEMENT($,#10);\n"
             "#21=IFCLOCALPLACEMENT($,#22);\n#22=IFCAXIS2PLACEMENT3D(#23,$,$);\n#23=IFCCARTESIANPOINT((-1.,0.,2.));\n"
             "#24=IFCLOCALPLACEMENT($,#25);\n#25=IFCAXIS2PLACEMENT3D(#26,$,$);\n#26=IFCCARTESIANPOINT((1.,0.,2.));\n"
             "#40=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4o',$,'wall',$,$,#20,#41,$,$);\n"
             "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
             "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,4.,2.);\n"
             "#52=IFCSTYLEDITEM(#50,(#53),$);\n#53=IFCSURFACESTYLE('red',.BOTH.,(#54));\n"
             "#54=IFCSURFACESTYLESHADING(#55,$);\n#55=IFCCOLOURRGB($,1.,0.,0.);\n"
             "#60=IFCWINDOW('1kTvXnbbzCWw8lcMd1dR4y',$,'window',$,$,#21,#61,$,$,$,$,$,$);\n"
             "#61=IFCPRODUCTDEFINITIONSHAPE($,$,(#62));\n#62=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#63));\n"
             "#63=IFCEXTRUDEDAREASOLID(#64,#10,#12,0.1);\n#64=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.5,1.5);\n"
             "#65=IFCSTYLEDITEM(#63,(#66),$);\n#66=IFCSURFACESTYLE('glass',.BOTH.,(#67));\n"
             "#67=IFCSURFACESTYLESHADING(#68,0.5);\n#68=IFCCOLOURRGB($,0.,0.,1.);\n"
             "#70=IFCSPACE('1kTvXnbbzCWw8lcMd1dR4z',$,'room',$,$,#24,#71,$,$,$,$);\n"
             "#71=IFCPRODUCTDEFINITIONSHAPE($,$,(#72));\n#72=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#73));\n"
             "#73=IFCEXTRUDEDAREASOLID(#64,#10,#12,0.1);\nENDSEC;\nEND-ISO-10303-21;\n");
  file.close();
  if (!openAndShow(path))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  // The room comes in hidden; shown, as the model tree's Unhide shows it, it is clear.
  for (const HxSkModelId& model : database.openObject()->getModels())
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      if (entity.openObject()->getName() == HxString(L"room"))
        entity.openObject(HxSk::kForWrite)->setVisibility(true);
  const HxSkGsViewId active = view->getActiveSkViewId();
  active.openObject(HxSk::kForWrite)->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 6, 4.5);
  const Drawn drawn = drawnPixels();
  const HxGeMatrix3d toDevice = active.openObject()->worldToDeviceMatrix();
  const auto at = [&](const HxGePoint3d& world) {
    HxGePoint3d p = world;
    p.transformBy(toDevice);
    return drawn.frame.pixelColor(int(p.x), int(p.y));
  };
  const QColor wall = at({0, 0.5, 1}), glass = at({-1, 0, 2.1}), room = at({1, 0, 2.1});
  ASSERT_TRUE(wall.red() > 100 && wall.green() < 40 && wall.blue() < 40) << qPrintable(wall.name());
  // The glass's top and bottom faces each let half the wall's red through: a quarter shows.
  EXPECT_GT(glass.blue(), 100) << qPrintable(glass.name());
  EXPECT_NEAR(glass.red(), wall.red() / 4, 8) << qPrintable(glass.name());
  // The space's grey over the wall, each of its two faces seven tenths clear: the red beyond
  // its grey is the wall's, 0.7 x 0.7 of it.
  EXPECT_NEAR(room.green(), room.blue(), 4) << qPrintable(room.name());
  EXPECT_NEAR(room.red() - room.green(), 0.49 * wall.red(), 10) << qPrintable(room.name());
}

TEST_F(ViewWidgetDrawingTest, AnObjShowsItsMaterialColours)
{
  if (!openAndShow(kMaterialsObj))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const Drawn drawn = drawnPixels();
  int red = 0, green = 0;
  for (int y = drawn.box.top(); y <= drawn.box.bottom(); ++y)
    for (int x = drawn.box.left(); x <= drawn.box.right(); ++x) {
      const QColor c = drawn.frame.pixelColor(x, y);
      // Lit faces are darker or lighter, but keep their hue.
      red += c.red() > 60 && c.green() < c.red() / 3 && c.blue() < c.red() / 3 ? 1 : 0;
      green += c.green() > 60 && c.red() < c.green() / 3 && c.blue() < c.green() / 3 ? 1 : 0;
    }
  EXPECT_GT(red + green, drawn.count / 10) << "the red and green faces' colours";
}

// How many drawn pixels show a hue: the channel picked is the strongest by far.
int pixelsOf(const QImage& frame, const QRect& box, int channel)
{
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = frame.pixelColor(x, y);
      const int v[3] = {c.red(), c.green(), c.blue()};
      count += v[channel] > 60 && v[(channel + 1) % 3] < v[channel] / 3 && v[(channel + 2) % 3] < v[channel] / 3;
    }
  return count;
}

// A STEP assembly through its importer: the red block and the blue pin both show their colours.
TEST_F(ViewWidgetDrawingTest, AStepAssemblyShowsItsPartsColours)
{
  if (!openAndShow(QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/assembly.step")))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const Drawn drawn = drawnPixels();
  ASSERT_GT(drawn.count, 0) << "the assembly is drawn";
  EXPECT_TRUE(projectedExtents().adjusted(-2, -2, 2, 2).contains(drawn.box));
  EXPECT_GT(pixelsOf(drawn.frame, drawn.box, 0), drawn.count / 10) << "the block's red";
  EXPECT_GT(pixelsOf(drawn.frame, drawn.box, 2), drawn.count / 10) << "the pin's blue";
}

// An IGES trimmed surface: the plate shows its colour, and the view looks through its hole.
TEST_F(ViewWidgetDrawingTest, AnIgesTrimmedSurfaceShowsItsColourAndItsHole)
{
  if (!openAndShow(QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/trimmed.igs")))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const Drawn drawn = drawnPixels();
  ASSERT_GT(drawn.count, 0) << "the plate is drawn";
  int orange = 0;
  for (int y = drawn.box.top(); y <= drawn.box.bottom(); ++y)
    for (int x = drawn.box.left(); x <= drawn.box.right(); ++x) {
      const QColor c = drawn.frame.pixelColor(x, y);
      orange += c.red() > 60 && c.green() > c.red() / 3 && c.green() < c.red() && c.blue() < c.red() / 4;
    }
  EXPECT_GT(orange, drawn.count / 2) << "the plate's orange";
  // The plate's extents are centred on the hole.
  const QPoint centre = projectedExtents().center();
  EXPECT_EQ(drawn.frame.pixel(centre), drawn.frame.pixel(1, 1)) << "the hole shows the background";
}

TEST_F(ViewWidgetDrawingTest, APointCloudShows)
{
  const QString path = dir.filePath("cloud.xyz");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  for (int i = 0; i < 400; ++i)
    file.write(QByteArray::number(i % 20) + " " + QByteArray::number(i / 20) + " " + QByteArray::number(i % 3) + "\n");
  file.close();
  if (!openAndShow(path))
    GTEST_SKIP() << "no X display with OpenGL";
  const Drawn drawn = drawnPixels();
  EXPECT_GE(drawn.count, 100) << "a pixel or more per point";
  EXPECT_TRUE(projectedExtents().adjusted(-3, -3, 3, 3).contains(drawn.box));
}

TEST_F(ViewWidgetDrawingTest, AClickHighlightsTheModelAndEscapeClearsIt)
{
  if (!openAndShow(kSampleStl))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const QImage plain = drawnPixels().frame;
  const QPoint centre = projectedExtents().center();
  QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre);
  const QImage selected = drawnPixels().frame;
  EXPECT_NE(selected.pixel(centre), plain.pixel(centre)) << "the highlight shows";
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_EQ(drawnPixels().frame, plain);
}

namespace {
// Counts its redraws; its invalidate mode decides whether each paint or a timer asks for them.
class CountingDragger : public HxSkUIBaseDragger
{
public:
  CountingDragger(HxSkGsDeviceId device, HxSkModelId draggers, int invalidateMode) : HxSkUIBaseDragger(device, draggers)
  {
    m_invalidateMode = invalidateMode;
  }
  unsigned drawInvalidate() override
  {
    ++redraws;
    return 0;
  }
  int redraws = 0;
};
} // namespace

TEST_F(ViewWidgetDrawingTest, ADraggerRedrawsAtEachPaintOrFromItsTimer)
{
  if (!openAndShow(kSampleStl))
    GTEST_SKIP() << "no X display with OpenGL";
  for (int mode : {0, 1}) {
    auto* dragger = new CountingDragger(view->deviceId(), view->draggersModelId(), mode);
    view->startDragger(HxSharedPtr<HxSkDragger>(dragger), false);
    dragger->redraws = 0;
    QElapsedTimer painted;
    painted.start();
    view->repaint();
    QCoreApplication::processEvents();
    if (mode == 0) {
      EXPECT_GE(dragger->redraws, 1) << "each paint redraws the dragger";
      continue;
    }
    EXPECT_EQ(dragger->redraws, 0) << "the paint leaves it to the timer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return dragger->redraws > 0; }, 2000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(painted.elapsed(), 300);
  }
}

// The move gizmo is drawn from its own view over the model, and stays on its handles' place
// when the view orbits.
TEST_F(ViewWidgetDrawingTest, AnAttachedGizmoShowsOverTheModelAndFollowsAnOrbit)
{
  if (!openAndShow(kSampleStl))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const auto isGizmoRed = [](QRgb c) { return qRed(c) > 120 && qGreen(c) < qRed(c) / 2 && qBlue(c) < qRed(c) / 2; };
  const auto redAround = [&](const Drawn& d, const HxGePoint3d& at) {
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (d.frame.rect().contains(int(at.x) + dx, int(at.y) + dy))
          n += isGizmoRed(d.frame.pixel(int(at.x) + dx, int(at.y) + dy)) ? 1 : 0;
    return n;
  };
  HxSkGsViewId active = view->getActiveSkViewId();
  const HxGeExtents3d extents = active.openObject()->getWorldExtents();
  const HxGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
  HxSkUIAxisControl control;
  control.init(active);
  ASSERT_TRUE(control.attach(centre));
  const HxSkEntityId x = control.gizmoModel().openObject()->findEntity(HxString(L"X"));
  const HxGeExtents3d arrow = x.openObject()->getGeometryDataList().at(0).openObject()->getExtents();
  const HxGePoint3d onShaft = arrow.minPoint() + (arrow.maxPoint() - arrow.minPoint()) / 2.0;
  for (const bool orbited : {false, true}) {
    if (orbited) {
      auto v = active.openObject(HxSk::kForWrite);
      const HxGeVector3d side = (v->position() - v->target()).crossProduct(v->upVector()).normal();
      const double distance = (v->position() - v->target()).length();
      v->setView(v->target() + (v->position() - v->target()).normal() * (distance * 0.7) + side * (distance * 0.7),
                 v->target(), v->upVector(), v->fieldWidth(), v->fieldHeight());
    }
    const Drawn drawn = drawnPixels();
    const HxGePoint3d shaftPixel = active.openObject()->worldToDeviceMatrix().transformPoint(onShaft);
    EXPECT_GT(redAround(drawn, shaftPixel), 0) << "orbited " << orbited;
  }
}

TEST_F(ViewWidgetDrawingTest, AViewThatGoesLeavesTheOthersDrawing)
{
  if (!openAndShow(kSampleStl))
    GTEST_SKIP() << "no X display with OpenGL";
  shade();
  const Drawn before = drawnPixels();
  // A second file in a view of its own, drawn, then closed with its database.
  HxSkDatabaseId otherDatabase = hxSkGetFactory().importFile(HxString(kMaterialsObj.toStdWString().c_str()));
  ASSERT_FALSE(otherDatabase.isNull());
  {
    HxSkUIBaseView other(otherDatabase, HxSkGsDeviceId());
    other.resize(200, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitFor([&other] { return other.hasDrawn(); }, 5000));
  }
  hxSkGetFactory().removeDatabase(otherDatabase);
  const Drawn after = drawnPixels();
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.frame, before.frame);
}

TEST_F(ViewWidgetDrawingTest, TheFirstFrameFollowsTheViewsAppearanceQuickly)
{
  if (!openAndShow(kSampleStl))
    GTEST_SKIP() << "no X display with OpenGL";
  const qint64 elapsed = clock.elapsed();
  std::printf("view shown to first drawn frame: %lld ms\n", static_cast<long long>(elapsed));
  EXPECT_LT(elapsed, 500);
}

// A model of many entities shows its first ones at the first paint and the rest at the next:
// the view is not drawn whole until then, and then shows the model end to end.
TEST_F(ViewWidgetDrawingTest, ALargeModelShowsItsFirstEntitiesBeforeTheWholeIsDrawn)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X display with OpenGL";
  // A row of meshes, each drawn as its grid of 264 edges in the first view's 2D mode.
  constexpr int kEntities = 4200, kGrid = 12;
  database = hxSkGetFactory().createDatabase();
  {
    auto model = database.openObject(HxSk::kForWrite)->createModel(L"Row").openObject(HxSk::kForWrite);
    for (int e = 0; e < kEntities; ++e) {
      std::vector<HxGePoint3d> points;
      for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c)
          points.emplace_back(e + c / double(kGrid - 1) * 0.9, r / double(kGrid - 1) * 30.0, 0.0);
      model->appendEntity(L"mesh").openObject(HxSk::kForWrite)->appendMesh(kGrid, kGrid, points);
    }
  }
  view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
  HxSkUIGeneralOptions general;
  general.m_enableWcs = general.m_enableFps = general.m_enableViewCube = false;
  view->setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  view->resize(320, 240);
  // Whether the whole model had been drawn when each paint began.
  std::vector<bool> drawnBefore;
  struct PaintWatch : QObject
  {
    HxSkUIBaseView* view;
    std::vector<bool>* drawnBefore;
    bool eventFilter(QObject*, QEvent* event) override
    {
      if (event->type() == QEvent::Paint)
        drawnBefore->push_back(view->hasDrawn());
      return false;
    }
  } watch;
  watch.view = view.get();
  watch.drawnBefore = &drawnBefore;
  view->installEventFilter(&watch);
  view->show();
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no X display with OpenGL";
  ASSERT_TRUE(QTest::qWaitFor([this] { return view->hasDrawn(); }, 60000));
  view->removeEventFilter(&watch);
  ASSERT_GE(drawnBefore.size(), 2u);
  EXPECT_FALSE(drawnBefore[1]) << "the first paint left entities for the next";
  const QRect extents = projectedExtents();
  const Drawn whole = drawnPixels();
  EXPECT_GT(whole.count, 0);
  EXPECT_LE(whole.box.left(), extents.left() + 8) << "the first meshes";
  EXPECT_GE(whole.box.right(), extents.right() - 8) << "the last meshes";
}

} // namespace
