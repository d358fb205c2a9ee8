// Attaching, inserting and removing streams by id, their renders, roots and render
// streams, and the scene-graph list of the manager.

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>

#include "SceneGraphTestUtil.h"
#include "kit/HxError.h"
#include "roots/HxSrRndSgRoot.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgTask.h"
#include "traversal/HxSrRndSgTraverser.h"

namespace {

struct StreamsTest : ::testing::Test, SceneGraphFixture
{
  StreamsTest()
  {
    for (int i = 0; i < 6; ++i)
      s[i] = addStream(HxGeExtents3d({double(i), 0, 0}, {i + 1.0, 1, 1}));
  }
  // The drawing order as letters A.. for s[0]..
  std::string letters() const
  {
    std::string out;
    for (HxSrRndSgStream* st : order())
      for (int i = 0; i < 6; ++i)
        if (st == s[i])
          out += char('A' + i);
    return out;
  }
  uint64_t L(char c) const { return id(s[c - 'A']); }
  std::vector<uint64_t> ids(const std::string& text) const
  {
    std::vector<uint64_t> out;
    for (char c : text)
      out.push_back(c >= 'A' ? L(c) : uint64_t(c - '0'));
    return out;
  }
  HxSrRndSgStream* s[6];
};

TEST_F(StreamsTest, OperationsByIdProduceTheDrawingOrder)
{
  enum Op
  {
    kAppend,
    kInsertAfter,
    kInsertBefore,
    kRemoveAfter,
    kRemoveBefore,
    kRemoveIds,
    kClear
  };
  struct Case
  {
    const char* initial;
    Op op;
    char anchor; // stream letter, or 0 for none
    const char* arg;
    uint32_t count;
    const char* expected;
    std::vector<float> keys;
  };
  const Case cases[] = {
      {"", kAppend, 0, "ABC", 0, "ABC", {0, 1, 2}},
      {"ABC", kAppend, 0, "DE", 0, "ABCDE", {0, 1, 2, 3, 4}},
      {"ABC", kInsertAfter, 'B', "DE", 0, "ABDEC", {0, 1, 1 + 1 / 3.0f, 1 + 2 / 3.0f, 2}},
      {"ABC", kInsertAfter, 'F', "D", 0, "DABC", {-1, 0, 1, 2}}, // anchor not shown: front
      {"ABC", kInsertBefore, 'A', "DE", 0, "DEABC", {-2, -1, 0, 1, 2}},
      {"ABC", kInsertBefore, 'C', "D", 0, "ABDC", {0, 1, 1.5f, 2}},
      {"ABCD", kRemoveAfter, 'A', "", 2, "AD", {0, 3}},
      {"ABCD", kRemoveAfter, 'D', "", 1, "ABCD", {0, 1, 2, 3}}, // nothing follows the last one
      {"ABCD", kRemoveBefore, 'D', "", 3, "D", {3}},
      {"ABC", kRemoveBefore, 'A', "", 0, "ABC", {0, 1, 2}},
      {"ABCD", kRemoveIds, 0, "BD", 0, "AC", {0, 2}},
      {"", kAppend, 0, "A3B0C", 0, "ABC", {0, 1, 2}}, // words of 15 or less are no streams
      {"ABC", kRemoveIds, 0, "7B", 0, "AC", {0, 2}},
      {"ABC", kClear, 0, "", 0, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.initial) + " -> " + c.expected);
    graph->clearStreams();
    const auto initial = ids(c.initial);
    graph->appendStreams(initial.data(), uint32_t(initial.size()));
    const auto arg = ids(c.arg);
    const uint32_t n = uint32_t(arg.size());
    const uint64_t anchor = c.anchor ? L(c.anchor) : 0;
    switch (c.op) {
    case kAppend: graph->appendStreams(arg.data(), n); break;
    case kInsertAfter: graph->insertStreams(anchor, arg.data(), n); break;
    case kInsertBefore: graph->insertStreams(arg.data(), n, anchor); break;
    case kRemoveAfter: graph->removeStreams(anchor, c.count); break;
    case kRemoveBefore: graph->removeStreams(c.count, anchor); break;
    case kRemoveIds: graph->removeStreams(arg.data(), n); break;
    case kClear: graph->clearStreams(); break;
    }
    EXPECT_EQ(letters(), c.expected);
    EXPECT_EQ(keys(), c.keys);
    EXPECT_EQ(graph->drawingOrder().numRenders(), std::string(c.expected).size());
  }
}

TEST_F(StreamsTest, RendersGoToTheRootTheirExtentsAllow)
{
  HxSrRndSgStream* unbounded = addStream(HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxSrRndSgStream::kUnbounded);
  HxSrRndSgStream* invalid = addStream(HxGeExtents3d());
  const uint64_t all[] = {L('A'), id(unbounded), id(invalid)};
  graph->appendStreams(all, 3);
  auto rootOf = [&](HxSrRndSgStream* st) { return hxSrRndSgFindExpand(st, &manager)->renderIn(graph)->m_treeId; };
  EXPECT_EQ(rootOf(s[0]), HxSrRndSgSceneGraph::kMainRoot);
  EXPECT_EQ(rootOf(unbounded), HxSrRndSgSceneGraph::kCollectorRoot);
  EXPECT_EQ(rootOf(invalid), HxSrRndSgSceneGraph::kCollectorRoot);
  HxSrRndSgRootStats stats;
  graph->rootStats(stats);
  EXPECT_EQ(stats.renders, 3u);
}

TEST_F(StreamsTest, RenderStreamsAreCountedOnceAndHeldWhileRendering)
{
  auto& counters = manager.allocationCounters();
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  const uint64_t a[] = {L('A')};
  graph->appendStreams(a, 1);
  second->appendStreams(a, 1);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreams), 1u);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 2u);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kExpands), 6u);
  EXPECT_EQ(s[0]->refCount(), 3u); // the fixture and two renders

  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreamBytes), s[0]->size() + 48u);
  graph->removeStreams(a, 1);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreams), 1u);
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
  second->removeStreams(a, 1);
  // Entering rendering started the queued balancing; a running task holds the stream
  // in its snapshot until it finishes.
  manager.tasksQueue().waitQueueProcessing();
  // Parked for the player: still counted and held until rendering ends.
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreams), 1u);
  EXPECT_EQ(manager.numParkedStreams(), 1u);
  EXPECT_EQ(s[0]->refCount(), 2u);
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
  EXPECT_EQ(manager.numParkedStreams(), 1u);
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle);
  EXPECT_EQ(manager.numParkedStreams(), 0u);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreams), 0u);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreamBytes), 0u);

  // A stream shown again while it is parked is counted once.
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
  graph->appendStreams(a, 1);
  graph->removeStreams(a, 1);
  graph->appendStreams(a, 1);
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle, HxSrRndSgSceneGraphGlobal::kStartAndWait);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreams), 1u);
  graph->removeStreams(a, 1);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenderStreams), 0u);
  EXPECT_EQ(s[0]->refCount(), 1u);
}

namespace {
// The made streams the rendition knows, as the scene graph announces and withdraws them.
struct MadeStreamsRecord : HxSrRndSgRendererConnection
{
  void registerStream(HxSrRndSgStream* stream) override { known.insert(stream); }
  void unregisterStream(HxSrRndSgStream* stream) override { known.erase(stream); }
  std::set<const HxSrRndSgStream*> known;
};
} // namespace

// A union stream that goes, with its union or for a rewritten stream, while the player may
// still draw it is parked until rendering ends; then the rendition must let it go too, or it
// keeps the stream and all its arrays for good.
TEST_F(StreamsTest, AUnionStreamLetGoWhileRenderingLeavesTheRenditionWhenRenderingEnds)
{
  struct Case
  {
    const char* name;
    bool rendering;
    bool swapped; // the union's stream is rewritten rather than the union destroyed
  };
  const Case cases[] = {{"destroyed while idle", false, false},
                        {"destroyed while rendering", true, false},
                        {"rewritten while idle", false, true},
                        {"rewritten while rendering", true, true}};
  using M = HxSrRndSgSceneGraphGlobal;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadeStreamsRecord rendition;
    manager.setRendererConnection(&rendition);
    const uint64_t a[] = {L('A'), L('B')};
    graph->appendStreams(a, 2);
    HxSrRndSgStream* unionStream = addStream();
    HxSrRndSgRender* member = hxSrRndSgFindExpand(s[0], &manager)->renderIn(graph);
    ASSERT_NE(member, nullptr);
    HxSrRndSgUnion* u = graph->attachUnion(unionStream, HxSrRndSgSceneGraph::kMainRoot, hxSrRndSgTreeNodeOf(member));
    u->appendGrouppedRender(member);
    u->appendGrouppedRender(hxSrRndSgFindExpand(s[1], &manager)->renderIn(graph));
    EXPECT_EQ(rendition.known.count(unionStream), 1u);

    if (c.rendering)
      manager.updateManagingState(M::kRendering, M::kDelayProcessing);
    HxSrRndSgStream* rewritten = c.swapped ? addStream() : nullptr;
    if (c.swapped)
      manager.swapRenderStream(u, rewritten);
    else
      graph->destroyUnion(u);
    EXPECT_EQ(manager.numParkedStreams(), c.rendering ? 1u : 0u);
    manager.updateManagingState(M::kIdle, M::kDelayProcessing);

    EXPECT_EQ(manager.numParkedStreams(), 0u);
    EXPECT_EQ(rendition.known.count(unionStream), 0u) << "the rendition still holds the old union stream";
    EXPECT_EQ(hxSrRndSgFindExpand(unionStream, &manager), nullptr);
    EXPECT_EQ(unionStream->refCount(), 1u); // the fixture's alone
    if (c.swapped) {
      EXPECT_EQ(rendition.known.count(rewritten), 1u);
      graph->destroyUnion(u);
      EXPECT_EQ(rendition.known.count(rewritten), 0u);
    }
    graph->removeStreams(a, 2);
    EXPECT_TRUE(rendition.known.empty());
    manager.setRendererConnection(nullptr);
  }
}

// A rewritten union stream takes none of the sub-streams its stubs took out of the old one,
// and the old stream's records go when it does, at once or when rendering ends.
TEST_F(StreamsTest, ARewrittenUnionStreamLeavesTheRemovedSubStreamsWithTheOldStream)
{
  using M = HxSrRndSgSceneGraphGlobal;
  manager.globalSettings().m_flags |= HxSrRndSgSceneGraphGlobalSettings::kPurgeGrouped;
  for (const bool rendering : {false, true}) {
    SCOPED_TRACE(rendering ? "rendering" : "idle");
    const uint64_t a[] = {L('A'), L('B')};
    graph->appendStreams(a, 2);
    HxSrRndSgStream* unionStream = addStream();
    HxSrRndSgRender* first = hxSrRndSgFindExpand(s[0], &manager)->renderIn(graph);
    HxSrRndSgRender* second = hxSrRndSgFindExpand(s[1], &manager)->renderIn(graph);
    HxSrRndSgUnion* u = graph->attachUnion(unionStream, HxSrRndSgSceneGraph::kMainRoot, hxSrRndSgTreeNodeOf(first));
    u->appendGrouppedRender(first);
    u->appendGrouppedRender(second);
    HxSrRndSgRender* stub = manager.attachGrouppedRenderStub(second);
    ASSERT_TRUE(manager.isUnionSubStreamRemoved(unionStream, id(s[1])));

    if (rendering)
      manager.updateManagingState(M::kRendering, M::kDelayProcessing);
    HxSrRndSgStream* rewritten = addStream();
    manager.swapRenderStream(u, rewritten);
    EXPECT_FALSE(manager.isUnionSubStreamRemoved(rewritten, 0));
    EXPECT_FALSE(manager.isUnionSubStreamRemoved(rewritten, id(s[1])));
    EXPECT_EQ(manager.isUnionSubStreamRemoved(unionStream, 0), rendering) << "parked streams keep theirs";
    ASSERT_NE(hxSrRndSgFindExpand(rewritten, &manager), nullptr);
    EXPECT_EQ(hxSrRndSgFindExpand(rewritten, &manager)->m_firstRender, u) << "the union's expansion went over";
    // A parked old stream keeps an expansion of no renders that still marks its records.
    const HxSrRndSgExpand* kept = hxSrRndSgFindExpand(unionStream, &manager);
    ASSERT_EQ(kept != nullptr, rendering);
    if (kept) {
      EXPECT_EQ(kept->m_firstRender, nullptr);
      EXPECT_TRUE(kept->m_flags & HxSrRndSgExpand::kRemovedSubStreams);
    }
    manager.updateManagingState(M::kIdle, M::kDelayProcessing);
    EXPECT_FALSE(manager.isUnionSubStreamRemoved(unionStream, 0));
    EXPECT_FALSE(manager.isUnionSubStreamRemoved(unionStream, id(s[1])));
    EXPECT_EQ(hxSrRndSgFindExpand(unionStream, &manager), nullptr);

    manager.detachGrouppedRenderStub(stub);
    graph->destroyUnion(u);
    graph->removeStreams(a, 2);
  }
}

TEST_F(StreamsTest, ExpansionsAreSharedPerManagerAndCopyExtentsToTheNext)
{
  HxSrRndSgExpand* first = manager.attachStreamExpand(s[1]);
  EXPECT_EQ(manager.attachStreamExpand(s[1]), first);
  HxSrRndSgSceneGraphGlobal other;
  HxSrRndSgExpand* second = other.attachStreamExpand(s[1]);
  EXPECT_EQ(first->m_next, second);
  HxGeExtents3d e;
  EXPECT_TRUE(other.getExtents(s[1], e));
  EXPECT_EQ(e.minPoint().x, 1.0);
  other.detachStreamExpand(s[1]);
  EXPECT_EQ(first->m_next, nullptr);

  manager.setExtents(s[1], HxGeExtents3d()); // minimum above maximum: stored, not valid
  EXPECT_FALSE(manager.getExtents(s[1], e));
}

// An expansion whose metafile went while a render still held it lives until that render
// goes, and no longer: an expansion without the mark outlives its renders.
TEST_F(StreamsTest, AnExpansionPendingRemovalGoesWithItsLastRender)
{
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  const uint64_t a[] = {L('A')}, b[] = {L('B')};
  graph->appendStreams(a, 1);
  second->appendStreams(a, 1);
  graph->appendStreams(b, 1);
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(s[0], &manager);
  ASSERT_NE(expand, nullptr);
  expand->m_flags |= HxSrRndSgExpand::kRemovalPending;
  graph->removeStreams(a, 1);
  EXPECT_EQ(hxSrRndSgFindExpand(s[0], &manager), expand);
  second->removeStreams(a, 1);
  EXPECT_EQ(hxSrRndSgFindExpand(s[0], &manager), nullptr);
  EXPECT_EQ(s[0]->refCount(), 1u);

  graph->removeStreams(b, 1);
  EXPECT_NE(hxSrRndSgFindExpand(s[1], &manager), nullptr);
}

// The bits that say a stream's properties hold a state branch are not read as bookkeeping:
// the expansion keeps its branch, and its properties, across renders coming and going.
TEST_F(StreamsTest, AStateBranchPropertyNeitherDropsNorLosesTheExpansion)
{
  struct Case
  {
    uint32_t type;
    uint32_t bit;
  } cases[] = {{HxSrRndSgStreamProps::kPropHighlightBranch, HxSrRndSgExpand::kFirstBranch},
               {HxSrRndSgStreamProps::kPropVisibilityBranch, HxSrRndSgExpand::kSecondBranch}};
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const uint64_t a[] = {L('A')}, branch = 77;
    graph->appendStreams(a, 1);
    ASSERT_TRUE(manager.setStreamIdProperty(s[0], c.type, &branch));
    HxSrRndSgExpand* expand = hxSrRndSgFindExpand(s[0], &manager);
    HxSrRndSgPathsManager::refreshBranchBits(expand);
    ASSERT_TRUE(expand->m_flags & c.bit);
    second->appendStreams(a, 1);
    graph->removeStreams(a, 1);
    second->removeStreams(a, 1);
    ASSERT_EQ(hxSrRndSgFindExpand(s[0], &manager), expand);
    EXPECT_TRUE(expand->m_flags & c.bit);
    EXPECT_TRUE(expand->m_props.hasNative(c.type));
    manager.setStreamIdProperty(s[0], c.type, nullptr);
    HxSrRndSgPathsManager::refreshBranchBits(expand);
  }
}

TEST_F(StreamsTest, SceneGraphIdsCountTheGraphsThatExist)
{
  HxSrRndSgSceneGraph* g1 = manager.createSceneGraph();
  HxSrRndSgSceneGraph* g2 = manager.createSceneGraph();
  EXPECT_EQ(graph->id(), 0u);
  EXPECT_EQ(g1->id(), 1u);
  EXPECT_EQ(g2->id(), 2u);
  manager.releaseSceneGraph(graph);
  graph = manager.createSceneGraph();
  EXPECT_EQ(graph->id(), 2u);
  HxSrRndSgSceneGraphGlobal other;
  try {
    other.releaseSceneGraph(g1);
    FAIL() << "released through another manager";
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgForeignManager);
  }
  EXPECT_EQ(manager.allocationCounters().count(HxSrRndSgAllocationCounters::kSceneGraphs), 3u);
}

// Notes, for every render a walk of the drawing order visits, whether another thread
// could take the main tree's informational lock at that moment.
class LockProbe : public HxSrRndSgTraverser
{
public:
  explicit LockProbe(const HxSrVisMutexImpl* lock) : HxSrRndSgTraverser(nullptr, nullptr, 1, nullptr), m_lock(lock)
  {
    addRef();
  }
  HxSrRndSgTraverser* copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const override
  {
    return nullptr;
  }
  int entrance(HxSrRndSgRender* render) override
  {
    std::recursive_mutex& mutex = m_lock->create();
    const bool free = std::async(std::launch::async, [&mutex] {
                        if (!mutex.try_lock())
                          return false;
                        mutex.unlock();
                        return true;
                      }).get();
    visits.emplace_back(render->m_treeId, free);
    return 1;
  }
  std::vector<std::pair<uint8_t, bool>> visits;

private:
  const HxSrVisMutexImpl* m_lock;
};

TEST_F(StreamsTest, WalksOfTheDrawingOrderHoldTheTreeLockPastALeadingUnboundedRender)
{
  manager.mtContext().setFlags(HxSrVisMtContext::kLockingOn);
  manager.mtContext().setLockMask(1u << HxSrRndSgMtAwareTree::kInformationalLockId);
  // An unbounded stream (a background, say) first: it lives in the lock-free collector.
  HxSrRndSgStream* background = addStream(HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxSrRndSgStream::kUnbounded);
  const uint64_t first[] = {id(background)};
  graph->appendStreams(first, 1);
  const std::vector<uint64_t> rest = ids("AB");
  graph->appendStreams(rest.data(), uint32_t(rest.size()));
  const HxSrVisMutexImpl* treeLock =
      graph->root(HxSrRndSgSceneGraph::kMainRoot)->mtSyncObject(HxSrRndSgRoot::kInformational);
  ASSERT_NE(treeLock, nullptr);
  ASSERT_TRUE(treeLock->shouldLock());
  EXPECT_TRUE((HxSrRndSgRootTreePtr{nullptr, HxSrRndSgSceneGraph::kMainRoot, graph}.supportsMt()));
  EXPECT_FALSE((HxSrRndSgRootTreePtr{nullptr, HxSrRndSgSceneGraph::kCollectorRoot, graph}.supportsMt()))
      << "the collector has no locks";
  EXPECT_FALSE((HxSrRndSgRootTreePtr{nullptr, HxSrRndSgRootTreePtr::kNoTree, graph}.supportsMt()));

  LockProbe probe(treeLock);
  EXPECT_EQ(graph->traverseOrderingList(&probe, true, true), 1);
  using Visit = std::pair<uint8_t, bool>;
  const std::vector<Visit> expected = {{HxSrRndSgSceneGraph::kCollectorRoot, true},
                                       {HxSrRndSgSceneGraph::kMainRoot, false},
                                       {HxSrRndSgSceneGraph::kMainRoot, false}};
  EXPECT_EQ(probe.visits, expected);
  // Released once the walk is over.
  std::recursive_mutex& mutex = treeLock->create();
  EXPECT_TRUE(std::async(std::launch::async, [&mutex] {
                const bool got = mutex.try_lock();
                if (got)
                  mutex.unlock();
                return got;
              }).get());
}

TEST_F(StreamsTest, DetachingANullRenderIsRefused)
{
  try {
    graph->detachRender(static_cast<HxSrRndSgRender*>(nullptr), true);
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgNoSuchRender);
  }
}

} // namespace

namespace {

TEST_F(StreamsTest, StreamFlagsToggleOnceAndReachTheirUnions)
{
  const uint64_t a[] = {L('A')};
  graph->appendStreams(a, 1);
  HxSrRndSgRender* render = hxSrRndSgFindExpand(s[0], &manager)->renderIn(graph);
  HxSrRndSgUnion u;
  render->m_renderFlags |= HxSrRndSgRender::kGrouped;
  render->m_union = &u;
  struct Step
  {
    HxSrRndSgStreamFlag flag;
    bool state, changed;
    uint16_t flags;
    uint16_t visible, highlighted, faded;
  };
  const Step steps[] = {
      {kSgFlagVisibility, true, true, 0x1, 1, 0, 0},    {kSgFlagVisibility, true, false, 0x1, 1, 0, 0},
      {kSgFlagHighlighting, true, true, 0x3, 1, 1, 0},  {kSgFlagFading, true, true, 0x203, 1, 1, 1},
      {kSgFlagVisibility, false, true, 0x202, 0, 1, 1}, {HxSrRndSgStreamFlag(7), true, false, 0x202, 0, 1, 1}};
  for (const Step& st : steps) {
    EXPECT_EQ(manager.toggleStreamFlag(s[0], st.flag, st.state), st.changed);
    EXPECT_EQ(s[0]->streamFlags(), st.flags);
    EXPECT_EQ(u.m_counters[2], st.visible);
    EXPECT_EQ(u.m_counters[3], st.highlighted);
    EXPECT_EQ(u.m_counters[4], st.faded);
  }
  render->m_renderFlags &= uint16_t(~HxSrRndSgRender::kGrouped);
  render->m_union = nullptr;
  // A filter on the stream flags now tells the faded stream apart.
  auto faded = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generatePassThroughFilter());
  faded->m_streamFlagsValue = faded->m_streamFlagsMask = HxSrRndSgStream::kFaded;
  faded->m_filterFlags = HxSrRndSgTraverseFilter::kStreamTest | HxSrRndSgTraverseFilter::kStreamTestEqual |
                         HxSrRndSgTraverseFilter::kTestsReject | HxSrRndSgTraverseFilter::kDefaultAccept;
  EXPECT_EQ(faded->accept(render), 0);
  manager.toggleStreamFlag(s[0], kSgFlagFading, false);
  EXPECT_EQ(faded->accept(render), 1);
}

} // namespace

namespace {

TEST_F(StreamsTest, AFailingRecordDoesNotStopTheGraphsTeardown)
{
  // A plain collector as the unordered root, which keeps no tree nodes of its own.
  manager.releaseSceneGraph(graph);
  manager.globalSettings().m_rootTreeType1 = HxSrRndSgSceneGraphGlobalSettings::kCollector;
  graph = manager.createSceneGraph();
  const uint64_t ab[] = {L('A'), L('B')};
  graph->appendStreams(ab, 2);
  // Point A's render at the unordered root, which holds no index yet: detaching it
  // there fails with a missing-object error while the graph is torn down.
  hxSrRndSgFindExpand(s[0], &manager)->renderIn(graph)->m_treeId = HxSrRndSgSceneGraph::kUnorderedRoot;
  manager.releaseSceneGraph(graph);
  graph = manager.createSceneGraph();
  EXPECT_EQ(manager.allocationCounters().count(HxSrRndSgAllocationCounters::kSceneGraphs), 1u);
  EXPECT_EQ(hxSrRndSgFindExpand(s[1], &manager)->m_firstRender, nullptr); // B was released
  EXPECT_EQ(hxSrRndSgFindExpand(s[0], &manager)->m_firstRender, nullptr); // and A given back
  EXPECT_EQ(s[0]->refCount(), 1u);
  EXPECT_EQ(manager.allocationCounters().count(HxSrRndSgAllocationCounters::kRenders), 0u);
}

} // namespace
