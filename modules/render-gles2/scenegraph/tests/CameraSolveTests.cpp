// A camera solve over a generated scene writes exactly the boxes the view frustum sees,
// in drawing order, with their draw orders.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "kit/HxError.h"

namespace {

struct CameraSolveTest : ::testing::Test, SceneGraphFixture {
  void build(size_t count) {
    const auto boxes = generateBoxes(count, 100, 11);
    std::vector<uint64_t> ids;
    for (const HxGeExtents3d& b : boxes) {
      HxSrRndSgStream* s = addStream(b);
      ids.push_back(id(s));
      if (camera.sees(b)) expected.insert(id(s));
    }
    graph->appendStreams(ids.data(), uint32_t(ids.size()));
  }
  // The stream ids of the render stream, checking draw-order pairs when asked.
  std::vector<uint64_t> solveIds(uint32_t flags) {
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

TEST_F(CameraSolveTest, OrderedSolveWritesExactlyTheVisibleBoxesInDrawingOrder) {
  build(1000);
  ASSERT_GT(expected.size(), 20u) << "the camera must see part of the scene";
  ASSERT_LT(expected.size(), 900u);
  const auto ids = solveIds(HxSrRndSgSceneGraph::kOrderingQuery | HxSrRndSgSceneGraph::kInjectDrawOrders);
  EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()), expected);
  EXPECT_EQ(ids.size(), expected.size());
  // Streams were appended in id order of creation: drawing order is creation order.
  std::vector<uint64_t> inCreationOrder;
  for (auto& s : streams)
    if (expected.count(id(s.get()))) inCreationOrder.push_back(id(s.get()));
  EXPECT_EQ(ids, inCreationOrder);
}

TEST_F(CameraSolveTest, UnorderedSolveFindsTheSameSetAndSurvivesRemovals) {
  build(1000);
  std::vector<uint64_t> gone;
  for (size_t i = 0; i < streams.size(); i += 4) gone.push_back(id(streams[i].get()));
  graph->removeStreams(gone.data(), uint32_t(gone.size()));
  for (uint64_t g : gone) expected.erase(g);
  const auto ids = solveIds(0);
  EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()), expected);
  EXPECT_EQ(ids.size(), expected.size());
}

TEST_F(CameraSolveTest, OrderingSolveWithoutAQueryIsRefused) {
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

TEST_F(CameraSolveTest, AFilterThatRejectsEverythingLeavesTheStreamEmpty) {
  build(50);
  HxSrRndSgRef<HxSrRndSgQuery> query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(camera.buildQuery());
  auto reject = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generateRejectionFilter());
  EXPECT_EQ(graph->solveSceneGraph(query.get(), HxSrRndSgSceneGraph::kOrderingQuery, reject.get()), 1);
  uint32_t n = 7;
  EXPECT_EQ(graph->getRenderStream(&n), nullptr);
  EXPECT_EQ(n, 0u);
}

}  // namespace
