// Best paths through weighted render graphs, merged nodes and path iteration.
#include <gtest/gtest.h>

#include <string>

#include "balancing/HxSrRndSgGraph.h"
#include "kit/HxError.h"

namespace {

using Weight = HxSrRndSgGraphWeight;

struct Graph
{
  explicit Graph(size_t n) : nodes(n)
  {
    for (HxSrRndSgGraphNode& node : nodes)
      graph.addNode(&node);
  }
  std::vector<size_t> indices(const HxSrRndSgGraphNodePath& path) const
  {
    std::vector<size_t> out;
    for (const HxSrRndSgGraphNode* n : path.m_nodes)
      out.push_back(size_t(n - nodes.data()));
    return out;
  }
  std::vector<HxSrRndSgGraphNode> nodes;
  HxSrRndSgGraph graph;
};

TEST(WeightedGraph, CheapestPathsAndTheLongestOfThem)
{
  const struct
  {
    size_t n;
    std::vector<std::tuple<size_t, size_t, Weight>> edges;
    std::vector<size_t> best;
    double weight;
  } cases[] = {
      {1, {}, {0}, 0},
      {3, {{0, 1, {1, 0}}, {1, 2, {1, 0}}, {0, 2, {5, 0}}}, {0, 1, 2}, 2},
      {3, {{0, 1, {1, 0}}, {1, 2, Weight::invalid()}}, {0, 1}, 1},      // an invalid weight is never followed
      {4, {{0, 1, {1, 0}}, {2, 3, {1, 0}}, {3, 0, {1, 0}}}, {0, 1}, 1}, // 2 and 3 are out of reach from 0
  };
  for (const auto& c : cases) {
    Graph g(c.n);
    for (const auto& [from, to, w] : c.edges)
      EXPECT_TRUE(g.graph.connectNodes(&g.nodes[from], &g.nodes[to], w));
    g.graph.solveGraph(&g.nodes[0]);
    const HxSrRndSgGraphNodePath best = g.graph.findBestPath();
    EXPECT_EQ(g.indices(best), c.best) << c.n;
    EXPECT_DOUBLE_EQ(best.m_weight.value, c.weight);
    EXPECT_EQ(best.m_count, c.best.size());
    for (const HxSrRndSgGraphNode& node : g.nodes)
      EXPECT_TRUE(node.m_flags & HxSrRndSgGraphNode::kSettled);
  }
}

// Better transitions make cheaper connections, and the transition's flags come along: a
// path over two good transitions beats one over a single poor one.
TEST(WeightedGraph, TransitionWeightsBecomeConnectionCosts)
{
  const struct
  {
    uint16_t transition;
    uint16_t flags;
    double cost;
  } cases[] = {{65535, 0, 0.0}, {0, 0, 1.0}, {13107, Weight::kEqualRatio, 0.8}, {65535, Weight::kInvalid, 0.0}};
  for (const auto& c : cases) {
    const Weight w = Weight::ofTransition(c.transition, c.flags);
    EXPECT_NEAR(w.value, c.cost, 1e-12) << c.transition;
    EXPECT_EQ(w.flags, c.flags);
    EXPECT_EQ(w.isValid(), !(c.flags & Weight::kInvalid));
  }
  Graph g(3);
  g.graph.connectNodes(&g.nodes[0], &g.nodes[1], Weight::ofTransition(60000, 0));
  g.graph.connectNodes(&g.nodes[1], &g.nodes[2], Weight::ofTransition(60000, 0));
  g.graph.connectNodes(&g.nodes[0], &g.nodes[2], Weight::ofTransition(1000, 0));
  g.graph.solveGraph(&g.nodes[0]);
  EXPECT_EQ(g.indices(g.graph.findBestPath()), (std::vector<size_t>{0, 1, 2}));
}

TEST(WeightedGraph, MergedNodesCountAndIterateAfterTheirRoot)
{
  Graph g(5); // A=0, B=1, M1=2, M2=3, an unmerged C=4
  auto& n = g.nodes;
  EXPECT_TRUE(g.graph.connectNodes(&n[0], &n[1], {3, 0}));
  EXPECT_FALSE(g.graph.mergeNodes(&n[1], &n[0], false)) << "a connected node is not merged";
  EXPECT_TRUE(g.graph.mergeNodes(&n[0], &n[2], false));
  EXPECT_TRUE(g.graph.mergeNodes(&n[2], &n[3], false)); // into the root A
  EXPECT_FALSE(g.graph.connectNodes(&n[3], &n[4], {1, 0}));
  n[0].m_flags |= HxSrRndSgGraphNode::kEqualRatio;
  g.graph.solveGraph(&n[0]);
  const HxSrRndSgGraphNodePath best = g.graph.findBestPath();
  EXPECT_EQ(g.indices(best), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(best.m_count, 4u);

  std::vector<size_t> order;
  std::vector<Weight> steps;
  for (HxSrRndSgGraphNodePath::Iterator it(&best); !it.checkDone(); it.step()) {
    order.push_back(size_t(it.node() - n.data()));
    steps.push_back(it.weightToNext());
  }
  EXPECT_EQ(order, (std::vector<size_t>{0, 2, 3, 1}));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].flags, 4);
  EXPECT_EQ(steps[1].flags, 4);
  EXPECT_DOUBLE_EQ(steps[2].value, 3.0);
  EXPECT_FALSE(steps[3].isValid());

  // Removing every node the path visited and solving again leaves the rest.
  for (size_t i : order)
    g.graph.removeNode(&n[i]);
  EXPECT_TRUE(n[0].mergedNodes().empty());
  g.graph.reset(false);
  g.graph.solveGraph();
  EXPECT_EQ(g.indices(g.graph.findBestPath()), (std::vector<size_t>{4}));
}

// A node added again is listed once: removed with the path it was on, it is not solved again,
// which would join its render into a second union.
TEST(WeightedGraph, ANodeAddedAgainIsRemovedInOneGo)
{
  Graph g(2);
  auto& n = g.nodes;
  g.graph.addNode(&n[1]);
  EXPECT_EQ(g.graph.nodes().size(), 2u);
  g.graph.connectNodes(&n[0], &n[1], {1, 0});
  g.graph.solveGraph(&n[0]);
  const HxSrRndSgGraphNodePath best = g.graph.findBestPath();
  ASSERT_EQ(g.indices(best), (std::vector<size_t>{0, 1}));
  g.graph.reset(false);
  for (const HxSrRndSgGraphNode* node : best.m_nodes)
    g.graph.removeNode(const_cast<HxSrRndSgGraphNode*>(node));
  g.graph.reset(false);
  g.graph.solveGraph();
  EXPECT_TRUE(g.graph.nodes().empty());
  EXPECT_TRUE(g.graph.findBestPath().empty());
}

TEST(WeightedGraph, RemovedConnectionsLetANodeBeMerged)
{
  Graph g(3);
  auto& n = g.nodes;
  g.graph.connectNodes(&n[0], &n[1], {1, 0});
  g.graph.connectNodes(&n[1], &n[2], {1, 0});
  n[1].removeConnections();
  EXPECT_TRUE(n[0].connections().empty());
  EXPECT_FALSE(n[0].weightTo(&n[1]).isValid());
  EXPECT_TRUE(g.graph.mergeNodes(&n[0], &n[1], true));
  EXPECT_EQ(g.graph.nodes().size(), 3u) << "only a first or last node leaves the vector";
  HxSrRndSgGraphNodePath empty;
  HxSrRndSgGraphNodePath::Iterator it(&empty);
  EXPECT_TRUE(it.checkDone());
  EXPECT_FALSE(it.weightToNext().isValid());
}

TEST(GraphList, ItemsAnswerTheirOldNeighboursAndTheControllerFollowsTheEnds)
{
  HxSrRndSgGraphListItem a, b, c, d;
  HxSrRndSgGraphListController list;
  auto order = [&list] {
    std::string s;
    for (const HxSrRndSgGraphListItem* i = list.first(); i; i = i->nextItem())
      s += i->prevItem() ? "-" : "|";
    return s + std::to_string(list.first() ? 1 : 0);
  };
  list.push_back(&a);
  list.push_back(&c);
  EXPECT_EQ(a.insertAfter(&b), &c);  // a b c: a's old next was c
  EXPECT_EQ(c.insertBefore(&d), &b); // a b d c: c's old previous was b
  EXPECT_EQ(order(), "|---1");
  EXPECT_EQ(d.remove(), &c); // a b c
  EXPECT_EQ(b.nextItem(), &c);
  EXPECT_EQ(c.prevItem(), &b);
  list.insertBefore(&d, &a); // d a b c: a new first
  EXPECT_EQ(list.first(), &d);
  list.remove(&d);
  EXPECT_EQ(list.first(), &a);
  list.pop_back(); // a b
  EXPECT_EQ(list.last(), &b);
  EXPECT_FALSE(list.contains(&c));
  EXPECT_TRUE(list.contains(&a));
  list.clear();
  EXPECT_TRUE(list.empty());
  for (const HxSrRndSgGraphListItem* i : {&a, &b, &c, &d}) {
    EXPECT_EQ(i->prevItem(), nullptr);
    EXPECT_EQ(i->nextItem(), nullptr);
  }
}

} // namespace
