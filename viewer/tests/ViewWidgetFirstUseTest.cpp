// What a new user sees first, through the main window under a real display: a white wall
// lit, every shaded mode drawing the same slabs, a view on a high-DPI screen that frames the
// model and picks under the cursor, and a view cube that leads to every standard view. The
// suite's name puts it into the runs under Xvfb; one of them sets QT_SCALE_FACTOR to 1.5.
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

namespace {

class ViewWidgetFirstUseTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
    ViewerSettings().setValue("settings/import_params/obj/flag", 1);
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
  if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty())
    ASSERT_NEAR(ratio, scale.toDouble(), 1e-6) << "the run under a scale factor draws at that ratio";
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
