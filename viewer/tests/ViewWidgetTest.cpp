#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "view/HxSkUIBaseView.h"

#include <QTest>

namespace {

class ViewWidgetTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    database.openObject(HxSk::kForWrite)->createModel(L"Model");
  }
  void TearDown() override
  {
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }
  HxSkDatabaseId database;
};

TEST_F(ViewWidgetTest, FirstPaintSetsUpADeviceAndClearsToTheBackground)
{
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
  if (!view.context() || !view.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this platform";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QImage frame = view.grabFrameBuffer();
  ASSERT_TRUE(view.isDeviceSetUp());
  EXPECT_EQ(frame.pixelColor(10, 10), QColor(0x80, 0x40, 0x20));

  // The new device got the view's options and one view of the model.
  HxSkSmartPtr<HxSkGsDevice> device = view.deviceId().openObject();
  bool sceneGraph = false;
  device->getOption(HxSkGsDevice::UseSceneGraph, sceneGraph);
  EXPECT_TRUE(sceneGraph);
  EXPECT_EQ(device->getBackgroundColor(), 0x204080u);
  EXPECT_FALSE(view.getActiveSkViewId().isNull());
  EXPECT_EQ(HxSkUIBaseView::devicesOf(database).size(), 1u);
}

} // namespace
