// Purging: a stream whose renders all live on inside unions gives its data back, at once
// or, while rendering, when the state changes; streams still drawn on their own keep it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "SceneGraphTestUtil.h"
#include "TriangleXs.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

using R = HxSrRndSgRender;
using Settings = HxSrRndSgSceneGraphGlobalSettings;
using Counters = HxSrRndSgAllocationCounters;

struct UnregisterLog : HxSrRndSgRendererConnection
{
  void registerStream(HxSrRndSgStream* s) override { registered.push_back(s); }
  void unregisterStream(HxSrRndSgStream* s) override { unregistered.push_back(s); }
  std::vector<HxSrRndSgStream*> registered, unregistered;
};

std::vector<double> drawnXs(const HxBaseMetafileContainer& c)
{
  std::vector<double> xs;
  EXPECT_TRUE(playTriangleXs(&c, xs));
  return xs;
}

void writeTriangles(HxSrRndSgStream* s, const std::vector<double>& xs)
{
  HxSrVisMetafileWriter w;
  w.beginWriting(s, false);
  for (double x : xs) {
    const HxGePoint3d p[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
    w.addVertexes(e, 3, p, nullptr, 0x20);
    w.releasePackEntry(e);
  }
  w.completeWriting(false);
}

struct PurgeTest : ::testing::Test, SceneGraphFixture
{
  PurgeTest()
  {
    manager.setRendererConnection(&log);
    manager.globalSettings().m_flags |= Settings::kPurgeGrouped;
  }
  ~PurgeTest() override { manager.setRendererConnection(nullptr); }

  // A stream with 64 record bytes and one (empty) array, shown in the graph.
  HxSrRndSgStream* dataStream()
  {
    HxSrRndSgStream* s = addStream();
    const std::vector<uint8_t> bytes(64, 0xAB);
    s->inflateBuffer(64, false);
    s->writeTo(0, bytes.data(), 64);
    s->appendArray();
    const uint64_t ids[] = {id(s)};
    graph->appendStreams(ids, 1);
    return s;
  }
  R* renderOf(HxSrRndSgStream* s) { return hxSrRndSgFindExpand(s, &manager)->renderIn(graph); }
  uint64_t bytes() { return manager.allocationCounters().count(Counters::kRenderStreamBytes); }
  bool purgedFlag(HxSrRndSgStream* s) { return hxSrRndSgFindExpand(s, &manager)->m_flags & HxSrRndSgExpand::kPurged; }

  // The stream a union of the members draws, joined as balancing joins them.
  HxSrRndSgStream* joinedStream(std::initializer_list<const HxBaseMetafileContainer*> members)
  {
    HxSrRndSgStream* joined = addStream();
    HxSrVisMetafileSelector selector(manager.metafileWritersPool(), manager.metafileDataPackOptions());
    const std::vector<const HxBaseMetafileContainer*> sources(members);
    selector.join(sources.data(), uint32_t(sources.size()), joined);
    return joined;
  }
  // A union of the graph drawing the stream, holding the renders of the grouped streams.
  void formUnion(HxSrRndSgUnion& u, HxSrRndSgStream* stream, std::initializer_list<HxSrRndSgStream*> grouped)
  {
    u.m_stream = stream;
    u.m_sceneGraph = graph;
    u.m_renderFlags = R::kUnordered | R::kUnion;
    for (HxSrRndSgStream* s : grouped)
      u.appendGrouppedRender(renderOf(s));
  }

  UnregisterLog log;
};

TEST_F(PurgeTest, OnlyStreamsDrawnFromUnionsAlonePurge)
{
  struct Case
  {
    const char* what;
    bool purging;
    bool secondRenderGrouped;
    bool showsOtherData;
    bool purged;
  };
  const Case cases[] = {
      {"other render grouped", true, true, false, true},
      {"other render drawn alone", true, false, false, false},
      {"shows another stream's data", true, true, true, false},
      {"purging off", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t& flags = manager.globalSettings().m_flags;
    flags = c.purging ? flags | Settings::kPurgeGrouped : flags & ~uint32_t(Settings::kPurgeGrouped);
    HxSrRndSgStream* s = dataStream();
    HxSrRndSgSceneGraph* second = manager.createSceneGraph();
    const uint64_t ids[] = {id(s)};
    second->appendStreams(ids, 1);
    R* other = hxSrRndSgFindExpand(s, &manager)->renderIn(second);
    if (c.secondRenderGrouped)
      other->m_renderFlags |= R::kGrouped;
    if (c.showsOtherData)
      hxSrRndSgFindExpand(s, &manager)->m_flags |= HxSrRndSgExpand::kTransferStream;
    const uint64_t before = bytes();
    log.unregistered.clear();

    manager.requestRenderStreamPurge(renderOf(s));
    EXPECT_EQ(s->size() == 0, c.purged);
    EXPECT_EQ(s->numArrays() == 0, c.purged);
    EXPECT_EQ(purgedFlag(s), c.purged);
    EXPECT_EQ(bytes(), c.purged ? before - (64 + 16) : before);
    EXPECT_EQ(log.unregistered.size(), c.purged ? 1u : 0u);

    other->m_renderFlags &= ~uint32_t(R::kGrouped);
    second->removeStreams(ids, 1);
    manager.releaseSceneGraph(second);
    graph->removeStreams(ids, 1);
  }
  // Every stream ended: purged data was not subtracted twice.
  EXPECT_EQ(bytes(), 0u);
  EXPECT_EQ(manager.allocationCounters().count(Counters::kRenderStreams), 0u);
}

TEST_F(PurgeTest, APurgeDuringRenderingWaitsAndReleasesOnce)
{
  HxSrRndSgStream* s = dataStream();
  const uint64_t before = bytes();
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
  manager.purgeRenderStream(renderOf(s));
  manager.purgeRenderStream(renderOf(s));
  EXPECT_EQ(manager.numPendingPurges(), 1u);
  EXPECT_EQ(s->size(), 64u); // the player may still be drawing it
  EXPECT_EQ(bytes(), before);

  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle);
  EXPECT_EQ(manager.numPendingPurges(), 0u);
  EXPECT_EQ(s->size(), 0u);
  EXPECT_EQ(bytes(), before - (64 + 16));
  EXPECT_EQ(log.unregistered, std::vector<HxSrRndSgStream*>{s});
}

TEST_F(PurgeTest, EmptyingReleasesAtOnceEvenWhileRendering)
{
  HxSrRndSgStream* s = dataStream();
  const uint64_t before = bytes();
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
  manager.emptyRenderStream(s);
  EXPECT_EQ(s->size(), 0u);
  EXPECT_EQ(bytes(), before - (64 + 16));
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle);
  EXPECT_EQ(manager.numPendingPurges(), 0u);
}

TEST_F(PurgeTest, RestoringRebuildsThePurgedDataFromTheUnionStream)
{
  HxSrRndSgStream* a = addStream();
  HxSrRndSgStream* b = addStream();
  HxSrRndSgStream* alone = addStream();
  writeTriangles(a, {0, 1});
  writeTriangles(b, {5, 6, 7});
  writeTriangles(alone, {9});
  HxSrRndSgStream* unionStream = joinedStream({a, b});
  const uint64_t ids[] = {id(a), id(b), id(alone), id(unionStream)};
  graph->appendStreams(ids, 4);
  HxSrRndSgUnion u;
  formUnion(u, unionStream, {a, b});

  const std::vector<double> drawn = drawnXs(*b);
  ASSERT_EQ(drawn, (std::vector<double>{5, 6, 7}));
  manager.requestRenderStreamPurge(renderOf(b));
  ASSERT_EQ(b->size(), 0u);
  ASSERT_TRUE(purgedFlag(b));
  const uint64_t purged = bytes();

  EXPECT_TRUE(manager.restorePurgedStream(b));
  EXPECT_EQ(drawnXs(*b), drawn);
  EXPECT_FALSE(purgedFlag(b));
  uint64_t restored = b->size();
  for (const HxSrVisArrayWrapper& array : b->arrays())
    restored += array.byteSize() + 16;
  EXPECT_GT(restored, 0u);
  EXPECT_EQ(bytes(), purged + restored);
  // The rendition knows a stream of its own by its id: one restored as its id goes (a
  // deleted metafile leaving its union) would stay registered for good.
  EXPECT_TRUE(log.registered.empty());
  EXPECT_EQ(drawnXs(*a), (std::vector<double>{0, 1}));
  // A stream the scene graph made is known by its address alone, and announced again.
  HxSrRndSgExpand* made = hxSrRndSgFindExpand(b, &manager);
  made->m_flags |= HxSrRndSgExpand::kExploded;
  manager.requestRenderStreamPurge(renderOf(b));
  ASSERT_EQ(b->size(), 0u);
  EXPECT_TRUE(manager.restorePurgedStream(b));
  EXPECT_EQ(log.registered, std::vector<HxSrRndSgStream*>{b});
  made->m_flags &= ~uint32_t(HxSrRndSgExpand::kExploded);

  // Shown in another scene graph, a purged stream comes back before it is drawn there.
  manager.requestRenderStreamPurge(renderOf(b));
  ASSERT_EQ(b->size(), 0u);
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  const uint64_t shown[] = {id(b)};
  second->appendStreams(shown, 1);
  EXPECT_EQ(drawnXs(*b), drawn);
  EXPECT_FALSE(purgedFlag(b));
  second->removeStreams(shown, 1);
  manager.releaseSceneGraph(second);

  // Without a union to come back from, nothing changes.
  manager.emptyRenderStream(alone);
  const uint64_t emptied = bytes();
  EXPECT_FALSE(manager.restorePurgedStream(alone));
  EXPECT_EQ(alone->size(), 0u);
  EXPECT_EQ(bytes(), emptied);

  u.removeGrouppedRender(renderOf(a));
  u.removeGrouppedRender(renderOf(b));
  u.m_stream = nullptr;
  graph->removeStreams(ids, 4);
  EXPECT_EQ(bytes(), 0u);
}

// A union applied during a drawing asks for its member's purge, which waits; the union going
// before the drawing ends gives the member its data back: the purge must not follow later.
TEST_F(PurgeTest, APurgeWaitingForTheDrawingIsTakenBackWithTheUnion)
{
  HxSrRndSgStream* a = addStream();
  HxSrRndSgStream* b = addStream();
  writeTriangles(a, {0, 1});
  writeTriangles(b, {5, 6, 7});
  HxSrRndSgStream* unionStream = joinedStream({a, b});
  const uint64_t ids[] = {id(a), id(b), id(unionStream)};
  graph->appendStreams(ids, 3);
  HxSrRndSgUnion u;
  formUnion(u, unionStream, {b});
  const std::vector<double> drawn = drawnXs(*b);
  const uint64_t before = bytes();

  // No balancing meanwhile: workers would join the graph's streams and purge them.
  constexpr auto kNoTasks = HxSrRndSgSceneGraphGlobal::kDelayProcessing;
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering, kNoTasks);
  manager.requestRenderStreamPurge(renderOf(b));
  ASSERT_EQ(manager.numPendingPurges(), 1u);
  ASSERT_TRUE(purgedFlag(b));
  EXPECT_TRUE(manager.restorePurgedStream(b));
  EXPECT_FALSE(purgedFlag(b));
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle, kNoTasks);

  EXPECT_EQ(manager.numPendingPurges(), 0u);
  EXPECT_EQ(drawnXs(*b), drawn) << "the member kept its data";
  EXPECT_EQ(bytes(), before);
  EXPECT_TRUE(log.unregistered.empty());
  EXPECT_TRUE(log.registered.empty()) << "nothing was rebuilt";

  u.removeGrouppedRender(renderOf(b));
  u.m_stream = nullptr;
  graph->removeStreams(ids, 3);
  EXPECT_EQ(bytes(), 0u);
}

} // namespace
