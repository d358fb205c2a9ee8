// The balancing graph: chains cut from render snapshots weighted by a table of
// transitions, checked against the table itself.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "balancing/HxSrRndSgWeightGraph.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

namespace {

// Scores transitions by the indices of the connections: a table lookup, no weight
// when the pair is not listed, and a count of the questions asked.
struct TableWeights : HxSrRndSgWeightFunction {
  int32_t id() const override { return kExact; }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2) const override {
    ++asked;
    auto it = table.find({c1, c2});
    return it == table.end() ? HxSrRndSgWeight::none() : it->second;
  }
  std::map<std::pair<const void*, const void*>, HxSrRndSgWeight> table;
  mutable int asked = 0;
};

struct WeightGraphTest : ::testing::Test {
  explicit WeightGraphTest() {
    for (auto& r : renders) {
      r.renderFlags = kSgRenderAwaitingBalancing;
    }
  }
  // Render i begins in state in[i] and ends in state out[i].
  void states(const std::vector<int>& in, const std::vector<int>& out) {
    for (size_t i = 0; i < in.size(); ++i) {
      renders[i].connections.setInput(&connections[in[i]]);
      renders[i].connections.setOutput(&connections[out[i]]);
    }
  }
  void link(int from, int to, uint16_t value, uint16_t flags = 0) {
    weights.table[{&connections[from], &connections[to]}] = {value, flags};
  }
  size_t index(const HxSrRndSgGraphNode* n, const HxSrRndSgWeightGraph& g) const {
    return size_t(g.renderOf(n) - renders);
  }
  // Every chain until the graph is empty, as render indices in walking order.
  std::vector<std::vector<size_t>> chains(HxSrRndSgWeightGraph& g) {
    std::vector<std::vector<size_t>> out;
    for (HxSrRndSgGraphNodePath p = g.getGraphSolutionResult(); !p.empty(); p = g.getGraphSolutionResult()) {
      out.emplace_back();
      for (HxSrRndSgGraphNodePath::Iterator it(&p); !it.checkDone(); it.step()) out.back().push_back(index(it.node(), g));
    }
    return out;
  }

  HxSrRndSgStreamConnection connections[8];
  HxSrRndSgRenderSnapshot renders[8];
  TableWeights weights;
};

TEST_F(WeightGraphTest, ChainsFollowListedTransitionsAndCoverEveryRenderOnce) {
  // States 0..5; render i goes from state i to state i+1 except render 3, which starts anew.
  states({0, 1, 2, 6, 4, 5}, {1, 2, 3, 4, 5, 7});
  for (int s = 1; s < 6; ++s) link(s, s, 40000);
  link(7, 6, 10);  // a poor transition from the last render back to render 3
  HxSrRndSgWeightGraph g(nullptr, weights);
  for (int i = 0; i < 6; ++i) g.addRender(&renders[i]);

  std::set<size_t> seen;
  for (const std::vector<size_t>& chain : chains(g)) {
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
      const HxSrRndSgWeight w = weights.weight(renders[chain[k]].connections.output(),
                                               renders[chain[k + 1]].connections.input());
      EXPECT_FALSE(w.flags & HxSrRndSgWeight::kNoWeight) << chain[k] << " -> " << chain[k + 1];
    }
    for (size_t i : chain) EXPECT_TRUE(seen.insert(i).second) << i;
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(g.numNodes(), 0u);
}

TEST_F(WeightGraphTest, IdenticalStatesMergeAndEqualColourJoinsShareOneRatio) {
  states({0, 0, 1, 2, 3}, {0, 0, 1, 2, 3});
  link(0, 0, 65535, HxSrRndSgWeight::kIdentical);
  const uint16_t colour = HxSrRndSgWeightGraph::kJoinableByColour;
  for (int a : {1, 2, 3})
    for (int b : {1, 2, 3})
      if (a != b) link(a, b, a == 3 || b == 3 ? 100 : 30000, colour);
  HxSrRndSgWeightGraph g(nullptr, weights);
  for (int i = 0; i < 5; ++i) g.addRender(&renders[i]);
  // Render 1 merged into 0, render 3 into 2 by their equal ratio; render 4's ratio differs.
  EXPECT_EQ(g.numNodes(), 3u);
  EXPECT_NEAR(renders[2].joinRatio, 30000 / 65535.0, 1e-9);
  size_t total = 0;
  for (const auto& chain : chains(g)) total += chain.size();
  EXPECT_EQ(total, 5u);
}

TEST_F(WeightGraphTest, TransitionsAreAskedOncePerConnectionPair) {
  states({0, 0, 0}, {1, 1, 1});
  link(1, 0, 500);
  HxSrRndSgWeightGraph g(nullptr, weights);
  for (int i = 0; i < 3; ++i) g.addRender(&renders[i]);
  EXPECT_EQ(weights.asked, 1);  // every pair is (1, 0)
}

}  // namespace
