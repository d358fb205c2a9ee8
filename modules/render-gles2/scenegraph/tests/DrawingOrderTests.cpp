// Order values of inserted runs, renumbering at the bounds and managed-run lookups.

#include <gtest/gtest.h>

#include "SceneGraphTestUtil.h"

namespace {

struct DrawingOrderTest : ::testing::Test, SceneGraphFixture {
  // Appends n new streams and returns their ids.
  std::vector<uint64_t> append(uint32_t n) {
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(id(addStream()));
    graph->appendStreams(ids.data(), n);
    return ids;
  }
  std::vector<uint64_t> fresh(uint32_t n) {
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(id(addStream()));
    return ids;
  }
  const HxSrRndSgDrawingOrder& order() const { return graph->drawingOrder(); }
};

TEST_F(DrawingOrderTest, FirstRenderNumbersTheListAndAppendsFollowIt) {
  const auto first = append(1);
  EXPECT_EQ(keys(), (std::vector<float>{0.0f}));
  EXPECT_EQ(order().start(), 0.0f);
  EXPECT_EQ(order().end(), 1.0f);
  EXPECT_EQ(order().interval(), 1.0f);
  EXPECT_EQ(order().step(), 1.0f);

  append(2);
  EXPECT_EQ(keys(), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(order().end(), 3.0f);

  const auto front = fresh(1);
  graph->insertStreams(front.data(), 1, first[0]);
  EXPECT_EQ(keys(), (std::vector<float>{-1, 0, 1, 2}));
  EXPECT_EQ(order().start(), -1.0f);
}

TEST_F(DrawingOrderTest, RunsBetweenTwoRendersSubdivideTheirGap) {
  struct Case {
    uint32_t inserted;
    std::vector<float> values;
    float minStep;
  };
  const Case cases[] = {{1, {3.5f}, 0.5f}, {3, {3.25f, 3.5f, 3.75f}, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inserted);
    graph->clearStreams();
    const auto ids = append(6);  // 0 .. 5
    const auto run = fresh(c.inserted);
    graph->insertStreams(ids[3], run.data(), c.inserted);
    std::vector<float> expected = {0, 1, 2, 3};
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    expected.insert(expected.end(), {4, 5});
    EXPECT_EQ(keys(), expected);
    EXPECT_EQ(order().minStep(), c.minStep);
  }
}

TEST_F(DrawingOrderTest, HalvingAGapBelowTheSmallestDeltaNumbersTheListAgain) {
  auto ids = append(5);
  uint64_t after = ids[1];
  int insertions = 0;
  // Each insertion right after `after` halves the gap that follows it.
  for (; insertions < 40; ++insertions) {
    const auto one = fresh(1);
    graph->insertStreams(after, one.data(), 1);
    after = one[0];
    if (order().minStep() == 1.0f && keys().back() == float(keys().size() - 1)) break;
  }
  // 1/2^13 is the last gap above 1e-4; the fourteenth insertion renumbers.
  EXPECT_EQ(insertions, 13);
  const auto k = keys();
  for (size_t i = 0; i < k.size(); ++i) EXPECT_EQ(k[i], float(i));
}

TEST_F(DrawingOrderTest, ValuesBeyondTheOrderBoundNumberTheListAgain) {
  struct Case {
    const char* name;
    float forgedKey;
    bool prepend;
  };
  // Floats are 8 apart near 1e8: a run of five moves the end (or start) past the bound.
  const Case cases[] = {{"append past 1e8", 1.0e8f, false}, {"prepend below -1e8", -1.0e8f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph->clearStreams();
    const auto ids = append(3);
    // Forge the value at the end that the new run will be numbered from.
    HxSrRndSgRender* edge = c.prepend ? order().first() : order().last();
    edge->m_depthKey = c.forgedKey;
    const auto run = fresh(5);
    if (c.prepend)
      graph->insertStreams(run.data(), 5, ids[0]);
    else
      graph->appendStreams(run.data(), 5);
    EXPECT_EQ(keys(), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(order().start(), 0.0f);
    EXPECT_EQ(order().end(), 8.0f);
  }
}

TEST_F(DrawingOrderTest, DetachingAtTheEndsMovesTheBoundsOnlyWhenAsked) {
  const auto ids = append(4);
  graph->removeStreams(&ids[0], 1);  // update true: start follows the new first render
  EXPECT_EQ(order().start(), 1.0f);
  graph->removeStreams(1, ids[3]);  // the render before the last one
  EXPECT_EQ(keys(), (std::vector<float>{1, 3}));
  graph->clearStreams();  // update false, but an empty list always resets
  EXPECT_EQ(order().start(), 0.0f);
  EXPECT_EQ(order().end(), 1.0f);
  EXPECT_EQ(order().interval(), 0.0f);
}

TEST_F(DrawingOrderTest, InsertionAwayFromThePendingRunFlushesItFirst) {
  const auto ids = append(4);  // 0 1 2 3
  auto* r0 = order().first();
  const auto a = fresh(1);
  const auto b = fresh(1);
  HxSrRndSgStream* sa = reinterpret_cast<HxSrRndSgStream*>(a[0]);
  HxSrRndSgStream* sb = reinterpret_cast<HxSrRndSgStream*>(b[0]);
  // Two single attaches without update, the second not adjacent to the first.
  graph->attachRender(r0, sa);
  graph->attachRender(order().last()->m_orderPrev, sb);
  const_cast<HxSrRndSgDrawingOrder&>(order()).updateOrdering();
  EXPECT_EQ(keys(), (std::vector<float>{0, 0.5f, 1, 2, 2.5f, 3}));
  (void)ids;
}

TEST_F(DrawingOrderTest, UpdatingWithoutAPendingRunChangesNothing) {
  append(3);
  auto& o = const_cast<HxSrRndSgDrawingOrder&>(order());
  o.updateOrdering();
  o.updateOrdering();
  EXPECT_EQ(keys(), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(o.numPending(), 0u);
  HxSrRndSgDrawingOrder empty;
  empty.updateOrdering();
  EXPECT_EQ(empty.first(), nullptr);
  EXPECT_EQ(empty.end(), 1.0f);
}

TEST_F(DrawingOrderTest, ManagedRendersAreFoundFromTheNearerEnd) {
  const auto ids = append(5);
  EXPECT_EQ(order().numManagedRenders(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(graph->getManagedStream(i), ids[i]) << i;
  EXPECT_EQ(graph->getManagedStream(5), 0u);
}

}  // namespace
