/*
 * Checks how option sets reach a GS device, first straight through setToDevice on a bare device,
 * then through a whole view. DeviceOptionsTest writes a set to a fresh device and reads the
 * device's own options back. ViewAppearanceTest goes through the view's setters instead, and so
 * covers what the view adds: the occlusion radius, restyled markups, a kept background and the
 * rebuilding of the drawn scene, counted by the releases a driver sees. Both fixtures start the
 * library in SetUp and let go of the open device or the view before they shut it down.
 */
#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"

namespace {

// A real scene database with one GS device for the option sets to talk to.
class DeviceOptionsTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    deviceId = database.openObject(HxSk::kForWrite)->createGsDevice(L"Device");
    device = deviceId.openObject(HxSk::kForWrite);
  }
  void TearDown() override
  {
    // The open device is let go before its database is removed, and the database before the
    // library shuts down, so nothing opened outlives its owner.
    device = HxSkSmartPtr<HxSkGsDevice>();
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  // The caller names T because getOption fills a variable of that type, such as uint32_t for a
  // mode or int16_t for MaxRegenThreads. A failed read marks the test as failed but goes on with
  // whatever the variable holds, zero at the start.
  template <class T>
  T option(int code)
  {
    T value{};
    EXPECT_EQ(device->getOption(code, value), eHxSkOk);
    return value;
  }

  HxSkDatabaseId database;
  HxSkGsDeviceId deviceId;
  HxSkSmartPtr<HxSkGsDevice> device;
};

TEST_F(DeviceOptionsTest, GeneralPushesFlagsAndSceneGraphCacheMode)
{
  struct Case
  {
    bool blocks, ttf;
    uint32_t mode;
  };
  // Blocks alone give mode 1 and the ttf flag adds 2 to it, making 3. With both off the mode is 0,
  // although the scene graph itself stays on.
  for (const Case& c : {Case{true, false, 1}, Case{true, true, 3}, Case{false, false, 0}}) {
    HxSkUIGeneralOptions o;
    o.m_useSceneGraph = true;
    o.m_doubleBufferEnabled = false;
    o.m_blocksCacheInSceneGraph = c.blocks;
    o.m_ttfCacheInSceneGraph = c.ttf;
    o.setToDevice(device);
    EXPECT_EQ(option<uint32_t>(HxSkGsDevice::SceneGraphCachesMode), c.mode);
    EXPECT_TRUE(option<bool>(HxSkGsDevice::UseSceneGraph));
    EXPECT_FALSE(option<bool>(HxSkGsDevice::DoubleBufferEnabled));
  }
}

TEST_F(DeviceOptionsTest, PerformancePushesOptionsAndGeometryShaderUsage)
{
  HxSkUIPerformanceOptions o;
  o.m_enableMultithread = true;
  o.m_maxRegenThreads = 6;
  o.m_useTTFCache = true;
  struct Case
  {
    bool field;
    uint32_t device, expected;
  };
  for (const Case& c : {Case{true, 2, 2}, Case{true, 0, 3}, Case{false, 2, 0}}) {
    // The result depends on what the device holds, so each case plants it anew. Switched on, the
    // field keeps a nonzero value (2 stays 2) and turns 0 into 3; switched off, it writes 0 over
    // the 2.
    device->setOption(HxSkGsDevice::GeometryShaderUsage, c.device);
    o.m_geometryShaderUsage = c.field;
    o.setToDevice(device);
    EXPECT_EQ(option<uint32_t>(HxSkGsDevice::GeometryShaderUsage), c.expected);
  }
  EXPECT_EQ(option<int16_t>(HxSkGsDevice::MaxRegenThreads), 6);
  EXPECT_TRUE(option<bool>(HxSkGsDevice::EnableMultithread));
  EXPECT_TRUE(option<bool>(HxSkGsDevice::UseTTFCache));
}

TEST_F(DeviceOptionsTest, AppearanceAnswersWhetherARenderingOptionChanged)
{
  HxSkUIAppearanceOptions o;
  // This answer is ignored, since it depends on what a new device starts with; the call only
  // brings the device level with the set.
  o.setToDevice(device);
  // A device that already holds the set changes nothing.
  EXPECT_FALSE(o.setToDevice(device));

  o.m_antiAliasing = false;
  EXPECT_TRUE(o.setToDevice(device));
  o.m_antiAliasing = true;
  // Switching it back on answers false, yet the device does take the value, as FXAAEnable shows.
  // The answer therefore does not tell whether anything was written.
  EXPECT_FALSE(o.setToDevice(device));
  EXPECT_TRUE(option<bool>(HxSkGsDevice::FXAAEnable));

  // Highlighting counts as no rendering change; kind 0 leaves the colour alone.
  device->setOption(HxSkGsDevice::AlternativeHltColor, uint32_t(0x1234));
  o.m_highlightType = 0;
  EXPECT_FALSE(o.setToDevice(device));
  EXPECT_EQ(option<uint32_t>(HxSkGsDevice::AlternativeHlt), 0u);
  EXPECT_EQ(option<uint32_t>(HxSkGsDevice::AlternativeHltColor), 0x1234u);

  // Without the dynamic radius the view owns the radius.
  device->setOption(HxSkGsDevice::SSAORadius, 9.0);
  o.m_ssaoDynRadius = false;
  o.m_ssaoRadius = 3.0;
  o.setToDevice(device);
  EXPECT_EQ(option<double>(HxSkGsDevice::SSAORadius), 9.0);

  o.m_ssaoEnable = true;
  o.m_shadowVsm = 0.3;
  EXPECT_TRUE(o.setToDevice(device));
  EXPECT_TRUE(option<bool>(HxSkGsDevice::SSAOEnable));
  EXPECT_DOUBLE_EQ(option<double>(HxSkGsDevice::VsmShadowsAmount), 0.3);
}

TEST_F(DeviceOptionsTest, AppearanceCarries2dAntiAliasingAsLineSmoothing)
{
  HxSkUIAppearanceOptions o;
  o.setToDevice(device);
  // The cases below count on smoothing being off at first and run in order on one device: off to
  // on, on to on, on to off.
  ASSERT_FALSE(device->getLineSmoothing());
  struct Case
  {
    bool wanted;
    bool changed;
  };
  // Switching either way is a rendering change; an unchanged flag is none.
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    o.m_antiAliasing2d = c.wanted;
    EXPECT_EQ(o.setToDevice(device), c.changed) << c.wanted;
    EXPECT_EQ(device->getLineSmoothing(), c.wanted);
  }
}

} // namespace

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"

#include <cmath>
#include <tuple>

namespace {

// A view over a box from 0 to 2 that looks straight down Z, so that its extents in eye
// coordinates are the box itself.
class ViewAppearanceTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    model = database.openObject(HxSk::kForWrite)->createModel(L"Model");
    box = appendCubeShell(*model.openObject(HxSk::kForWrite), L"box", 0, 2);
    // The model and its box go in first, so the view is set up over a database that already holds
    // them.
    view = makeSetUpView(database);
    // The eye stands over (1, 1), the middle of the box, and the 16 by 12 field is wider and
    // higher than the box's 2 by 2, so all of it is in sight.
    view->getActiveSkViewId().openObject(HxSk::kForWrite)->setView({1, 1, 10}, {1, 1, 0}, {0, 1, 0}, 16.0, 12.0);
  }
  void TearDown() override
  {
    view.reset();
    hxSkUninitialize();
  }
  double ssaoRadius() const
  {
    double radius = 0;
    EXPECT_EQ(view->deviceId().openObject()->getOption(HxSkGsDevice::SSAORadius, radius), eHxSkOk);
    return radius;
  }

  HxSkDatabaseId database;
  HxSkModelId model;
  HxSkEntityId box;
  std::unique_ptr<HxSkUIBaseView> view;
};

TEST_F(ViewAppearanceTest, WithoutTheDynamicRadiusTheOcclusionRadiusFollowsTheViewsExtents)
{
  HxSkUIAppearanceOptions options;
  options.m_ssaoDynRadius = true;
  options.m_ssaoRadius = 3;
  view->setAppearanceOptions(options);
  EXPECT_EQ(ssaoRadius(), 3) << "the dynamic radius takes the options' own";

  options.m_ssaoDynRadius = false;
  options.m_ssaoRadius = 2;
  view->setAppearanceOptions(options);
  // The option is scaled by 0.002 of the box's diagonal. With sides of 2 the diagonal is 2 *
  // sqrt(3), about 3.4641, so an option of 2 gives 2 * 0.002 * 3.4641, about 0.01386.
  EXPECT_NEAR(ssaoRadius(), 2 * 0.002 * 2 * std::sqrt(3.0), 1e-9);

  // A view that shows nothing leaves the radius as it was.
  model.openObject(HxSk::kForWrite)->removeEntity(box);
  HxSkUIBaseView::updateSSAO(view->getActiveSkViewId(), view->deviceId(), options);
  EXPECT_NEAR(ssaoRadius(), 2 * 0.002 * 2 * std::sqrt(3.0), 1e-9);
}

// Runs under Xvfb too, where the view has a GL context whose drawn scene can be rebuilt.
TEST_F(ViewAppearanceTest, PerformanceOptionsOfWhatTheSceneHoldsRebuildItWhenTheyChange)
{
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no GL context to draw into (the run under Xvfb has one)";
  ReleaseCountingDriver driver;
  using Change = void (*)(HxSkUIPerformanceOptions&);
  const std::tuple<const char*, Change, int> cases[] = {
      {"the same set", [](HxSkUIPerformanceOptions&) {}, 0},
      {"block cache", [](HxSkUIPerformanceOptions& o) { o.m_blocksCache = !o.m_blocksCache; }, 1},
      {"back faces", [](HxSkUIPerformanceOptions& o) { o.m_discardBackFaces = !o.m_discardBackFaces; }, 1},
      {"TrueType cache", [](HxSkUIPerformanceOptions& o) { o.m_useTTFCache = !o.m_useTTFCache; }, 1},
      {"composite metafiles",
       [](HxSkUIPerformanceOptions& o) { o.m_useCompositeMetafiles = !o.m_useCompositeMetafiles; }, 1},
  };
  for (const auto& [name, change, rebuilds] : cases) {
    HxSkUIPerformanceOptions options = view->performanceOptions();
    change(options);
    // The count runs on through all cases, so each one measures its own difference. Earlier
    // changes stay in the view, but as each case starts from the view's current set, it differs by
    // one field at most.
    const int before = driver.releases;
    view->setPerformanceOptions(options);
    EXPECT_EQ(driver.releases - before, rebuilds) << name;
  }
}

TEST_F(ViewAppearanceTest, AGeneralSetOfAnotherDeviceKindReachesTheDevice)
{
  HxSkUIGeneralOptions options = view->generalOptions();
  options.m_device = HxSkUIGeneralOptions::kOpenGL;
  view->setGeneralOptions(options);
  EXPECT_EQ(view->deviceId().openObject()->getDeviceKind(), HxSkUIGeneralOptions::kOpenGL);
}

// Runs under Xvfb too, where the view has a GL context whose drawn scene can be rebuilt.
TEST_F(ViewAppearanceTest, AGeneralSetThatChangesHowTheDeviceIsMadeRebuildsTheScene)
{
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no GL context to draw into (the run under Xvfb has one)";
  ReleaseCountingDriver driver;
  using Change = void (*)(HxSkUIGeneralOptions&);
  // A changed zoom step needs no new scene, so it counts 0 like the same set. The device kind is
  // assigned and not toggled, so its one rebuild relies on the view starting on another kind.
  const std::tuple<const char*, Change, int> cases[] = {
      {"the same set", [](HxSkUIGeneralOptions&) {}, 0},
      {"zoom step", [](HxSkUIGeneralOptions& o) { o.m_zoomStep *= 2; }, 0},
      {"device kind", [](HxSkUIGeneralOptions& o) { o.m_device = HxSkUIGeneralOptions::kOpenGL; }, 1},
      {"scene graph", [](HxSkUIGeneralOptions& o) { o.m_useSceneGraph = !o.m_useSceneGraph; }, 1},
      {"visual styles", [](HxSkUIGeneralOptions& o) { o.m_useVisualStyles = !o.m_useVisualStyles; }, 1},
      {"block cache of the scene graph",
       [](HxSkUIGeneralOptions& o) { o.m_blocksCacheInSceneGraph = !o.m_blocksCacheInSceneGraph; }, 1},
  };
  for (const auto& [name, change, rebuilds] : cases) {
    HxSkUIGeneralOptions options = view->generalOptions();
    change(options);
    const int before = driver.releases;
    view->setGeneralOptions(options);
    EXPECT_EQ(driver.releases - before, rebuilds) << name;
  }
}

TEST_F(ViewAppearanceTest, ANewMarkupColourOrWeightRestylesEveryMarkup)
{
  const HxSkEntityId markup = database.openObject(HxSk::kForWrite)
                                  ->createModel(HxString(HxSkUIBaseView::kMarkupsModelName))
                                  .openObject(HxSk::kForWrite)
                                  ->appendEntity(HxString(L"Note"));
  const std::unique_ptr<HxSkUIBaseView> marked = makeSetUpView(database);
  HxSkUIAppearanceOptions options = marked->appearanceOptions();
  options.m_markupColor = 0x00FF00;
  options.m_markupWeight = 9;
  marked->setAppearanceOptions(options);
  EXPECT_EQ(markup.openObject()->getColor(), HxSkColorDef(0, 255, 0));
  EXPECT_EQ(markup.openObject()->getLineWeight().getValue(), 9);

  // The same colour and weight leave the markups as they are.
  markup.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(1, 2, 3));
  // The set as a whole differs now, yet the colour given by hand must survive: restyling goes by
  // the markup colour and weight, not by a change elsewhere in the set.
  options.m_ssaoLoops += 1;
  marked->setAppearanceOptions(options);
  EXPECT_EQ(markup.openObject()->getColor(), HxSkColorDef(1, 2, 3));
  // Red sits in the low byte, so 0x0000FF comes back as (255, 0, 0).
  options.m_markupColor = 0x0000FF;
  marked->setAppearanceOptions(options);
  EXPECT_EQ(markup.openObject()->getColor(), HxSkColorDef(255, 0, 0));
}

TEST_F(ViewAppearanceTest, AKeptBackgroundStaysOnTheDeviceAndInTheViewsOptions)
{
  const uint32_t before = view->deviceId().openObject()->getBackgroundColor();
  HxSkUIAppearanceOptions options;
  // Flipping the low byte gives a colour that surely differs from the device's: 0x102030 would
  // become 0x1020CF. The mask drops the top byte.
  options.m_bgColor = (before & 0xFFFFFF) ^ 0x0000FF;
  view->setAppearanceOptions(options, true);
  EXPECT_EQ(view->deviceId().openObject()->getBackgroundColor(), before);
  EXPECT_NE(view->appearanceOptions().m_bgColor, options.m_bgColor);
  view->setAppearanceOptions(options, false);
  EXPECT_EQ(view->deviceId().openObject()->getBackgroundColor(), options.m_bgColor & 0xFFFFFF);
  EXPECT_EQ(view->appearanceOptions().m_bgColor, options.m_bgColor);
}

} // namespace
