// The device's options record: bounds, round trips and which changes reach the roots.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "SceneGraphTestUtil.h"
#include "core/HxSrRndSgError.h"
#include "fonts/HxSrVisFont.h"
#include "kit/HxError.h"
#include "manager/HxSrRndSgSceneGraphGlobalLinker.h"

namespace {

struct OptionsTest : ::testing::Test, SceneGraphFixture
{
  // Reads the manager's present options into a new record. Tests alter a few fields of it and
  // write it back, so the fields they don't touch keep their current values.
  HxSrRndSgSceneGraphSettingsUI current() const
  {
    HxSrRndSgSceneGraphSettingsUI o;
    manager.externalSceneGraphOptions(o);
    return o;
  }
};

TEST_F(OptionsTest, RootValuesAreBoundedAndReachEveryRoot)
{
  struct Case
  {
    uint32_t depth, capacity;
    double tolerance, ratio, factor;
    uint32_t wantDepth, wantCapacity;
    double wantTolerance, wantRatio, wantFactor;
  };
  // The first row lies outside the bounds: depth 0 and capacity 1 rise to 2, tolerance 0 to 1e-10,
  // factor 0 to 0.01, and ratio 5 drops to 2. The second sits on the lower bounds of depth and
  // capacity and has its ratio raised from 0.5 to 1. The third passes unchanged.
  const Case cases[] = {{0, 1, 0.0, 5.0, 0.0, 2, 2, 1e-10, 2.0, 0.01},
                        {2, 2, 0.5, 0.5, 3.0, 2, 2, 0.5, 1.0, 3.0},
                        {40, 7, 0.001, 1.5, 20.0, 40, 7, 0.001, 1.5, 20.0}};
  for (const Case& c : cases) {
    HxSrRndSgSceneGraphSettingsUI o = current();
    o.depthLimit = c.depth, o.nodeCapacity = c.capacity;
    o.tolerance = c.tolerance, o.ratio = c.ratio, o.factor = c.factor;
    manager.setExternalSceneGraphOptions(o);
    const HxSrRndSgRootConfig& root = graph->root(HxSrRndSgSceneGraph::kMainRoot)->config();
    // The values must arrive in both places: the manager's own configuration and the copy held by
    // a root of a graph that already exists.
    const HxSrRndSgRootConfig* configs[] = {&manager.rootsConfig(), &root};
    for (const HxSrRndSgRootConfig* cfg : configs) {
      EXPECT_EQ(cfg->m_depthLimit, c.wantDepth);
      EXPECT_EQ(cfg->m_nodeCapacity, c.wantCapacity);
      EXPECT_EQ(cfg->m_tolerance, c.wantTolerance);
      EXPECT_EQ(cfg->m_ratio, c.wantRatio);
      EXPECT_EQ(cfg->m_factor, c.wantFactor);
    }
    // The change bits are used up by the call; none stay pending for the next one.
    EXPECT_EQ(manager.rootsConfig().m_changedValues, 0u);
  }
}

TEST_F(OptionsTest, PercentsAndFlagsReadBackAsWritten)
{
  HxSrRndSgSceneGraphSettingsUI o = current();
  o.header = 77;
  o.settingsFlags = 0x2A5;
  o.rootFlags = 0x5;
  o.weightThreshold = 35, o.balancingDepth = 12, o.dependencyDepth = 90, o.maxThreads = 3;
  manager.setExternalSceneGraphOptions(o);
  HxSrRndSgSceneGraphSettingsUI back;
  // The header is left alone by the read: the 5 set here must survive, although 77 was written
  // with the options.
  back.header = 5;
  manager.externalSceneGraphOptions(back);
  EXPECT_EQ(back.header, 5u);
  EXPECT_EQ(back.settingsFlags, 0x2A5);
  EXPECT_EQ(back.rootFlags, 0x5);
  // The record holds whole numbers, so whatever form the manager keeps them in has to come back as
  // exactly the number written.
  EXPECT_EQ(back.weightThreshold, 35);
  EXPECT_EQ(back.balancingDepth, 12);
  EXPECT_EQ(back.dependencyDepth, 90);
  EXPECT_EQ(back.maxThreads, 3);
  // A root flag turned off stops the traversal of every root of every graph.
  EXPECT_EQ(graph->root(HxSrRndSgSceneGraph::kCollectorRoot)->config().m_treeFlags & 0x7, 0x5u);
}

TEST_F(OptionsTest, UnchangedRootValuesLeaveTheRootsAlone)
{
  HxSrRndSgRootConfig& root = graph->root(HxSrRndSgSceneGraph::kMainRoot)->config();
  // Acts as a marker: the manager still has its old depth, so 99 vanishes as soon as that value is
  // copied to the root again.
  root.m_depthLimit = 99; // the root's own copy, which only a change would overwrite
  HxSrRndSgSceneGraphSettingsUI o = current();
  o.tolerance += 1e-12; // within 1e-10: no change
  manager.setExternalSceneGraphOptions(o);
  EXPECT_EQ(root.m_depthLimit, 99u);
  // Flipping the bit makes a change whatever its current state. The flags then reach the root, but
  // depth carries no change bit and the marker stays.
  o.rootFlags ^= 0x2; // a flag change reapplies the configuration
  manager.setExternalSceneGraphOptions(o);
  EXPECT_EQ(root.m_treeFlags & 0x2, o.rootFlags & 0x2u);
  EXPECT_EQ(root.m_depthLimit, 99u); // values without change bits stay
}

} // namespace

namespace {

TEST(ManagingState, RenderingIsTimedOnlyWhileAnOverlayShowsTimings)
{
  // The two values differ in bit 0 alone, the one that decides whether time is recorded.
  for (uint32_t flags : {0x3d8u, 0x3d9u}) {
    // A new manager for each value keeps the time of one round out of the other.
    HxSrRndSgSceneGraphGlobal manager;
    manager.globalSettings().m_flags = flags;
    auto& rendering = manager.performanceCounters().counter(HxSrRndSgPerformanceCounters::kRendering);
    manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kUpdating);
    manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
    // The clock starts after rendering is entered and the wait ends before it is left, so the
    // whole 5 ms fall within the timed state. The counter is in seconds, hence 0.005 below.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5)) {}
    manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle);
    if (flags & 1)
      EXPECT_GE(rendering.shown, 0.005);
    else
      EXPECT_EQ(rendering.shown, 0.0);
  }
}

} // namespace

namespace {
// Without a rendition the manager answers through the null connection: every id converts to
// itself, there is no font cache or camera, and setting a rendition's connection replaces it
// until it is taken away again.
TEST(NullRendererConnection, StandsInForEveryManagerWithoutARendition)
{
  HxSrRndSgSceneGraphGlobal first, second;
  HxSrRndSgRendererConnection& none = first.rendererConnection();
  EXPECT_EQ(&none, &second.rendererConnection()) << "one for all managers";
  // A made-up address that is just converted and compared, never read through.
  auto* container = reinterpret_cast<HxSrVisMetafileContainer*>(uintptr_t(0x1000));
  HxSrVisMetafileDisplayIdConverter& ids = none.idConverter();
  EXPECT_EQ(ids.metafileIdToDisplayId(42), 42u);
  EXPECT_EQ(ids.displayIdToMetafileId(42), 42u);
  EXPECT_EQ(ids.metafilePtrToMetafileId(container), 0x1000u);
  EXPECT_EQ(ids.displayIdToMetafilePtr(0x1000), container);
  EXPECT_EQ(none.ttfFontsCache(), nullptr);
  EXPECT_EQ(none.getSceneGraphCamera(1), nullptr);
  EXPECT_EQ(none.stateBranchClientInterface(), nullptr);

  HxSrRndSgRendererConnection rendition;
  first.setRendererConnection(&rendition);
  EXPECT_EQ(&first.rendererConnection(), &rendition);
  // The plain connection offers no fonts cache, so the pool's flag stays clear.
  EXPECT_FALSE(first.metafileWritersPool().settings() & HxSrVisMetafileWritersPool::kFontsCacheClient);

  // A rendition with a TrueType fonts cache marks the writers as its clients.
  struct CachingRendition : HxSrRndSgRendererConnection
  {
    // The pool's flag depends on this being non-null; the test itself never uses the object behind
    // the pointer.
    HxSrVisTtfFontsCacheClient* ttfFontsCache() override { return reinterpret_cast<HxSrVisTtfFontsCacheClient*>(this); }
  } caching;
  first.setRendererConnection(&caching);
  EXPECT_TRUE(first.metafileWritersPool().settings() & HxSrVisMetafileWritersPool::kFontsCacheClient);
  // The flag follows the current connection: going back to one without a cache has to clear it
  // again.
  first.setRendererConnection(&rendition);
  EXPECT_FALSE(first.metafileWritersPool().settings() & HxSrVisMetafileWritersPool::kFontsCacheClient);
  EXPECT_EQ(&second.rendererConnection(), &none);
  // The manager was declared before both local connections and so outlives them. Taking the
  // connection away keeps it from being left with a pointer to a destroyed object.
  first.setRendererConnection(nullptr);
  EXPECT_EQ(&first.rendererConnection(), &none);
}
TEST(GlobalLinker, EveryWayToItReachesTheSameManagerAndNoneReachesOnlyTheNullConnection)
{
  // Declared before the manager so that it is destroyed after it; the connection therefore stays
  // valid for the manager's whole life.
  HxSrRndSgRendererConnection rendition;
  HxSrRndSgSceneGraphGlobal manager;
  manager.setRendererConnection(&rendition);
  HxSrRndSgSceneGraph* graph = manager.createSceneGraph();
  // Four ways in: the manager itself, one of its graphs, its settings, and its id. The checks
  // compare addresses, so each link must hand out the manager's own objects and not copies.
  const HxSrRndSgSceneGraphGlobalLinker linkers[] = {
      HxSrRndSgSceneGraphGlobalLinker(&manager), HxSrRndSgSceneGraphGlobalLinker(graph),
      HxSrRndSgSceneGraphGlobalLinker(manager.globalSettings()),
      HxSrRndSgSceneGraphGlobalLinker::fromOwnerKey(manager.managerId())};
  for (const auto& link : linkers) {
    EXPECT_EQ(link.manager(), &manager);
    EXPECT_EQ(&link.globalSettings(), &manager.globalSettings());
    EXPECT_EQ(&link.rendererConnection(), &rendition);
    EXPECT_EQ(&link.streamPropsManager(), &manager.streamPropsManager());
    EXPECT_EQ(&link.tasksQueue(), &manager.tasksQueue());
    EXPECT_EQ(&link.weightsMap(), &manager.weightsMap());
    EXPECT_EQ(&link.pathsManager(), &manager.pathsManager());
    EXPECT_EQ(&link.mtContext(), &manager.mtContext());
    EXPECT_EQ(&link.metafileWritersPool(), &manager.metafileWritersPool());
    EXPECT_EQ(&link.allocationCounters(), &manager.allocationCounters());
  }

  // The cast chooses the manager constructor, since a bare nullptr would fit the graph pointer as
  // well.
  const HxSrRndSgSceneGraphGlobalLinker none(static_cast<HxSrRndSgSceneGraphGlobal*>(nullptr));
  HxSrRndSgSceneGraphGlobal other;
  EXPECT_EQ(&none.rendererConnection(), &other.rendererConnection());
  EXPECT_EQ(none.rendererConnection().idConverter().metafileIdToDisplayId(42), 42u);
  // Without a manager the connection still works, but the other services have nothing to stand in
  // for them and must throw. FAIL ends the test if the call returns normally.
  try {
    none.streamPropsManager();
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgMissingObject);
  }
  manager.releaseSceneGraph(graph);
}

// The statistics overlays' font comes from the rendition once, and goes with its resources.
TEST(StatisticsFont, AskedOfTheRenditionOnceAndDroppedWithTheResources)
{
  struct FontConnection : HxSrRndSgRendererConnection
  {
    HxSmartPtr<HxSrVisFont> createFont(const wchar_t* typeface, unsigned size, unsigned value,
                                       unsigned char styleFlags) override
    {
      // Each request is recorded, so the length of the list tells how often the manager really
      // came to the rendition.
      asked.push_back(HxString(typeface));
      EXPECT_EQ(size, 14u);
      EXPECT_EQ(value, 50u);
      EXPECT_EQ(styleFlags, 0);
      return HxSrVisFont::createFont(typeface, size, value, styleFlags, nullptr);
    }
    std::vector<HxString> asked;
  } rendition;
  HxSrRndSgSceneGraphGlobal manager;
  // The missing font must not be remembered as the answer: once a rendition is set, the next call
  // has to ask it.
  EXPECT_EQ(manager.getStatsFont(), nullptr) << "no rendition, no font";
  manager.setRendererConnection(&rendition);
  const HxSrVisFont* font = manager.getStatsFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(manager.getStatsFont(), font);
  ASSERT_EQ(rendition.asked.size(), 1u);
  EXPECT_TRUE(rendition.asked[0] == HxString(L"Arial"));
  // Gives freeResources a graph to drop along with the font.
  manager.createSceneGraph();
  manager.freeResources();
  EXPECT_EQ(manager.firstSceneGraph(), nullptr);
  // The requests are counted instead of comparing pointers, because a new font could land at the
  // old one's address.
  manager.getStatsFont();
  EXPECT_EQ(rendition.asked.size(), 2u) << "asked again after the resources went";
  manager.setRendererConnection(nullptr);
}
} // namespace
