// The tree roots against a brute-force scan, and the corner cases of their shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "CollectingTraverser.h"
#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "balancing/HxSrRndSgTreeBalancingPerformer.h"
#include "queries/HxSrRndSgVolumes.h"
#include "roots/HxSrRndSgRootKDTree.h"
#include "roots/HxSrRndSgRootOctree.h"
#include "tasks/HxSrRndSgTasksQueue.h"
#include "core/HxSrRndSgAllocationCounters.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"
#include "traversal/HxSrRndSgTraverseFilter.h"
#include "traversal/HxSrRndSgTraverser.h"

namespace {

using Settings = HxSrRndSgSceneGraphGlobalSettings;

// Runs one collecting traverser over the root and returns the streams it met. Each call checks
// that the traversal ran to its end (1) and that no render came twice, which a set alone would
// hide. A null filter means that none is set.
std::set<const HxSrRndSgStream*> traverse(const HxSrRndSgRoot* root, const HxGeExtents3d& box,
                                          uint32_t mode = HxSrRndSgTraverser::kModeSingle,
                                          HxSrRndSgTraverseFilter* filter = nullptr)
{
  HxSrRndSgQuery query(new HxSrRndSgAABBShape(box), nullptr);
  // Query and collector are locals; this reference keeps the query's count above zero while the
  // collector comes and goes.
  query.addRef();
  CollectingTraverser collector(&query, mode);
  collector.setFilter(filter);
  EXPECT_EQ(root->traverse(&collector), 1);
  EXPECT_EQ(collector.repeated, 0u) << "renders offered twice";
  return collector.seen;
}

struct TreeScene : SceneGraphFixture
{
  // A node capacity of 0 keeps the default.
  explicit TreeScene(uint32_t kind, uint32_t nodeCapacity = 0)
  {
    // The root type is read when a scene graph is created, so the settings are made first and the
    // fixture's own graph is then replaced by a new one.
    manager.globalSettings().m_rootTreeType0 = kind;
    if (nodeCapacity)
      manager.rootsConfig().m_nodeCapacity = nodeCapacity;
    manager.releaseSceneGraph(graph);
    graph = manager.createSceneGraph();
  }
  HxSrRndSgRoot* root() const { return graph->root(HxSrRndSgSceneGraph::kMainRoot); }
  void append(const std::vector<HxGeExtents3d>& boxes)
  {
    std::vector<uint64_t> ids;
    for (const HxGeExtents3d& b : boxes)
      ids.push_back(id(addStream(b)));
    graph->appendStreams(ids.data(), uint32_t(ids.size()));
  }
  // Copies the drawing order into a vector, so callers can detach or remove renders while they
  // walk it. The pointers of removed renders are no longer usable afterwards.
  std::vector<HxSrRndSgRender*> renders() const
  {
    std::vector<HxSrRndSgRender*> out;
    for (HxSrRndSgRender* r = graph->drawingOrder().first(); r; r = r->m_orderNext)
      out.push_back(r);
    return out;
  }
  // What a scan of every stream in the drawing order against the box keeps.
  std::set<const HxSrRndSgStream*> scan(const HxGeExtents3d& box) const
  {
    // Asks the same kind of shape that the traversal uses, but for one render after another and
    // without the tree, so a difference can only come from how the tree places or skips renders.
    HxSrRndSgAABBShape shape(box);
    shape.addRef();
    std::set<const HxSrRndSgStream*> out;
    for (HxSrRndSgRender* r : renders())
      if (shape.intersectWith(r->expand()->sceneExtents(), HxSrRndSgShape::kIntersects) != HxSrRndSgShape::kOutside)
        out.insert(r->m_stream);
    return out;
  }
  // The seed fixes the 40 boxes, so a failure can be repeated. A failed ASSERT leaves this
  // function before the node counts are checked, but the calling test goes on.
  void expectSameAsScan(unsigned seed)
  {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-110, 110), size(1, 60);
    for (int i = 0; i < 40; ++i) {
      const HxGePoint3d p(pos(rng), pos(rng), pos(rng));
      const HxGeExtents3d box(p, p + HxGeVector3d(size(rng), size(rng), size(rng)));
      const auto expected = scan(box);
      ASSERT_EQ(traverse(root(), box), expected) << "query " << i;
      // Nothing is grouped, so a traverser of unions meets the same renders.
      ASSERT_EQ(traverse(root(), box, HxSrRndSgTraverser::kModeUnions), expected) << "query " << i;
    }
    // One render's node is enough to reach the whole tree: topOf climbs to the top and
    // expectNodeCounts walks down from there.
    const std::vector<HxSrRndSgRender*> all = renders();
    if (!all.empty())
      expectNodeCounts(topOf(HxSrRndSgRootNode::nodeOf(all.front())));
  }
  // Gives nullptr for a null node, so callers can pass the node of a render that sits in none.
  static HxSrRndSgRootNode* topOf(HxSrRndSgRootNode* node)
  {
    while (node && node->parentNode())
      node = node->parentNode();
    return node;
  }
  // Every node's counts name its own list, and its content bit says whether it or a node
  // below holds a render.
  static bool expectNodeCounts(const HxSrRndSgRootNode* node)
  {
    // Recounted from the node's lists: grouped renders are not active, since their union stands
    // for them, while renders and unions alike count as awaiting balancing.
    int32_t active = 0, awaiting = 0;
    for (const HxSrRndSgRender* r = node->firstRender(); r; r = r->m_nodeNext) {
      EXPECT_FALSE(r->isUnion()) << "a union in the render list";
      if (!(r->m_renderFlags & HxSrRndSgRender::kGrouped))
        ++active;
      if (r->m_renderFlags & kSgRenderAwaitingBalancing)
        ++awaiting;
    }
    uint32_t unions = 0;
    for (const HxSrRndSgRender* u = node->firstUnion(); u; u = u->m_nodeNext, ++unions) {
      EXPECT_EQ(HxSrRndSgRootNode::nodeOf(u), node);
      if (u->m_renderFlags & kSgRenderAwaitingBalancing)
        ++awaiting;
    }
    EXPECT_EQ(node->numActive(), active);
    EXPECT_EQ(node->numAwaiting(), awaiting);
    EXPECT_EQ(node->numUnions(), unions);
    bool below = false;
    // A slot may be empty. The results are joined without short circuit, so the subtrees after the
    // first one with content are checked as well.
    for (unsigned slot = 0; slot < node->numChildSlots(); ++slot)
      if (const HxSrRndSgRootNode* child = node->childNode(slot))
        below |= expectNodeCounts(child);
    // Traversals can skip a subtree by this bit, so a stale false would lose renders. A node whose
    // own renders are all grouped elsewhere has content only through its unions or its children.
    EXPECT_EQ(node->hasContent(), active > 0 || unions > 0 || below);
    return node->hasContent();
  }
};

class TreeVersusScan : public ::testing::TestWithParam<uint32_t>
{};

TEST_P(TreeVersusScan, QueriesAnswerAsTheScanThroughAddsMovesAndRemovals)
{
  TreeScene scene(GetParam());
  scene.append(generateBoxes(10000, 100, 17));
  scene.expectSameAsScan(1);

  // Move every tenth box far and every seventh a little, then drop every third stream:
  // nodes split, merge, grow and shrink on the way.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> far(-300, 300), near(-3, 3);
  const auto renders = scene.renders();
  for (size_t i = 0; i < renders.size(); ++i) {
    // Index 70 falls under both rules and moves far, as the test for ten comes first in the choice
    // of the distance.
    if (i % 10 && i % 7)
      continue;
    const double d = (i % 10 == 0) ? far(rng) : near(rng);
    HxGeExtents3d e = renders[i]->expand()->m_extents;
    // Both corners get the same offset (d, -d, d/2), so the box keeps its size and only its place
    // changes.
    e.set(e.minPoint() + HxGeVector3d(d, -d, d / 2), e.maxPoint() + HxGeVector3d(d, -d, d / 2));
    // The extents are stored first and the root is told second, because update places the render
    // by the extents it finds.
    scene.manager.setExtents(renders[i]->m_stream, e);
    scene.root()->update(renders[i]);
  }
  scene.expectSameAsScan(2);
  // Takes indices 0, 3, 6 and so on from the vector made before the moves; its pointers are still
  // good, as nothing has been removed since.
  std::vector<uint64_t> gone;
  for (size_t i = 0; i < renders.size(); i += 3)
    gone.push_back(SceneGraphFixture::id(renders[i]->m_stream));
  scene.graph->removeStreams(gone.data(), uint32_t(gone.size()));
  scene.expectSameAsScan(3);

  // The statistics are gathered on request, so they have to be updated after the last change and
  // before they are read.
  scene.root()->updateStats();
  EXPECT_EQ(scene.root()->stats().renders, scene.renders().size());
  EXPECT_GT(scene.root()->stats().levels, 2u);

  // The depth tasks read without the tree's locks matches a walk up the tree.
  for (HxSrRndSgRender* r : scene.renders()) {
    HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(r);
    ASSERT_NE(node, nullptr);
    // The top node has depth 1, the same base that the level count of the statistics uses.
    uint32_t depth = 1;
    for (const HxSrRndSgRootNode* n = node->parentNode(); n; n = n->parentNode())
      ++depth;
    // The second value is the level count of the whole tree. It can be compared with the
    // statistics because the tree has not changed since they were updated.
    const auto indicated = HxSrRndSgTreeBalancingPerformer::indicateDepth({node, r->m_treeId, scene.graph});
    ASSERT_EQ(indicated.first, depth);
    ASSERT_EQ(indicated.second, scene.root()->stats().levels);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreeVersusScan, ::testing::Values(Settings::kOctree, Settings::kKdTree));

// Unions that balancing built sit in the node it ran on, in a list of their own.
class TreeUnions : public ::testing::TestWithParam<uint32_t>
{};

TEST_P(TreeUnions, AUnionSitsInItsNodeOutsideTheRenderListAndCountsInTheStatistics)
{
  TreeScene scene(GetParam());
  // Three boxes fit in one node of the default capacity, so the node of the first render is that
  // of the others too.
  scene.append(
      {HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxGeExtents3d({1, 0, 0}, {2, 1, 1}), HxGeExtents3d({0, 1, 0}, {1, 2, 1})});
  const std::vector<HxSrRndSgRender*> members = scene.renders();
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(members[0]);
  ASSERT_NE(node, nullptr);
  // Taken before the union is attached, to show below that the union does not fill the node's
  // capacity for renders.
  const uint32_t renders = node->numRenders();
  HxSrRndSgStream* unionStream = scene.addStream(HxGeExtents3d({0, 0, 0}, {2, 2, 1}));
  HxSrRndSgUnion* u = scene.graph->attachUnion(unionStream, HxSrRndSgSceneGraph::kMainRoot, node);
  for (HxSrRndSgRender* m : members)
    u->appendGrouppedRender(m);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(u), node);
  EXPECT_EQ(node->firstUnion(), u);
  EXPECT_EQ(node->numRenders(), renders); // a union takes no render's place
  TreeScene::expectNodeCounts(TreeScene::topOf(node));

  scene.root()->updateStats();
  EXPECT_EQ(scene.root()->stats().renders, 3u);
  EXPECT_EQ(scene.root()->stats().unions, 1u);
  // A traverser of unions meets the union in place of its members; one of single
  // renders meets the members.
  const HxGeExtents3d all({-5, -5, -5}, {5, 5, 5});
  // The three members are grouped now, so a traversal for unions meets one stream, while the
  // single mode on the same tree still meets three.
  EXPECT_EQ(traverse(scene.root(), all, HxSrRndSgTraverser::kModeUnions),
            std::set<const HxSrRndSgStream*>{unionStream});
  EXPECT_EQ(traverse(scene.root(), all).size(), 3u);

  // Destroying the union frees its members: they stay in the tree as ungrouped renders, and a
  // traversal for unions meets the three of them again.
  scene.graph->destroyUnion(u);
  EXPECT_EQ(node->firstUnion(), nullptr);
  scene.root()->updateStats();
  EXPECT_EQ(scene.root()->stats().unions, 0u);
  EXPECT_EQ(scene.root()->stats().renders, 3u);
  EXPECT_EQ(traverse(scene.root(), all, HxSrRndSgTraverser::kModeUnions).size(), 3u);
}

TEST_P(TreeUnions, MergesCarryAUnionUpWithItsMemberAndANodeGoingTakesItsUnions)
{
  // A capacity of 2 makes 60 boxes split over several levels, which gives the merges below
  // something to undo.
  TreeScene scene(GetParam(), 2);
  scene.append(generateBoxes(60, 40, 11));
  // A member deep in the tree, with a union on its node.
  HxSrRndSgRender* member = nullptr;
  // Wants a node at least two levels under the top; if several renders qualify, the last one is
  // kept.
  for (HxSrRndSgRender* r : scene.renders())
    if (HxSrRndSgRootNode* n = HxSrRndSgRootNode::nodeOf(r); n && n->parentNode() && n->parentNode()->parentNode())
      member = r;
  ASSERT_NE(member, nullptr);
  // The union gets the extents of its one member, so it fits wherever the member does when nodes
  // merge.
  HxSrRndSgUnion* u = scene.graph->attachUnion(scene.addStream(member->expand()->m_extents),
                                               HxSrRndSgSceneGraph::kMainRoot, HxSrRndSgRootNode::nodeOf(member));
  u->appendGrouppedRender(member);
  // An empty union whose node goes with the last render.
  HxSrRndSgUnion* empty =
      scene.graph->attachUnion(scene.addStream(), HxSrRndSgSceneGraph::kMainRoot, HxSrRndSgRootNode::nodeOf(member));

  // Every other render leaves: the subtree merges and shrinks around the member.
  std::vector<uint64_t> gone;
  for (HxSrRndSgRender* r : scene.renders())
    if (r != member)
      gone.push_back(SceneGraphFixture::id(r->m_stream));
  scene.graph->removeStreams(gone.data(), uint32_t(gone.size()));
  // The union must outlive the removals because its member is still there; the nodes it sat in on
  // the way may be gone.
  ASSERT_TRUE(scene.graph->holdsUnion(u));
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(member);
  ASSERT_NE(node, nullptr);
  // With one render left the tree has shrunk to a single node, and the union has to be found in
  // that node, not in the one it was attached to.
  EXPECT_EQ(node->parentNode(), nullptr);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(u), node);
  TreeScene::expectNodeCounts(node);
  const HxGeExtents3d all({-100, -100, -100}, {100, 100, 100});
  const auto unions = traverse(scene.root(), all, HxSrRndSgTraverser::kModeUnions);
  EXPECT_EQ(unions.count(u->m_stream), 1u);
  EXPECT_EQ(unions.count(empty->m_stream), 0u); // nothing of its own to draw

  // Placing the union again keeps it where its member is.
  scene.root()->updateUnion(u);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(u), node);
  EXPECT_EQ(u->m_renderFlags & kSgRenderMoving, 0);
  scene.root()->updateStats();
  EXPECT_EQ(scene.root()->stats().renders, 1u);
  // The empty union is counted although a traversal does not meet it; nothing has dissolved it
  // yet.
  EXPECT_EQ(scene.root()->stats().unions, 2u);

  // The last render leaving dissolves the member's union and empties the tree: the
  // node's going gives the other union back as well.
  const uint64_t last = SceneGraphFixture::id(member->m_stream);
  // The two unions go by different ways: one because its last member leaves, the other because its
  // node is destroyed. Both must be gone from the graph, not just from the tree.
  scene.graph->removeStreams(&last, 1);
  EXPECT_FALSE(scene.graph->holdsUnion(u));
  EXPECT_FALSE(scene.graph->holdsUnion(empty));
  EXPECT_EQ(scene.graph->numUnions(), 0u);
  scene.root()->updateStats();
  EXPECT_EQ(scene.root()->stats().unions, 0u);
  EXPECT_EQ(scene.root()->stats().renders, 0u);
}

TEST_P(TreeUnions, AUnionThatCannotBeDrawnWholeHandsItsMembersOverFromEveryNodeBelow)
{
  TreeScene scene(GetParam(), 2);
  scene.append(generateBoxes(60, 40, 11));
  HxSrRndSgRootNode* top = TreeScene::topOf(HxSrRndSgRootNode::nodeOf(scene.renders().front()));
  ASSERT_NE(top, nullptr);
  const HxGeExtents3d all({-100, -100, -100}, {100, 100, 100});
  // The union sits on the top node and covers the whole scene, while its members stay in the nodes
  // where they were placed.
  HxSrRndSgUnion* u = scene.graph->attachUnion(scene.addStream(all), HxSrRndSgSceneGraph::kMainRoot, top);
  for (HxSrRndSgRender* r : scene.renders())
    u->appendGrouppedRender(r);
  // Makes sure that the case is worth testing: if every member sat in the top node, no descent
  // would be needed to hand them over.
  bool membersBelowTop = false;
  for (HxSrRndSgRender* r : scene.renders())
    membersBelowTop |= HxSrRndSgRootNode::nodeOf(r) != top;
  ASSERT_TRUE(membersBelowTop);

  using T = HxSrRndSgTraverser;
  const struct
  {
    const char* what;
    bool exploded;
    uint8_t modifiers;
    bool forceUnions;
    // The number of members expected in place of the union; 0 means that the union itself is met.
    size_t members;
  } cases[] = {{"whole", false, 0, false, 0},
               {"exploded", true, 0, false, 60},
               {"awaiting modifiers", false, 1, false, 60},
               {"exploded but forced whole", true, 0, true, 0},
               {"awaiting modifiers but forced whole", false, 1, true, 0}};
  for (const auto& c : cases) {
    // The same union serves all rows, so the flag is set or cleared anew each time. The cast is
    // needed because the bit operations give an int.
    u->m_renderFlags = uint16_t(c.exploded ? u->m_renderFlags | HxSrRndSgRender::kExplodedUnion
                                           : u->m_renderFlags & ~HxSrRndSgRender::kExplodedUnion);
    u->m_modifiers = c.modifiers;
    HxSrRndSgQuery query(new HxSrRndSgAABBShape(all), nullptr);
    query.addRef();
    CollectingTraverser collector(&query, T::kModeUnions);
    // Forcing unions overrides both reasons for opening one up, which the last two rows show.
    if (c.forceUnions)
      collector.setFlags(T::kUnionsAsUnions);
    EXPECT_EQ(scene.root()->traverse(&collector), 1) << c.what;
    EXPECT_EQ(collector.repeated, 0u) << c.what;
    // Union and members exclude each other: the collector sees either the union alone or its 60
    // members, never a mixture, which would draw parts twice.
    EXPECT_EQ(collector.seen.count(u->m_stream), c.members ? 0u : 1u) << c.what;
    EXPECT_EQ(collector.seen.size(), c.members ? c.members : 1u) << c.what;
    // The mark is needed while the traverser looks for members below the union's node. Left set,
    // it would make later nodes hand over grouped renders whose unions are drawn whole.
    EXPECT_EQ(collector.flags() & T::kDescendingForUnion, 0) << c.what << ": the descent ends with its node";
  }
  u->m_renderFlags &= uint16_t(~HxSrRndSgRender::kExplodedUnion);
  u->m_modifiers = 0;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreeUnions, ::testing::Values(Settings::kOctree, Settings::kKdTree));

// A render whose extents change but still fit its node stays in its place there, and the
// node's balancing is requested anew.
class TreeUpdates : public ::testing::TestWithParam<uint32_t>
{};

TEST_P(TreeUpdates, ARenderStillFittingItsNodeKeepsItsPlaceAndRequestsBalancing)
{
  TreeScene scene(GetParam());
  scene.append(
      {HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxGeExtents3d({2, 0, 0}, {3, 1, 1}), HxGeExtents3d({4, 0, 0}, {5, 1, 1})});
  const std::vector<HxSrRndSgRender*> renders = scene.renders();
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(renders[1]);
  ASSERT_NE(node, nullptr);
  // Attaching the boxes has already queued balancing for the node. The queue is emptied here so
  // that a task found at the end can only come from the update.
  scene.manager.tasksQueue().dequeueTasks(node, -1, HxSrRndSgTasksQueue::kRemove, HxSrRndSgTaskDep::kAny);
  ASSERT_EQ(node->m_firstTask, nullptr);

  // The new box lies within the old one, so the render surely still fits its node.
  scene.manager.setExtents(renders[1]->m_stream, HxGeExtents3d({2.2, 0.2, 0.2}, {2.8, 0.8, 0.8}));
  scene.root()->update(renders[1]);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(renders[1]), node);
  std::vector<HxSrRndSgRender*> list;
  for (HxSrRndSgRender* r = node->firstRender(); r; r = r->m_nodeNext)
    list.push_back(r);
  // Compares the order too: a render taken out and put in again would keep its node but could lose
  // its place in the middle of the list.
  EXPECT_EQ(list, renders);
  EXPECT_NE(node->m_firstTask, nullptr);
  TreeScene::expectNodeCounts(node);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreeUpdates, ::testing::Values(Settings::kOctree, Settings::kKdTree));

TEST(Octree, LevelRecordsCountInTheManagersAllocationCounters)
{
  using C = HxSrRndSgAllocationCounters;
  TreeScene scene(Settings::kOctree, 2);
  // 200 boxes with two to a node build more than two levels, so the counter is checked on more
  // than a top level.
  scene.append(generateBoxes(200, 100, 5));
  auto* tree = static_cast<HxSrRndSgRootOctree*>(scene.root());
  const C& counters = scene.manager.allocationCounters();
  EXPECT_GT(tree->numLevels(), 2);
  EXPECT_EQ(counters.count(C::kOctreeLevels), uint64_t(tree->numLevels()));
  EXPECT_EQ(counters.unitSize(C::kOctreeLevels), sizeof(HxSrRndSgOctreeLevel));

  std::vector<uint64_t> gone;
  for (HxSrRndSgRender* r : scene.renders())
    gone.push_back(SceneGraphFixture::id(r->m_stream));
  // Removes the streams in two halves, so the counter is compared with the level count once while
  // the tree has shrunk in part and once when it is empty. The second length is a difference,
  // which also covers an odd number of streams.
  scene.graph->removeStreams(gone.data(), uint32_t(gone.size() / 2));
  EXPECT_EQ(counters.count(C::kOctreeLevels), uint64_t(tree->numLevels()));
  scene.graph->removeStreams(gone.data() + gone.size() / 2, uint32_t(gone.size() - gone.size() / 2));
  EXPECT_EQ(tree->topNode(), nullptr);
  EXPECT_EQ(counters.count(C::kOctreeLevels), 0u);
}

TEST(KDTree, DepthBoundRaisedAfterBuildGrowsTheLevelCounts)
{
  TreeScene scene(Settings::kKdTree);
  scene.append(generateBoxes(400, 100, 3));
  HxSrRndSgRootConfig config;
  config.m_depthLimit = 1;
  config.m_nodeCapacity = 2;
  // A second tree beside the graph's own root, with its own settings; the test moves the renders
  // between the two by hand.
  HxSrRndSgRootKDTree tree(scene.graph, 0, &config);
  tree.config().m_depthLimit = 20; // the counts were sized for two levels
  auto* main = scene.root();
  for (HxSrRndSgRender* r : scene.renders()) {
    // A render points to one node, so it has to leave the first tree before it enters the second.
    main->detach(r);
    tree.attach(r);
  }
  tree.updateStats();
  EXPECT_GT(tree.stats().levels, 2u);
  // One entry per level is the least that the counts need; attaching below the old bound has to
  // enlarge the array before it counts there.
  EXPECT_GE(tree.m_levelCounts.size(), size_t(tree.stats().levels));
  // The scan reads the graph's drawing order, which detaching from a root does not touch, so it
  // still lists the renders that now sit in the other tree.
  EXPECT_EQ(scene.scan(HxGeExtents3d({-20, -20, -20}, {20, 20, 20})),
            traverse(&tree, HxGeExtents3d({-20, -20, -20}, {20, 20, 20})));
  // The renders go back to the graph's root before the local tree ends, so that none is left
  // pointing to a node of it.
  for (HxSrRndSgRender* r : scene.renders()) {
    tree.detach(r);
    main->attach(r);
  }
  EXPECT_EQ(tree.topNode(), nullptr);
  tree.updateStats();
  EXPECT_EQ(tree.stats().nodes, 0u);
  EXPECT_EQ(tree.stats().levels, 1u); // the top level is counted even while it is empty
}

TEST(KDTree, LeafAtTheDepthBoundTakesEveryRenderAndFlatRendersStayInTheirPlane)
{
  // The graph's own root is a plain collector here, so the only kd-tree in play is the one built
  // below.
  TreeScene scene(Settings::kCollector);
  std::vector<HxGeExtents3d> boxes;
  for (int i = 0; i < 30; ++i)
    boxes.push_back(HxGeExtents3d({double(i), 0, 0}, {i + 0.5, 1, 1}));
  scene.append(boxes);
  HxSrRndSgRootConfig config;
  // The top node is already at the bound, so the 30 renders stay in it despite the capacity of 4
  // and no child is made.
  config.m_depthLimit = 0;
  config.m_nodeCapacity = 4;
  HxSrRndSgRootKDTree flat(scene.graph, 0, &config);
  for (HxSrRndSgRender* r : scene.renders()) {
    scene.root()->detach(r);
    flat.attach(r);
  }
  EXPECT_EQ(flat.topNode()->numRenders(), 30u);
  EXPECT_EQ(flat.topNode()->m_numChildren, 0);
  for (HxSrRndSgRender* r : scene.renders()) {
    flat.detach(r);
    scene.root()->attach(r);
  }

  HxSrRndSgKDTreeNode node;
  node.m_axis = 0;
  node.m_position = 2.0;
  const struct
  {
    double a, b;
    int side;
  } cases[] = {{2, 2, 0}, {0, 2, 1}, {2, 3, 2}, {1, 3, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(node.classify(HxGeExtents3d({c.a, 0, 0}, {c.b, 1, 1})), c.side) << c.a << ".." << c.b;
}

TEST(KDTree, RendersStraddlingEveryCandidateSplitAtTheFirstAndOnlyOctreeRendersMeetTheFilters)
{
  // Each candidate plane leaves all three in the node: the first one, minimum + step, wins.
  TreeScene scene(Settings::kKdTree, 2);
  // Three equal boxes exceed the capacity of 2, so the node has to look for a plane although none
  // can separate them.
  scene.append(std::vector<HxGeExtents3d>(3, HxGeExtents3d({0, 0, 0}, {20, 1, 1})));
  const auto* top = static_cast<HxSrRndSgRootKDTree*>(scene.root())->topNode();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->m_hasPlane);
  EXPECT_EQ(top->m_axis, 0u);
  // The boxes run from 0 to 20 in x, so the first candidate, one step above the minimum, is at 1.
  EXPECT_DOUBLE_EQ(top->m_position, 1.0);
  EXPECT_EQ(top->numRenders(), 3u);

  // The kd-tree offers its renders without asking the filters; the octree asks them.
  auto reject = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generateRejectionFilter());
  const HxGeExtents3d all({-5, -5, -5}, {25, 5, 5});
  // The rejecting filter changes nothing here, so a caller that relies on filters with a kd-tree
  // has to apply them in its own entrance. In the octree below the same filter leaves nothing.
  EXPECT_EQ(traverse(scene.root(), all, HxSrRndSgTraverser::kModeSingle, reject.get()).size(), 3u);
  TreeScene octree(Settings::kOctree, 2);
  octree.append(std::vector<HxGeExtents3d>(3, HxGeExtents3d({0, 0, 0}, {20, 1, 1})));
  EXPECT_EQ(traverse(octree.root(), all, HxSrRndSgTraverser::kModeSingle).size(), 3u);
  EXPECT_TRUE(traverse(octree.root(), all, HxSrRndSgTraverser::kModeSingle, reject.get()).empty());
}

TEST(Octree, FirstRenderSizesTheTopCubeAndGrowthKeepsTheOldTopAsAChild)
{
  TreeScene scene(Settings::kOctree);
  scene.append({HxGeExtents3d({0, 0, 0}, {1, 2, 4})});
  auto* tree = static_cast<HxSrRndSgRootOctree*>(scene.root());
  HxSrRndSgOctreeNode* first = tree->topNode();
  ASSERT_NE(first, nullptr);
  // The longest edge of the first box is 4, and the cube gets ten times that. Its box m_box is
  // wider: it reaches 24 from the render's centre (0.5, 1, 2), which is 4 more than half the edge.
  EXPECT_DOUBLE_EQ(first->m_edge, 40.0);
  EXPECT_DOUBLE_EQ(first->m_box->minPoint().x, 0.5 - 24);
  EXPECT_DOUBLE_EQ(first->m_box->maxPoint().z, 2 + 24);
  // Its one render lies in octant 3 of the cube: the cube halves towards it.
  tree->shrink();
  // Shrinking changes the cube in place: the node object is the same and its edge goes from 40 to
  // 20, so pointers to the top stay good.
  EXPECT_EQ(tree->topNode(), first);
  EXPECT_DOUBLE_EQ(first->m_edge, 20.0);

  scene.append({HxGeExtents3d({100, -100, 100}, {101, -99, 101})}); // towards +x, -y, +z
  HxSrRndSgOctreeNode* top = tree->topNode();
  EXPECT_EQ(top->m_edge, 160.0); // grown twice
  // The old top hangs under the next cube at the octant opposite to the growth.
  ASSERT_NE(first->m_parent, nullptr);
  // Inverting the three octant bits gives the diagonally opposite octant. The growth goes to +x,
  // -y, +z, which is 1 | 4 | 2 = 7, so the old top is found in child 0.
  EXPECT_EQ(first->m_parent->m_child[~first->m_parent->octantOf({100, -100, 100}, 0) & 7], first);

  // A top whose content lies in its children stays as it is when the far render leaves.
  const uint64_t far = SceneGraphFixture::id(scene.renders()[1]->m_stream);
  scene.graph->removeStreams(&far, 1);
  // The old top still holds the first render, so the cube above it has content in a child and is
  // not cut down, even though its far part is now empty.
  EXPECT_EQ(tree->topNode(), top);
  EXPECT_EQ(traverse(tree, HxGeExtents3d({0, 0, 0}, {1, 1, 1})).size(), 1u);
}

TEST(Octree, OctantsLeanPositiveWithinTheToleranceSmallCubesNeverSplitAndGrowthKeepsTheDepthBound)
{
  TreeScene scene(Settings::kOctree, 2);
  auto* tree = static_cast<HxSrRndSgRootOctree*>(scene.root());
  scene.append({HxGeExtents3d({0, 0, 0}, {1, 2, 4})});
  const HxSrRndSgOctreeNode* top = tree->topNode();
  ASSERT_NE(top, nullptr);
  // Octant bits: 1 +x, 2 +z, 4 -y; a centre within 1e-10 of the node's counts as on the plus side.
  const struct
  {
    // The node's centre is (0.5, 1, 2). In the first case each coordinate is 5e-11 short of it,
    // within the tolerance, so the bits are +x and +z. In the second, x is 1e-9 short and loses
    // its bit; in the third, y is short and gains the bit for -y.
    HxGePoint3d centre;
    int octant;
  } cases[] = {{{0.5 - 5e-11, 1 - 5e-11, 2 - 5e-11}, 1 | 2}, {{0.5 - 1e-9, 1, 2}, 2}, {{0.5, 1 - 1e-9, 2}, 1 | 2 | 4}};
  for (const auto& c : cases)
    EXPECT_EQ(top->octantOf(c.centre, 1e-10), c.octant) << c.centre.x << " " << c.centre.y;

  // Renders piled on one spot split the cube only while half its edge reaches the tolerance
  // (each cube on the way keeps up to the capacity of them).
  TreeScene piled(Settings::kOctree, 2);
  // Set before the first render arrives, since the tolerance is consulted while the tree is being
  // built.
  piled.root()->config().m_tolerance = 100;
  piled.append(std::vector<HxGeExtents3d>(30, HxGeExtents3d({0, 0, 0}, {0.1, 0.1, 0.1})));
  // The last render is the one that sinks deepest: those before it have filled the cubes above up
  // to their capacity.
  const auto* leaf = static_cast<const HxSrRndSgOctreeNode*>(HxSrRndSgRootNode::nodeOf(piled.renders().back()));
  ASSERT_NE(leaf, nullptr);
  // A cube of edge 200 can still split into halves of 100, so the piled renders end in a cube with
  // an edge from 100 up to, but not including, 200.
  EXPECT_LT(leaf->m_edge, 200.0);
  EXPECT_GE(leaf->m_edge, 100.0);
  EXPECT_GT(leaf->numRenders(), 2u) << "more than the capacity, yet no split";
  EXPECT_EQ(leaf->m_numChildren, 0);

  // With a depth bound of 2, growing over a split tree merges its bottom level upward.
  TreeScene bounded(Settings::kOctree, 2);
  bounded.root()->config().m_depthLimit = 2;
  auto* small = static_cast<HxSrRndSgRootOctree*>(bounded.root());
  bounded.append({HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxGeExtents3d({3, 3, 3}, {4, 4, 4}),
                  HxGeExtents3d({-3, -3, -3}, {-2, -2, -2})});
  // The two levels already use up the depth bound before the tree has to grow.
  ASSERT_EQ(small->numLevels(), 2);
  // The far box needs a larger cube, which puts a new level on top. To stay at two, the renders of
  // the lowest level move up to their parents; the last check shows that none of the four is lost
  // on the way.
  bounded.append({HxGeExtents3d({500, 500, 500}, {501, 501, 501})});
  EXPECT_EQ(small->numLevels(), 2);
  EXPECT_EQ(traverse(small, HxGeExtents3d({-10, -10, -10}, {600, 600, 600})).size(), 4u);
}

TEST(Octree, InvalidOrUnboundedExtentsBuildNoTree)
{
  TreeScene scene(Settings::kOctree);
  auto* tree = static_cast<HxSrRndSgRootOctree*>(scene.root());
  HxSrRndSgRootConfig config;
  // A separate octree on the same graph; the render is first taken out of the scene's tree, so
  // that its node pointer speaks for this one alone.
  HxSrRndSgRootOctree octree(scene.graph, 0, &config);
  scene.append({HxGeExtents3d({0, 0, 0}, {1, 1, 1})});
  HxSrRndSgRender* render = scene.renders()[0];
  tree->detach(render);
  for (const HxGeExtents3d& bad :
       {hxSrRndSgTree::invalidExtents(),
        HxGeExtents3d({-1e308, 0, 0}, {1e308, std::numeric_limits<double>::infinity(), 1})}) {
    // Written straight to the expansion, so the octree alone has to cope with the values. In the
    // second box even the finite x edge overflows: 1e308 - (-1e308) exceeds the largest double and
    // becomes infinite.
    render->expand()->m_extents = bad;
    octree.attach(render);
    EXPECT_EQ(octree.topNode(), nullptr);
    EXPECT_EQ(HxSrRndSgRootNode::nodeOf(render), nullptr);
    // The render got no node, so detaching must also work for a render that the tree has not
    // placed.
    octree.detach(render);
  }
  // Valid extents have to be back before the scene's tree takes the render again, or it would not
  // be placed there either.
  render->expand()->m_extents = HxGeExtents3d({0, 0, 0}, {1, 1, 1});
  tree->attach(render);
}

} // namespace
