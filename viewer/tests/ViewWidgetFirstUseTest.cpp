// What a new user sees first, through the main window under a real display: a white wall
// lit, apart from the white background and readable when turned from the light, every shaded
// mode drawing the same slabs, a section of a room that caps its walls and slab but not the
// room's volume, coplanar products without speckles, a concave OBJ face as drawn, a view on a
// high-DPI screen that frames the model and picks under the cursor, and a view cube that leads
// to every standard view. The suite's name puts it into the runs under Xvfb; one of them sets
// QT_SCALE_FACTOR to 1.5.
#include "MainWindowTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "common/StringConversion.h"
#include "app/ViewCommands.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSelectionSet.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

class ViewWidgetFirstUseTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
    ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
    createWindow();
    window->resize(1000, 700);
  }

  // Opens the file and shows the window; the view, or null (the test is skipped) without GL.
  HxSkUIBaseView* openAndShow(const QString& path, bool viewCube = false)
  {
    open(path);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      return nullptr;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      return nullptr;
    HxSkUIBaseView* view = window->currentView();
    if (!view || !view->context() || !view->context()->isValid())
      return nullptr;
    view->setupDevice();
    HxSkUIGeneralOptions general = view->generalOptions();
    general.m_enableWcs = general.m_enableFps = false;
    general.m_enableViewCube = viewCube;
    view->setGeneralOptions(general);
    return view;
  }

  QAction* command(const char* name) const
  {
    QAction* action = window->viewCommands()->action(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The frame as drawn, in the GL surface's pixels.
  static QImage frame(HxSkUIBaseView* view)
  {
    QCoreApplication::processEvents();
    view->updateGL();
    return view->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
  }

  static void waitForTheCamera(HxSkUIBaseView* view)
  {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          frame(view);
          return !view->isAnimationRunning();
        },
        5000));
  }

  // The pixels that differ from the background (read at a corner).
  static QImage inkMask(const QImage& image)
  {
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background)
          mask.setPixel(x, y, 1);
    return mask;
  }

  static QRect inkBox(const QImage& image)
  {
    QRect box;
    const QImage mask = inkMask(image);
    for (int y = 0; y < mask.height(); ++y)
      for (int x = 0; x < mask.width(); ++x)
        if (mask.pixelIndex(x, y))
          box |= QRect(x, y, 1, 1);
    return box;
  }

  // Where a world point shows, in the GL surface's pixels.
  static QPointF onDevice(HxSkUIBaseView* view, const HxGePoint3d& world)
  {
    const HxGePoint3d d = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint(world);
    return QPointF(d.x, d.y);
  }

  // An IFC4 file of products, each given as its entity line with the items of its body
  // (#100 onwards are free for them).
  QString ifcFile(const QString& name, const QByteArray& data)
  {
    return writeFile(name, "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                           "FILE_NAME('t','',(''),(''),'','','');\nFILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
                           "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
                           "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
                           "#3=IFCUNITASSIGNMENT((#4));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
                           "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n"
                           "#12=IFCDIRECTION((0.,0.,1.));\n#13=IFCAXIS2PLACEMENT2D(#14,$);\n"
                           "#14=IFCCARTESIANPOINT((0.,0.));\n#20=IFCLOCALPLACEMENT($,#10);\n" +
                               data + "ENDSEC;\nEND-ISO-10303-21;\n");
  }

  // The lines of a box product of that IFC type from the corner low and of that size, in
  // the colour given (unstyled without one), numbered from base (the next 14 numbers).
  static QByteArray ifcBox(int base, const char* type, const HxGePoint3d& low, const HxGeVector3d& size,
                           const char* rgb = nullptr)
  {
    const auto id = [base](int k) { return "#" + QByteArray::number(base + k); };
    const auto n = [](double v) { return QByteArray::number(v, 'f', 3); };
    const bool space = QByteArray(type) == "IFCSPACE";
    QByteArray lines = id(0) + "=" + type + "('1kTvXnbbzCWw8lcMd1d" + QByteArray::number(base).right(3) + "',$,'" +
                       QByteArray(type).mid(3).toLower() + "',$,$," + id(1) + "," + id(4) +
                       (space ? ",$,$,$,$);\n" : ",$,$);\n");
    lines += id(1) + "=IFCLOCALPLACEMENT($," + id(2) + ");\n" + id(2) + "=IFCAXIS2PLACEMENT3D(" + id(3) + ",$,$);\n" +
             id(3) + "=IFCCARTESIANPOINT((" + n(low.x) + "," + n(low.y) + "," + n(low.z) + "));\n";
    lines += id(4) + "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(5) + "));\n" + id(5) +
             "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(6) + "));\n" + id(6) + "=IFCEXTRUDEDAREASOLID(" +
             id(7) + ",#10,#12," + n(size.z) + ");\n" + id(7) + "=IFCRECTANGLEPROFILEDEF(.AREA.,$," + id(8) + "," +
             n(size.x) + "," + n(size.y) + ");\n" + id(8) + "=IFCAXIS2PLACEMENT2D(" + id(9) + ",$);\n" + id(9) +
             "=IFCCARTESIANPOINT((" + n(size.x / 2) + "," + n(size.y / 2) + "));\n";
    if (rgb)
      lines += id(10) + "=IFCSTYLEDITEM(" + id(6) + ",(" + id(11) + "),$);\n" + id(11) +
               "=IFCSURFACESTYLE('paint',.BOTH.,(" + id(12) + "));\n" + id(12) + "=IFCSURFACESTYLESHADING(" + id(13) +
               ",$);\n" + id(13) + "=IFCCOLOURRGB($," + rgb + ");\n";
    return lines;
  }

  // Whether the channel (0 red, 1 green, 2 blue) stands out of the colour.
  static bool dominated(const QColor& c, int channel)
  {
    const int v[3] = {c.red(), c.green(), c.blue()};
    return v[channel] > 90 && v[(channel + 1) % 3] < v[channel] * 2 / 3 && v[(channel + 2) % 3] < v[channel] * 2 / 3;
  }
};

} // namespace

// ArchiCAD styles its walls' paint RGB(1, 1, 1): shaded, a face is seen by its lighting, so
// it stays white or light grey on the white background, in both shaded modes.
TEST_F(ViewWidgetFirstUseTest, AWhiteWallIsDrawnLitInItsOwnColour)
{
  const QString path = ifcFile(
      QStringLiteral("white.ifc"),
      "#40=IFCWALL('1kTvXnbbzCWw8lcMd1dR4o',$,'Wall',$,$,#20,#41,$,$);\n"
      "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.5);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,4.,0.3);\n"
      "#52=IFCSTYLEDITEM(#50,(#53),$);\n#53=IFCSURFACESTYLE('Anstrich',.BOTH.,(#54));\n"
      "#54=IFCSURFACESTYLERENDERING(#55,0.,IFCNORMALISEDRATIOMEASURE(0.95),$,$,$,IFCNORMALISEDRATIOMEASURE(0.),$,"
      ".NOTDEFINED.);\n#55=IFCCOLOURRGB($,1.,1.,1.);\n");
  HxSkUIBaseView* view = openAndShow(path);
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  ASSERT_EQ(view->appearanceOptions().m_bgColor & 0xFFFFFF, 0xFFFFFFu) << "the default white background";
  for (const char* mode : {"RenderMode3", "RenderMode4"}) {
    SCOPED_TRACE(mode);
    command(mode)->trigger();
    // The wall's middle, and a ring of points around it on its faces.
    const QPointF middle = onDevice(view, {0, 0, 1.25});
    const QImage shown = frame(view);
    for (const QPointF offset : {QPointF(0, 0), QPointF(-20, 0), QPointF(20, 0), QPointF(0, -15), QPointF(0, 15)}) {
      const QColor c = shown.pixelColor((middle + offset).toPoint());
      EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 150) << "near white, not black: " << c.name().toStdString();
    }
    // Lit from one side, the wall's faces differ from the background and from each other.
    const QRect box = inkBox(shown);
    EXPECT_GT(box.width() * box.height(), 2000) << "the wall's faces show";
  }
}

// Seen face-on from the front, a lit white wall stays apart from the white background; seen
// from a corner, the wall's end that turns from the key light keeps its white readable.
TEST_F(ViewWidgetFirstUseTest, AWhiteWallStandsOffTheBackgroundFacingOrTurnedFromTheLight)
{
  HxSkUIBaseView* view =
      openAndShow(ifcFile(QStringLiteral("wall.ifc"), ifcBox(100, "IFCWALL", {0, 0, 0}, {4, 0.3, 2.5}, "1.,1.,1.")));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  for (const char* mode : {"RenderMode3", "RenderMode4"}) {
    SCOPED_TRACE(mode);
    command(mode)->trigger();
    view->getActiveSkViewPtr()->setView({2, -10, 1.25}, {2, 0, 1.25}, {0, 0, 1}, 6, 4);
    const QImage front = frame(view);
    const QRgb background = front.pixel(0, 0);
    const QColor face = front.pixelColor(onDevice(view, {2, 0, 1.25}).toPoint());
    EXPECT_NE(face.rgb(), background);
    EXPECT_LE(std::max({face.red(), face.green(), face.blue()}), 235) << face.name().toStdString();
    EXPECT_GE(std::min({face.red(), face.green(), face.blue()}), 150) << face.name().toStdString();

    // From the front left, the wall's right end faces away from the key light.
    view->getActiveSkViewPtr()->setView({-6, -10, 5}, {2, 0.15, 1.25}, {0, 0, 1}, 10, 8);
    const QImage corner = frame(view);
    const QColor end = corner.pixelColor(onDevice(view, {4, 0.15, 1.25}).toPoint());
    const QColor side = corner.pixelColor(onDevice(view, {2, 0, 1.25}).toPoint());
    for (const QColor& c : {end, side}) {
      EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 110) << "not black: " << c.name().toStdString();
      EXPECT_LE(std::max({c.red(), c.green(), c.blue()}), 235) << "not the background: " << c.name().toStdString();
    }
  }
}

// A slab and the walls standing on it, all in one grey, seen from high up and from a low
// angle, from either front corner: the slab's top is lit at least as well as every wall face
// beside it, as a roof or the terrain seen from above should be.
TEST_F(ViewWidgetFirstUseTest, ASlabSeenFromAboveIsLitAtLeastAsWellAsTheWallsOnIt)
{
  const QByteArray model = ifcBox(100, "IFCSLAB", {0, 0, 0}, {10, 10, 0.2}, "0.7,0.7,0.7") +
                           ifcBox(200, "IFCWALL", {3, 3, 0.2}, {4, 0.3, 2.5}, "0.7,0.7,0.7") +
                           ifcBox(300, "IFCWALL", {3, 3.3, 0.2}, {0.3, 3.7, 2.5}, "0.7,0.7,0.7");
  HxSkUIBaseView* view = openAndShow(ifcFile(QStringLiteral("slab.ifc"), model));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  const auto grey = [](const QColor& c) { return (c.red() + c.green() + c.blue()) / 3; };
  struct Eye
  {
    const char* name;
    HxGePoint3d at;
  };
  for (const Eye& eye : {Eye{"high, front left", {-15, -15, 25}}, Eye{"high, front right", {25, -15, 25}},
                         Eye{"low, front left", {-18, -18, 13}}, Eye{"low, front right", {28, -18, 13}}}) {
    SCOPED_TRACE(eye.name);
    view->getActiveSkViewPtr()->setView(eye.at, {5, 5, 1}, {0, 0, 1}, 16, 11);
    const QImage shown = frame(view);
    const int slab = grey(shown.pixelColor(onDevice(view, {8, 1.5, 0.2}).toPoint()));
    // A point on each wall face, with the face's normal; only the faces turned to the eye.
    const std::pair<HxGePoint3d, HxGeVector3d> faces[] = {{{5, 3, 1.45}, {0, -1, 0}},
                                                          {{7, 3.15, 1.45}, {1, 0, 0}},
                                                          {{3, 5, 1.45}, {-1, 0, 0}},
                                                          {{3.3, 5, 1.45}, {1, 0, 0}}};
    for (const auto& [wall, normal] : faces) {
      if ((eye.at - wall).dotProduct(normal) <= 0)
        continue;
      const QColor c = shown.pixelColor(onDevice(view, wall).toPoint());
      EXPECT_GE(slab, grey(c)) << "the slab " << slab << ", the wall face at (" << wall.x << ", " << wall.y << ") "
                               << c.name().toStdString();
    }
    EXPECT_GE(slab, 120) << "the slab's grey readable";
  }
}

// A window's glass as Revit exports it: a thin box, 12 mm deep, in a rendering style 90 %
// transparent, seen from in front and to the side. Each face of the pane shows one even
// shade: the two triangles of a face are not split into a light and a dark half.
TEST_F(ViewWidgetFirstUseTest, AGlassPaneShowsOneShadeAcrossItsFace)
{
  QByteArray pane = ifcBox(100, "IFCPLATE", {0, 0, 0}, {0.012, 0.874, 1.874});
  pane += "#120=IFCSTYLEDITEM(#106,(#121),$);\n#121=IFCSURFACESTYLE('Glass',.BOTH.,(#122));\n"
          "#122=IFCSURFACESTYLERENDERING(#123,0.8999999761581421,$,$,$,$,IFCNORMALISEDRATIOMEASURE(0.00390625),"
          "IFCSPECULAREXPONENT(12.),.NOTDEFINED.);\n#123=IFCCOLOURRGB($,0.4,0.6,0.9);\n";
  HxSkUIBaseView* view = openAndShow(ifcFile(QStringLiteral("glass.ifc"), pane));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  for (const char* mode : {"RenderMode3", "RenderMode4", "RenderMode5"}) {
    SCOPED_TRACE(mode);
    command(mode)->trigger();
    for (const HxGePoint3d& eye : {HxGePoint3d(-3, -1.5, 2.5), HxGePoint3d(-3, 2.5, 0.5), HxGePoint3d(3, -1.5, 2.5)}) {
      view->getActiveSkViewPtr()->setView(eye, {0.006, 0.437, 0.937}, {0, 0, 1}, 1.6, 2.4);
      const QImage shown = frame(view);
      const double x = eye.x < 0 ? 0 : 0.012;
      // One point in each of the face's two triangles, away from the diagonal and the edges.
      const QColor a = shown.pixelColor(onDevice(view, {x, 0.874 * 0.2, 1.874 * 0.75}).toPoint());
      const QColor b = shown.pixelColor(onDevice(view, {x, 0.874 * 0.8, 1.874 * 0.25}).toPoint());
      ASSERT_NE(a.rgb(), shown.pixel(0, 0)) << "the pane shows";
      const int spread =
          std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
      EXPECT_LE(spread, 6) << "from (" << eye.x << ", " << eye.y << ", " << eye.z << "): " << a.name().toStdString()
                           << " and " << b.name().toStdString();
    }
  }
}

// A room cut upright across its middle and seen from the cut-away side: the walls and the
// slab show caps in their own colours, the room's volume (an IfcSpace) is cut open, so the far
// wall shows through it; a fill chosen for the view covers the caps instead.
TEST_F(ViewWidgetFirstUseTest, ASectionCapsWallsAndSlabInTheirColoursAndLeavesTheRoomOpen)
{
  const QByteArray room = ifcBox(100, "IFCSLAB", {0, 0, 0}, {4, 4, 0.2}, "0.1,0.7,0.1") +
                          ifcBox(200, "IFCWALL", {0, 0, 0.2}, {4, 0.2, 2.5}, "0.8,0.1,0.1") +
                          ifcBox(300, "IFCWALL", {0, 3.8, 0.2}, {4, 0.2, 2.5}, "0.8,0.1,0.1") +
                          ifcBox(400, "IFCWALL", {0, 0.2, 0.2}, {0.2, 3.6, 2.5}, "0.1,0.1,0.8") +
                          ifcBox(500, "IFCSPACE", {0.2, 0.2, 0.2}, {3.8, 3.6, 2.5});
  HxSkUIBaseView* view = openAndShow(ifcFile(QStringLiteral("room.ifc"), room));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  // What lies beyond x = 2 is cut away.
  ASSERT_TRUE(view->addCuttingPlane(HxGePlane({2, 0, 0}, {0, 0, 1}, {0, 1, 0})));
  for (const HxSkEntityId& outline : view->sectioningModelId().openObject()->getEntities())
    outline.openObject(HxSk::kForWrite)->setVisibility(false);
  view->getActiveSkViewPtr()->setView({12, 2, 1.45}, {2, 2, 1.45}, {0, 0, 1}, 6, 4.5);
  const auto probe = [&](const QImage& shown, const HxGePoint3d& at) {
    return shown.pixelColor(onDevice(view, at).toPoint());
  };
  const HxGePoint3d wallCap(2, 0.1, 1.45), slabCap(2, 2, 0.1), inside(2, 2, 1.45);
  const QImage cut = frame(view);
  EXPECT_TRUE(dominated(probe(cut, wallCap), 0)) << "the wall's red: " << probe(cut, wallCap).name().toStdString();
  EXPECT_TRUE(dominated(probe(cut, slabCap), 1)) << "the slab's green: " << probe(cut, slabCap).name().toStdString();
  EXPECT_TRUE(dominated(probe(cut, inside), 2)) << "the far wall's blue: " << probe(cut, inside).name().toStdString();
  // The room's faces lie on its walls' and go behind them: no grey of the room over the wall.
  EXPECT_LT(std::max(probe(cut, inside).red(), probe(cut, inside).green()), 30)
      << probe(cut, inside).name().toStdString();

  // A yellow fill from the cutting-plane fill dialog.
  view->getActiveSkViewPtr()->setSectionFilling(true, 0xFF00FFFFu);
  const QImage filled = frame(view);
  for (const HxGePoint3d& at : {wallCap, slabCap}) {
    const QColor c = probe(filled, at);
    EXPECT_TRUE(c.red() > 150 && c.green() > 150 && c.blue() < 100) << "yellow: " << c.name().toStdString();
  }
  EXPECT_TRUE(dominated(probe(filled, inside), 2)) << probe(filled, inside).name().toStdString();
}

// Two slabs that overlap with their tops in one plane, seen at a slant: the shared part shows
// one slab's colour throughout, not a speckle of both.
TEST_F(ViewWidgetFirstUseTest, CoplanarProductsShowNoSpeckles)
{
  const QByteArray slabs = ifcBox(100, "IFCSLAB", {0, 0, 0}, {3, 3, 0.3}, "0.8,0.1,0.1") +
                           ifcBox(200, "IFCSLAB", {1, 0.5, 0.1}, {3, 2, 0.2}, "0.1,0.1,0.8");
  HxSkUIBaseView* view = openAndShow(ifcFile(QStringLiteral("slabs.ifc"), slabs));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  for (const bool perspective : {false, true}) {
    SCOPED_TRACE(perspective ? "perspective" : "parallel");
    command("RenderMode4")->trigger();
    {
      HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewPtr();
      active->setView({-4, -7, 5}, {2, 1.5, 0.3}, {0, 0, 1}, 8, 6);
      active->setProjection(perspective ? HxSkGsView::kPerspective : HxSkGsView::kParallel);
    }
    const QImage shown = frame(view);
    int red = 0, blue = 0;
    for (double x = 1.1; x < 2.9; x += 0.05)
      for (double y = 0.6; y < 2.4; y += 0.05) {
        const QColor c = shown.pixelColor(onDevice(view, {x, y, 0.3}).toPoint());
        red += dominated(c, 0);
        blue += dominated(c, 2);
      }
    EXPECT_GT(red + blue, 1000) << "the shared part is drawn";
    EXPECT_EQ(std::min(red, blue), 0) << red << " red and " << blue << " blue";
  }
}

// An OBJ face shaped like a ring with a gap (a C) is drawn as that ring: its middle and its
// gap stay empty.
TEST_F(ViewWidgetFirstUseTest, AConcaveObjFaceIsDrawnAlongItsOutline)
{
  constexpr int kCorners = 24;
  QByteArray text, face = "f";
  for (int ring = 0; ring < 2; ++ring)
    for (int k = 0; k <= kCorners; ++k) {
      // The outer arc one way, the inner arc back, leaving a gap around angle 0.
      const double angle = 0.3 + (6.283185307 - 0.6) * (ring == 0 ? k : kCorners - k) / kCorners;
      const double radius = ring == 0 ? 1.0 : 0.8;
      text += "v " + QByteArray::number(radius * std::cos(angle), 'f', 5) + " " +
              QByteArray::number(radius * std::sin(angle), 'f', 5) + " 0\n";
      face += " " + QByteArray::number(ring * (kCorners + 1) + k + 1);
    }
  HxSkUIBaseView* view = openAndShow(writeFile(QStringLiteral("ring.obj"), text + face + "\n"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  view->getActiveSkViewPtr()->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 3, 3);
  const QImage shown = frame(view);
  const QRgb background = shown.pixel(0, 0);
  const auto at = [&](double x, double y) { return shown.pixel(onDevice(view, {x, y, 0}).toPoint()); };
  EXPECT_EQ(at(0, 0), background) << "the ring's middle";
  EXPECT_EQ(at(0.9, 0), background) << "the gap";
  EXPECT_EQ(at(-0.4, 0.3), background);
  EXPECT_NE(at(-0.9, 0), background) << "the ring";
  EXPECT_NE(at(0, 0.9), background);
  EXPECT_NE(at(0, -0.9), background);
}

// An OBJ face that is a ring as one outline of 66 corners: round the outside, across to the
// hole, round the hole the other way and back, naming the bridge's two vertices twice (as
// exporters write a face with a hole). The whole band is drawn, its hole and the outside not.
TEST_F(ViewWidgetFirstUseTest, AnObjFaceBridgedToItsHoleIsDrawnAsARing)
{
  constexpr int kSide = 32;
  QByteArray text, face = "f";
  for (int ring = 0; ring < 2; ++ring)
    for (int k = 0; k < kSide; ++k) {
      const double angle = 6.283185307 * k / kSide;
      const double radius = ring == 0 ? 1.0 : 0.6;
      text += "v " + QByteArray::number(radius * std::cos(angle), 'f', 6) + " " +
              QByteArray::number(radius * std::sin(angle), 'f', 6) + " 0\n";
    }
  for (int k = 0; k <= kSide; ++k)
    face += " " + QByteArray::number(k % kSide + 1);
  for (int k = 0; k <= kSide; ++k)
    face += " " + QByteArray::number(kSide + (kSide - k) % kSide + 1);
  ASSERT_EQ(face.count(' '), 66);
  HxSkUIBaseView* view = openAndShow(writeFile(QStringLiteral("bridged-ring.obj"), text + face + "\n"));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  view->getActiveSkViewPtr()->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 3, 3);
  const QImage shown = frame(view);
  const QRgb background = shown.pixel(0, 0);
  const auto at = [&](double radius, double angle) {
    return shown.pixel(onDevice(view, {radius * std::cos(angle), radius * std::sin(angle), 0}).toPoint());
  };
  // The circle through the middle of the band, all round.
  int missing = 0;
  for (int k = 0; k < 90; ++k)
    missing += at(0.8, 6.283185307 * (k + 0.5) / 90) == background;
  EXPECT_EQ(missing, 0) << "of 90 points round the middle of the band";
  for (int k = 0; k < 12; ++k) {
    const double angle = 6.283185307 * (k + 0.5) / 12;
    EXPECT_EQ(at(0.3, angle), background) << "the hole at " << angle;
    EXPECT_EQ(at(1.2, angle), background) << "outside at " << angle;
  }
}

// Three slabs of gently curved ground in one product, as exporters write a terrain: Flat and
// Gouraud shading, and the Shaded visual style, draw the same pixels.
TEST_F(ViewWidgetFirstUseTest, FlatAndGouraudDrawTheSameSlabs)
{
  QByteArray data = "#40=IFCSLAB('1kTvXnbbzCWw8lcMd1dR4o',$,'Ground',$,$,#20,#41,$,$);\n"
                    "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n"
                    "#42=IFCSHAPEREPRESENTATION(#2,'Body','Tessellation',(#100,#200,#300));\n";
  constexpr int kGrid = 7;
  for (int slab = 0; slab < 3; ++slab) {
    const QByteArray set = "#" + QByteArray::number(100 * (slab + 1));
    const QByteArray points = "#" + QByteArray::number(100 * (slab + 1) + 1);
    QByteArray coordinates, triangles;
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i) {
        const double x = slab * 7.0 + i, y = j, z = 0.3 * std::sin(0.7 * i) * std::cos(0.6 * j);
        coordinates += (coordinates.isEmpty() ? "(" : ",(") + QByteArray::number(x, 'f', 4) + "," +
                       QByteArray::number(y, 'f', 4) + "," + QByteArray::number(z, 'f', 4) + ")";
      }
    for (int j = 0; j + 1 < kGrid; ++j)
      for (int i = 0; i + 1 < kGrid; ++i) {
        const int a = j * kGrid + i + 1, b = a + 1, c = a + kGrid, d = c + 1;
        for (const auto& t : {std::array<int, 3>{a, b, d}, std::array<int, 3>{a, d, c}})
          triangles += QByteArray(triangles.isEmpty() ? "(" : ",(") + QByteArray::number(t[0]) + "," +
                       QByteArray::number(t[1]) + "," + QByteArray::number(t[2]) + ")";
      }
    data += set + "=IFCTRIANGULATEDFACESET(" + points + ",$,.F.,(" + triangles + "),$);\n";
    data += points + "=IFCCARTESIANPOINTLIST3D((" + coordinates + "));\n";
  }
  HxSkUIBaseView* view = openAndShow(ifcFile(QStringLiteral("slabs.ifc"), data));
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode3")->trigger();
  const QImage flat = inkMask(frame(view));
  const QRect box = inkBox(frame(view));
  ASSERT_GT(box.width(), view->width() / 2) << "the three slabs side by side fill the view's width";
  int flatInk = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x)
      flatInk += flat.pixelIndex(x, y);
  const auto differingFromFlat = [&] {
    const QImage other = inkMask(frame(view));
    int differing = 0;
    for (int y = 0; y < flat.height(); ++y)
      for (int x = 0; x < flat.width(); ++x)
        differing += flat.pixelIndex(x, y) != other.pixelIndex(x, y);
    return differing;
  };
  command("RenderMode4")->trigger();
  EXPECT_LT(differingFromFlat(), flatInk / 200) << "Gouraud shaded";

  // Visual Style > Shaded, as the menu offers it.
  command("RenderMode3")->trigger();
  auto* styles = window->findChild<QMenu*>(QStringLiteral("VisualStyleMenu"));
  ASSERT_NE(styles, nullptr);
  emit styles->aboutToShow();
  QAction* shaded = nullptr;
  for (QAction* action : styles->actions())
    if (action->text() == QLatin1String("Shaded"))
      shaded = action;
  ASSERT_NE(shaded, nullptr);
  shaded->trigger();
  EXPECT_LT(differingFromFlat(), flatInk / 200) << "the Shaded visual style";
}

// At any device pixel ratio (QT_SCALE_FACTOR=1.5 in one of the runs), zoom extents frames the
// model in the middle of the whole view, and a click picks what is drawn under it.
TEST_F(ViewWidgetFirstUseTest, ZoomExtentsFramesTheModelAndAClickPicksWhatIsUnderIt)
{
  // A floor slab with a red wall standing on its middle, seen from the front right, above.
  const QString path = writeFile(
      QStringLiteral("room.obj"),
      "o floor\nv 0 0 0\nv 8 0 0\nv 8 6 0\nv 0 6 0\nv 0 0 -0.2\nv 8 0 -0.2\nv 8 6 -0.2\nv 0 6 -0.2\n"
      "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n"
      "o wall\nv 3 2.8 0\nv 5 2.8 0\nv 5 3.2 0\nv 3 3.2 0\nv 3 2.8 2.5\nv 5 2.8 2.5\nv 5 3.2 2.5\nv 3 3.2 2.5\n"
      "f 9 12 11 10\nf 13 14 15 16\nf 9 10 14 13\nf 10 11 15 14\nf 11 12 16 15\nf 12 9 13 16\n");
  HxSkUIBaseView* view = openAndShow(path);
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  const qreal ratio = view->devicePixelRatioF();
  if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty()) {
    ASSERT_NEAR(ratio, scale.toDouble(), 1e-6) << "the run under a scale factor draws at that ratio";
  }
  command("RenderMode4")->trigger();
  command("ZoomExtents")->trigger();
  waitForTheCamera(view);
  const QImage shown = frame(view);
  ASSERT_EQ(shown.size(), QSize(int(view->width() * ratio), int(view->height() * ratio)))
      << "the frame has the surface's pixels";
  // The model's box, where the view projects it, fills the middle of the frame, and the
  // model is drawn there.
  const HxGeExtents3d extents = view->getActiveSkViewPtr()->getWorldExtents();
  const HxGePoint3d& lo = extents.minPoint();
  const HxGePoint3d& hi = extents.maxPoint();
  QPointF low(1e9, 1e9), high(-1e9, -1e9);
  for (int corner = 0; corner < 8; ++corner) {
    const QPointF p = onDevice(view, {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
    low = QPointF(std::min(low.x(), p.x()), std::min(low.y(), p.y()));
    high = QPointF(std::max(high.x(), p.x()), std::max(high.y(), p.y()));
  }
  const QRectF framed(low, high);
  const QPointF offCentre = framed.center() - QPointF(shown.width() / 2.0, shown.height() / 2.0);
  EXPECT_LT(std::abs(offCentre.x()), shown.width() * 0.02) << "centred across";
  EXPECT_LT(std::abs(offCentre.y()), shown.height() * 0.02) << "centred up and down";
  EXPECT_GT(std::max(framed.width() / shown.width(), framed.height() / shown.height()), 0.85) << "filling the view";
  const QRect box = inkBox(shown);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(framed.adjusted(-2, -2, 2, 2).contains(box)) << "the model is drawn where the view projects it";
  EXPECT_GT(box.width(), framed.width() * 0.8);

  // A click on the wall's face picks the wall, one on the floor beside it the floor.
  const struct
  {
    HxGePoint3d at;
    const char* name;
  } picks[] = {{{4, 2.8, 1.5}, "wall"}, {{1.5, 1.5, 0}, "floor"}};
  for (const auto& pick : picks) {
    const QPointF device = onDevice(view, pick.at);
    ASSERT_TRUE(QRectF(shown.rect()).contains(device)) << pick.name;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, (device / ratio).toPoint());
    frame(view);
    const HxSkSelectionSetPtr picked = view->highlightedSelectionSet();
    ASSERT_FALSE(picked.isNull()) << pick.name;
    ASSERT_EQ(picked->numItems(), 1u) << pick.name;
    for (const HxSkSelectionItem& item : *picked)
      EXPECT_EQ(toQString(item.entity.openObject()->getName()), QLatin1String(pick.name));
    QTest::keyClick(view, Qt::Key_Escape);
  }
}

// From Top, face-on, a corner of the cube turns the view to the isometric view from that
// corner, framed; the arrows beside a face-on cube lead to its neighbouring faces.
TEST_F(ViewWidgetFirstUseTest, ACornerOfTheViewCubeGivesAnIsometricView)
{
  const QString path = writeFile(QStringLiteral("box.obj"), "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nv 0 0 2\nv 2 0 2\n"
                                                            "v 2 2 2\nv 0 2 2\nf 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\n"
                                                            "f 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  HxSkUIBaseView* view = openAndShow(path, true);
  if (!view)
    GTEST_SKIP() << "no OpenGL context on this platform";
  command("RenderMode4")->trigger();
  // Every point of the cube's corner of the view that stands for that view.
  const auto pointsFor = [&](const HxGeVector3d& toCamera) {
    const HxGeMatrix3d worldToEye = view->getActiveSkViewPtr()->worldToEyeMatrix();
    QPointF sum;
    int count = 0;
    for (int y = 0; y < 140; ++y)
      for (int x = view->width() - 140; x < view->width(); ++x) {
        HxGeVector3d found;
        if (view->overlays().cubeViewAt(QPoint(x, y), view->size(), worldToEye, found) && found == toCamera) {
          sum += QPointF(x, y);
          ++count;
        }
      }
    return std::make_pair(count, count ? (sum / count).toPoint() : QPoint());
  };
  const auto clickAndWait = [&](const QPoint& at) {
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    waitForTheCamera(view);
  };
  const auto looking = [&] {
    HxSkSmartPtr<HxSkGsView> active = view->getActiveSkViewPtr();
    return (active->target() - active->position()).normal();
  };

  const auto top = pointsFor({0, 0, 1});
  ASSERT_GT(top.first, 0);
  clickAndWait(top.second);
  EXPECT_NEAR(looking().z, -1.0, 1e-9) << "face-on from above";

  // Face-on, the top face's corner towards the front right gives the view from there.
  const auto corner = pointsFor({1, -1, 1});
  ASSERT_GT(corner.first, 10) << "a corner of the face-on cube to click";
  const QPoint cornerPixel = view->toDevicePixels(corner.second);
  const QColor plain = frame(view).pixelColor(cornerPixel);
  QMouseEvent move(QEvent::MouseMove, QPointF(corner.second), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  const QColor hovered = frame(view).pixelColor(cornerPixel);
  EXPECT_GT(hovered.blue() - hovered.red(), plain.blue() - plain.red() + 40)
      << "the corner under the mouse is highlighted: " << plain.name().toStdString() << " then "
      << hovered.name().toStdString();
  clickAndWait(corner.second);
  const HxGeVector3d iso = looking();
  const double third = -1.0 / std::sqrt(3.0);
  EXPECT_NEAR(iso.x, third, 1e-9);
  EXPECT_NEAR(iso.y, -third, 1e-9);
  EXPECT_NEAR(iso.z, third, 1e-9);
  EXPECT_GT(view->getActiveSkViewPtr()->upVector().dotProduct(HxGeVector3d::kZAxis), 0.5) << "the world's up stays up";
  const QRect box = inkBox(frame(view).copy(0, 150, view->width() - 150, view->height() - 150));
  EXPECT_GT(box.height(), (view->height() - 150) / 2) << "the box is framed";

  // Back on top, the arrow past the cube's front edge turns to the front view.
  clickAndWait(pointsFor({0, 0, 1}).second);
  const auto front = pointsFor({0, -1, 0});
  ASSERT_GT(front.first, 10) << "the arrow to the front face";
  clickAndWait(front.second);
  EXPECT_NEAR(looking().y, 1.0, 1e-9);
}
