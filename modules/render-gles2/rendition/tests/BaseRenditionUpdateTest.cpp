// The device update cycle of the base rendition: properties read at update begin, context
// creation, render or not at update end, and the small services.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
#include "manager/HxSrRndSgRootConfig.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "tasks/HxSrRndSgTasksQueue.h"

TEST(BaseRenditionUpdate, PropertiesContextAndRenderFlag)
{
  ScriptedRendition r;
  r.client.defineProperty(L"LightSourcesLimit", HxRxVariantValue(int(4)));
  r.client.defineProperty(L"SingleOverlayMutation", HxRxVariantValue(true));
  r.rendition.onDeviceUpdateBegin(&r.client);
  EXPECT_TRUE(r.rendition.isWithinDeviceUpdate());
  EXPECT_EQ(r.rendition.lightsLimits().requested, 4);
  EXPECT_TRUE(r.rendition.renditionFlags() & HxSrRndBaseLocalRendition::kSingleOverlayMutation);
  EXPECT_TRUE(r.rendition.renditionFlags() & HxSrRndBaseLocalRendition::kOwnIdMode);
  // Neither the rendition client nor a module gives a context here.
  EXPECT_EQ(r.client.errors(), (std::vector<std::string>{"Can't create local context."}));
  r.rendition.log.clear();
  r.rendition.onDeviceUpdateEnd(&r.client, false);
  EXPECT_TRUE(r.rendition.log.empty()) << "render false presents nothing";
  EXPECT_FALSE(r.rendition.isWithinDeviceUpdate());
  EXPECT_EQ(r.rendition.renderProcCaps(), 0u);

  // The same limit again keeps the computed flag; a new one clears it.
  r.rendition.limits().computed |= HxSrRndNumLightsLimits::kComputed;
  r.run("update");
  EXPECT_TRUE(r.rendition.lightsLimits().isComputed());
  r.client.defineProperty(L"LightSourcesLimit", HxRxVariantValue(int(6)));
  r.run("update");
  EXPECT_FALSE(r.rendition.lightsLimits().isComputed());
}

// An update without a render client reads nothing and keeps what the last client said; the
// frame is still presented.
TEST(BaseRenditionUpdate, AnUpdateWithoutARenderClientKeepsWhatItHas)
{
  ScriptedRendition r;
  r.client.defineProperty(L"LightSourcesLimit", HxRxVariantValue(int(4)));
  r.run("viewport+ 1\nupdate");
  r.rendition.log.clear();
  r.rendition.onDeviceUpdateBegin(nullptr);
  EXPECT_EQ(r.rendition.lightsLimits().requested, 4);
  r.rendition.onDeviceUpdateEnd(nullptr, true);
  EXPECT_FALSE(r.rendition.isWithinDeviceUpdate());
  EXPECT_EQ(r.rendition.renderProcCaps(), 0u);
  EXPECT_FALSE(r.rendition.log.empty()) << "the surface is presented";
}

TEST(BaseRenditionUpdate, DataTypeProcessingAndStartingRecords)
{
  LoggingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  const struct
  {
    uint32_t type, value;
  } cases[] = {{5, 1},        {6, 3},        {7, 0x11185},  {15, 0x11385}, {19, 0x11485},
               {21, 0x11505}, {24, 0x11185}, {27, 0x11685}, {28, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(rendition.mtDataTypeProcessing(c.type), c.value) << c.type;
  // Every rendition starts with material 0 and the main overlay 0.
  ASSERT_EQ(rendition.materials().count(0), 1u);
  HxSrVisMaterialDef start;
  ASSERT_TRUE(rendition.getMaterialDef(0, start));
  EXPECT_FLOAT_EQ(start.channels[2].halves[0].values[6], -12.8f);
  ASSERT_NE(rendition.findOverlay(0), nullptr);
  EXPECT_EQ(rendition.findOverlay(0)->def.flags, 0xC7);
  // A viewport drawn before its view arrives sees a 1 by 1 field through a 51 mm lens.
  rendition.onViewportAdded(1, HxSrVisViewportDef());
  const HxSrVisViewParamsDef& view = rendition.findViewport(1)->viewParams;
  EXPECT_EQ(std::vector<double>(view.values, view.values + 3), (std::vector<double>{1, 1, 51}));
  EXPECT_TRUE(view.secondPoint.isEqualTo(HxGePoint3d(0, 0, 1)));
  void* stream = reinterpret_cast<void*>(1);
  EXPECT_TRUE(rendition.queryMetafileStream(0, 0, 5, nullptr)) << "a null output asks nothing";
  EXPECT_FALSE(rendition.queryMetafileStream(0, 0, 5, &stream));
}

// Context-bound data is saved once while the window context is away and given back once.
TEST(BaseRenditionUpdate, ContextDataIsSavedAndRestoredOnce)
{
  LoggingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  EXPECT_FALSE(rendition.hasContextData());
  rendition.processContextData(false);
  EXPECT_TRUE(rendition.log.empty()) << "nothing saved to give back";
  rendition.processContextData(true);
  rendition.processContextData(true);
  EXPECT_TRUE(rendition.hasContextData());
  rendition.processContextData(false);
  EXPECT_FALSE(rendition.hasContextData());
  EXPECT_EQ(rendition.log, (std::vector<std::string>{"push context data", "pop context data"}));
}

// The device's own scene-graph task scheduler and options, given by address, reach the scene
// graph at each update; a scheduler of 0 takes the device's scheduler out again.
TEST(BaseRenditionUpdate, TheDevicesSceneGraphSchedulerAndOptionsReachTheSceneGraph)
{
  struct Scheduler : HxSrRndSgSceneGraphTaskScheduler
  {
    int refs = 0;
    void addRef() override { ++refs; }
    void release() override { --refs; }
    bool beginProcessing() override { return true; }
    void endProcessing(double) override {}
    int checkTaskKind(int) override { return kTake; }
    void taskDone(int, bool) override {}
  } scheduler;
  ScriptedRendition r;
  HxSrRndSgTasksQueue& tasks = r.rendition.sceneGraph().tasksQueue();
  HxSrRndSgSceneGraphSettingsUI options;
  r.rendition.sceneGraph().externalSceneGraphOptions(options);
  options.maxThreads = 3;
  auto address = [](const void* p) { return HxRxVariantValue(int64_t(reinterpret_cast<uintptr_t>(p))); };
  r.client.defineProperty(L"SceneGraphScheduler", address(nullptr));
  r.run("update");
  EXPECT_EQ(tasks.externalTasksScheduler(), nullptr) << "none to take out";
  r.client.defineProperty(L"SceneGraphScheduler", address(&scheduler));
  r.client.defineProperty(L"SceneGraphOptions", address(&options));
  r.run("update");
  EXPECT_EQ(tasks.externalTasksScheduler(), &scheduler);
  EXPECT_EQ(scheduler.refs, 1);
  HxSrRndSgSceneGraphSettingsUI inForce;
  r.rendition.sceneGraph().externalSceneGraphOptions(inForce);
  EXPECT_EQ(inForce.maxThreads, 3);
  r.run("update");
  EXPECT_EQ(scheduler.refs, 1) << "installed once";
  r.client.defineProperty(L"SceneGraphScheduler", address(nullptr));
  r.run("update");
  EXPECT_EQ(tasks.externalTasksScheduler(), nullptr);
  EXPECT_EQ(scheduler.refs, 0);
}
