/*
 * Tests the view widget against a fresh one-model database, in two ways. The two painting tests
 * show a real window, skip when there is no valid GL context, and check pixels of the grabbed
 * frame. The grid and highlight tests go through setUpView, which prepares the device without
 * showing anything, then read the results back from the database and the view. In all of them the
 * options are set before the device is set up, since the device takes its settings from them.
 */
#include "ViewerTestSupport.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGridData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "lumiste/HxSkModel.h"
#include "view/ViewGrid.h"
#include "view/HxSkUIBaseView.h"

#include <QTest>
#include <QWindow>

namespace {

class ViewWidgetTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    // The library must be initialized before its factory can create a database, so the order of
    // these calls matters.
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    database.openObject(HxSk::kForWrite)->createModel(L"Model");
  }
  void TearDown() override
  {
    // Reverse order of SetUp: the database goes while the library is still up. Views are locals of
    // the test bodies, so they are already destroyed by now.
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }
  HxSkDatabaseId database;

  // A view of the database set up without painting.
  std::unique_ptr<HxSkUIBaseView> setUpView(const HxSkUIGeneralOptions& general, const HxSkUIGridOptions& grid,
                                            const HxSkUIAppearanceOptions& appearance = {})
  {
    auto view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    view->setOptions(general, HxSkUIPerformanceOptions(), grid, appearance);
    view->setupDevice();
    return view;
  }

  // Gives a null id while the database has no grid model, which the tests use to tell "never made"
  // from "made but empty".
  HxSkModelId gridModel() const { return database.openObject()->findModel(HxString(ViewGrid::kModelName)); }
};

TEST_F(ViewWidgetTest, FirstPaintSetsUpADeviceAndClearsToTheBackground)
{
  // A database without devices still yields one entry, whose device id is null; passing that id on
  // makes the view set up a new device.
  const auto entries = HxSkUIBaseView::devicesOf(database);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries.front().device.isNull());
  HxSkUIBaseView view(database, entries.front().device);
  HxSkUIAppearanceOptions appearance;
  appearance.m_bgColor = 0x204080; // red 0x80, green 0x40, blue 0x20
  HxSkUIGeneralOptions general;
  general.m_useSceneGraph = true;
  view.setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), appearance);
  view.resize(64, 48);
  view.show();
  // The skip has to come before the exposure wait, which would otherwise fail the test instead of
  // skipping it.
  if (!view.context() || !view.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this platform";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QImage frame = view.grabFrameBuffer();
  ASSERT_TRUE(view.isDeviceSetUp());
  // Red sits in the low byte of the packed value, so 0x204080 reads back as QColor(0x80, 0x40,
  // 0x20). The model is empty, so pixel (10, 10) shows plain background.
  EXPECT_EQ(frame.pixelColor(10, 10), QColor(0x80, 0x40, 0x20));

  // The new device got the view's options and one view of the model.
  HxSkSmartPtr<HxSkGsDevice> device = view.deviceId().openObject();
  // Starts as false, so the check fails if the option is not read back as set.
  bool sceneGraph = false;
  device->getOption(HxSkGsDevice::UseSceneGraph, sceneGraph);
  EXPECT_TRUE(sceneGraph);
  EXPECT_EQ(device->getBackgroundColor(), 0x204080u);
  EXPECT_FALSE(view.getActiveSkViewId().isNull());
  EXPECT_EQ(HxSkUIBaseView::devicesOf(database).size(), 1u);
}

// The window around a view is raster, so that only the view opens the GL driver; the view
// draws through a GL window of its own.
TEST_F(ViewWidgetTest, ARasterWindowHoldsTheViewsOwnGLWindow)
{
  QWidget window;
  // The parent window owns the view and deletes it on every exit, including the skip.
  auto* view = new HxSkUIBaseView(database, HxSkGsDeviceId(), &window);
  HxSkUIAppearanceOptions appearance;
  appearance.m_bgColor = 0x102030; // red 0x30, green 0x20, blue 0x10
  view->setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(), appearance);
  window.resize(80, 60);
  view->setGeometry(0, 0, 80, 60);
  window.show();
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this platform";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.windowHandle() && view->windowHandle());
  EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
  EXPECT_EQ(view->windowHandle()->surfaceType(), QSurface::OpenGLSurface);
  const QImage frame = view->grabFrameBuffer();
  EXPECT_EQ(frame.pixelColor(10, 10), QColor(0x30, 0x20, 0x10));
}

TEST_F(ViewWidgetTest, GridFollowsItsSwitchAndOptions)
{
  HxSkUIGeneralOptions general;
  general.m_enableGrid = true;
  std::unique_ptr<HxSkUIBaseView> view = setUpView(general, HxSkUIGridOptions());
  ASSERT_FALSE(gridModel().isNull());
  const auto shown = view->getActiveSkViewId().openObject()->getModels();
  // Being in the database is not enough: the active view must also list the grid model to show it.
  EXPECT_NE(std::find(shown.begin(), shown.end(), gridModel()), shown.end());
  // Axes left at the origin: the view reads the automatic length back (1 for an empty scene).
  EXPECT_DOUBLE_EQ(view->getGridOptions().m_autoAxisLength, 1.0);

  HxSkUIGridOptions radial;
  radial.m_type = 1;
  radial.m_style = 1;
  radial.m_crossSize = 5;
  radial.m_firstCount = radial.m_secondCount = 4;
  radial.m_firstPoint = HxGePoint3d(2, 0, 0);
  radial.m_secondPoint = HxGePoint3d(0, 2, 0);
  radial.m_autoRegen = true;
  radial.m_minorColor = HxSkColorDef(1, 2, 3);
  view->setGridOptions(radial);
  const auto entities = gridModel().openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u) << "updating keeps the one grid entity";
  const auto entity = entities.front().openObject();
  EXPECT_EQ(toQString(entity->getName()), "GRID");
  EXPECT_TRUE(entity->getAutoRegen());
  // No option set here gives this colour, so it is a default; m_minorColor shows up only in the
  // minor grid below.
  EXPECT_EQ(entity->getColor(), HxSkColorDef(194, 194, 255));
  const auto grid = entity->getGeometryDataList().front().openAsGrid();
  HxGePoint3d origin, first, second;
  int32_t firstCount = 0, secondCount = 0, type = 0;
  grid->getParams(origin, first, second, firstCount, secondCount, type);
  EXPECT_TRUE(first.isEqualTo(HxGePoint3d(2, 0, 0)));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(grid->getStyle(), 1);
  EXPECT_EQ(grid->getCrossSize(), 5);
  EXPECT_DOUBLE_EQ(grid->getMinCellArea(), 0.1) << "a thousand times the page's area";
  bool minor = false;
  HxSkColorDef minorColor;
  int32_t xDiv = 0, yDiv = 0;
  grid->getMinorGrid(minor, minorColor, xDiv, yDiv);
  EXPECT_EQ(minorColor, HxSkColorDef(1, 2, 3));

  general.m_enableGrid = false;
  view->setGeneralOptions(general);
  // Switching the grid off empties its model but keeps it, so gridModel() can still be opened
  // here.
  EXPECT_TRUE(gridModel().openObject()->getEntities().empty());
}

TEST_F(ViewWidgetTest, NewDevicesTakeTheHighlightStyleOfTheAppearance)
{
  struct Case
  {
    int32_t kind;
    const char* style;
  };
  // Each pass builds a new view, because the style is chosen when the device is set up.
  for (const Case& c : {Case{1, "Default"}, Case{0, "Stipple"}}) {
    HxSkUIAppearanceOptions appearance;
    appearance.m_highlightType = c.kind;
    appearance.m_highlightColor = 0x40102030; // red 0x30, green 0x20, blue 0x10, alpha 0x40
    std::unique_ptr<HxSkUIBaseView> view = setUpView(HxSkUIGeneralOptions(), HxSkUIGridOptions(), appearance);
    const HxSkHighlightStyleId id = view->getHighlightStyle();
    ASSERT_FALSE(id.isNull());
    const auto style = id.openObject();
    EXPECT_EQ(toQString(style->getName()), c.style);
    if (c.kind != 0) {
      for (auto entry : {HxSkHighlightStyle::k2DEntry, HxSkHighlightStyle::k3DEntry}) {
        EXPECT_EQ(style->getEdgesColor(entry), HxSkRGBColorDef(0x30, 0x20, 0x10));
        // The top byte of 0x40102030 arrives unchanged as the transparency, 0x40, and is not
        // inverted to 0xBF.
        EXPECT_EQ(style->getFacesTransparency(entry), 0x40);
      }
    }
    EXPECT_TRUE(gridModel().isNull()) << "no grid while it is switched off";
  }
}

} // namespace
