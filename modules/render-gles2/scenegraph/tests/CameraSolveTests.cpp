// A camera solve over a generated scene writes exactly the boxes the view frustum sees,
// in drawing order, with their draw orders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "kit/HxError.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"

namespace {

struct CameraSolveTest : ::testing::Test, SceneGraphFixture
{
  void build(size_t count)
  {
    const auto boxes = generateBoxes(count, 100, 11);
    std::vector<uint64_t> ids;
    for (const HxGeExtents3d& b : boxes) {
      HxSrRndSgStream* s = addStream(b);
      ids.push_back(id(s));
      if (camera.sees(b))
        expected.insert(id(s));
    }
    graph->appendStreams(ids.data(), uint32_t(ids.size()));
  }
  // The stream ids of the render stream, checking draw-order pairs when asked.
  std::vector<uint64_t> solveIds(uint32_t flags)
  {
    HxSrRndSgRef<HxSrRndSgQuery> query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(camera.buildQuery());
    EXPECT_EQ(graph->solveSceneGraph(query.get(), flags, nullptr), 1);
    uint32_t n = 0;
    const uint64_t* words = graph->getRenderStream(&n);
    std::vector<uint64_t> out;
    for (uint32_t i = 0; i < n; ++i) {
      if (words[i] == HxSrRndSgRenderStreamTraverser::kDrawOrder) {
        double order;
        std::memcpy(&order, &words[i + 1], sizeof order);
        const uint64_t next = words[i + 2];
        auto* s = reinterpret_cast<HxSrRndSgStream*>(next);
        EXPECT_EQ(order, hxSrRndSgFindExpand(s, &manager)->renderIn(graph)->m_depthKey);
        i += 1;
        continue;
      }
      EXPECT_GT(words[i], HxSrRndSgSceneGraph::kLargestCode) << "unexpected code at " << i;
      out.push_back(words[i]);
    }
    return out;
  }

  GeneratedCamera camera;
  std::set<uint64_t> expected;
};

TEST_F(CameraSolveTest, OrderedSolveWritesExactlyTheVisibleBoxesInDrawingOrder)
{
  build(1000);
  ASSERT_GT(expected.size(), 20u) << "the camera must see part of the scene";
  ASSERT_LT(expected.size(), 900u);
  const auto ids = solveIds(HxSrRndSgSceneGraph::kOrderingQuery | HxSrRndSgSceneGraph::kInjectDrawOrders);
  EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()), expected);
  EXPECT_EQ(ids.size(), expected.size());
  // Streams were appended in id order of creation: drawing order is creation order.
  std::vector<uint64_t> inCreationOrder;
  for (auto& s : streams)
    if (expected.count(id(s.get())))
      inCreationOrder.push_back(id(s.get()));
  EXPECT_EQ(ids, inCreationOrder);
}

TEST_F(CameraSolveTest, UnorderedSolveFindsTheSameSetAndSurvivesRemovals)
{
  build(1000);
  std::vector<uint64_t> gone;
  for (size_t i = 0; i < streams.size(); i += 4)
    gone.push_back(id(streams[i].get()));
  graph->removeStreams(gone.data(), uint32_t(gone.size()));
  for (uint64_t g : gone)
    expected.erase(g);
  const auto ids = solveIds(0);
  EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()), expected);
  EXPECT_EQ(ids.size(), expected.size());
}

TEST_F(CameraSolveTest, OrderingSolveWithoutAQueryIsRefused)
{
  build(10);
  HxSrRndSgRenderStreamTraverser traverser(nullptr, nullptr, 2, nullptr, nullptr, nullptr);
  traverser.addRef();
  try {
    graph->solveSceneGraph(&traverser, HxSrRndSgSceneGraph::kOrderingQuery);
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgMissingObject);
  }
}

TEST_F(CameraSolveTest, AFilterThatRejectsEverythingLeavesTheStreamEmpty)
{
  build(50);
  HxSrRndSgRef<HxSrRndSgQuery> query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(camera.buildQuery());
  auto reject = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generateRejectionFilter());
  EXPECT_EQ(graph->solveSceneGraph(query.get(), HxSrRndSgSceneGraph::kOrderingQuery, reject.get()), 1);
  uint32_t n = 7;
  EXPECT_EQ(graph->getRenderStream(&n), nullptr);
  EXPECT_EQ(n, 0u);
}

// A union stands for its members only while it can be drawn whole; otherwise every visible
// member is drawn itself, in drawing order.
TEST_F(CameraSolveTest, OrderingSolveDrawsAUnionOrEveryMemberAsTheUnionAllows)
{
  build(1000);
  std::vector<HxSrRndSgRender*> members;
  for (auto& s : streams)
    if (expected.count(id(s.get())) && members.size() < 6)
      members.push_back(hxSrRndSgFindExpand(s.get(), &manager)->renderIn(graph));
  ASSERT_EQ(members.size(), 6u);
  HxSrRndSgRootNode* top = HxSrRndSgRootNode::nodeOf(members.front());
  while (top->parentNode())
    top = top->parentNode();
  HxGeExtents3d box = members.front()->expand()->m_extents;
  for (HxSrRndSgRender* m : members)
    box.addExt(m->expand()->m_extents);
  HxSrRndSgStream* unionStream = addStream(box);
  HxSrRndSgUnion* u = graph->attachUnion(unionStream, HxSrRndSgSceneGraph::kMainRoot, top);
  for (HxSrRndSgRender* m : members)
    u->appendGrouppedRender(m);

  std::vector<uint64_t> alone(expected.begin(), expected.end());
  for (HxSrRndSgRender* m : members)
    alone.erase(std::find(alone.begin(), alone.end(), id(m->m_stream)));
  using Settings = HxSrRndSgSceneGraphGlobalSettings;
  const struct
  {
    const char* what;
    bool exploded;
    uint8_t modifiers;
    bool purgeGrouped;
    bool drawnWhole;
  } cases[] = {{"whole", false, 0, false, true},
               {"exploded", true, 0, false, false},
               {"awaiting modifiers", false, 1, false, false},
               {"exploded, grouped streams purged", true, 0, true, true}};
  for (const auto& c : cases) {
    u->m_renderFlags = uint16_t(c.exploded ? u->m_renderFlags | HxSrRndSgRender::kExplodedUnion
                                           : u->m_renderFlags & ~HxSrRndSgRender::kExplodedUnion);
    u->m_modifiers = c.modifiers;
    uint32_t& flags = manager.globalSettings().m_flags;
    flags = c.purgeGrouped ? flags | Settings::kPurgeGrouped : flags & ~uint32_t(Settings::kPurgeGrouped);
    HxSrRndSgRef<HxSrRndSgQuery> query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(camera.buildQuery());
    ASSERT_EQ(graph->solveSceneGraph(query.get(), HxSrRndSgSceneGraph::kOrderingQuery, nullptr), 1) << c.what;
    uint32_t n = 0;
    const uint64_t* words = graph->getRenderStream(&n);
    std::multiset<uint64_t> drawn;
    for (uint32_t i = 0; i < n; ++i)
      if (words[i] > HxSrRndSgSceneGraph::kLargestCode)
        drawn.insert(words[i]);
    std::multiset<uint64_t> wanted(alone.begin(), alone.end());
    if (c.drawnWhole)
      wanted.insert(id(unionStream));
    else
      for (HxSrRndSgRender* m : members)
        wanted.insert(id(m->m_stream));
    EXPECT_EQ(drawn, wanted) << c.what;
  }
  u->m_renderFlags &= uint16_t(~HxSrRndSgRender::kExplodedUnion);
  u->m_modifiers = 0;
}

} // namespace
