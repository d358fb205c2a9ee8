// Block references exploded into paths of member streams: the members, their order and
// flags, re-attachment, detachment level by level, and nested blocks against a walk of
// the block tree.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetaRecType.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "manager/HxSrRndStateBranchClientInterface.h"
#include "paths/HxSrRndSgJoinListFilter.h"
#include "queries/HxSrRndSgQuery.h"
#include "queries/HxSrRndSgVolumes.h"
#include "streams/HxSrRndSgTransferStream.h"

namespace {

using Counters = HxSrRndSgAllocationCounters;

// The x offset of a transform pushed on a render stream: element (0, 3) of the sixteen
// row-major words that follow the push code.
double pushedDx(const uint64_t* matrixWords)
{
  // The word carries the bit pattern of a double, so it is copied and not converted as a number.
  double dx = 0;
  std::memcpy(&dx, &matrixWords[3], sizeof dx);
  return dx;
}

// Resolves only the ids it was told about, and keeps the streams the scene graph
// announced as its own.
struct KnownStreams : HxSrRndSgRendererConnection
{
  // An id is the stream's own address. Erasing it from known makes the id unresolvable while the
  // stream object still exists, which the test of unresolvable ids relies on.
  HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override
  {
    return known.count(id) ? reinterpret_cast<HxSrVisMetafileContainer*>(id) : nullptr;
  }
  // Registering a stream twice, or unregistering one that is not registered, fails the running
  // test.
  void registerStream(HxSrRndSgStream* s) override { EXPECT_TRUE(registered.insert(s).second); }
  void unregisterStream(HxSrRndSgStream* s) override { EXPECT_EQ(registered.erase(s), 1u); }
  // Branches by id with their children by owner id; a branch without children holds
  // for everything nested in it.
  struct BranchTree : HxSrRndStateBranchClientInterface
  {
    // The handle is the id itself in pointer form and is not dereferenced; id 0 becomes null.
    Branch stateBranchGetPtr(uint64_t id) const override { return id ? reinterpret_cast<Branch>(id) : nullptr; }
    uint64_t stateBranchId(Branch b) const override { return reinterpret_cast<uint64_t>(b); }
    // An id missing from the map counts as a branch without children.
    bool stateBranchIsEmpty(Branch b) const override
    {
      auto it = children.find(stateBranchId(b));
      return it == children.end() || it->second.empty();
    }
    // Null means that this owner has no child here. Callers tell a branch that holds for
    // everything from one that excludes the owner by stateBranchIsEmpty.
    Branch stateBranchGetChild(Branch b, uint64_t owner) const override
    {
      auto it = children.find(stateBranchId(b));
      if (it == children.end() || !it->second.count(owner))
        return nullptr;
      return stateBranchGetPtr(it->second.at(owner));
    }
    // Branch id to owner id to child id: {10: {501: 11}} makes 11 the part of branch 10 that
    // belongs to owner 501.
    std::map<uint64_t, std::map<uint64_t, uint64_t>> children;
  };
  HxSrRndStateBranchClientInterface* stateBranchClientInterface() override { return &branches; }

  std::set<uint64_t> known;
  std::set<HxSrRndSgStream*> registered;
  BranchTree branches;
};

// One call of a block reference: the nested stream, placed by a translation or not.
struct Call
{
  HxSrRndSgStream* nested;
  double dx = 0; // 0: no push around the call
};

struct PathsTest : ::testing::Test
{
  PathsTest()
  {
    // Connected before the graph is created and disconnected last in the destructor, so that
    // streams registered or unregistered in between reach the connection.
    manager.setRendererConnection(&connection);
    graph = manager.createSceneGraph();
  }
  ~PathsTest() override
  {
    // Graphs go first, because their renders refer to the expansions detached next.
    manager.destroySceneGraphs();
    for (auto& s : streams)
      manager.detachStreamExpand(s.get());
    manager.setRendererConnection(nullptr);
  }

  HxSrRndSgStream* newStream(uint16_t flags, const HxGeExtents3d& box)
  {
    streams.emplace_back(new HxSrRndSgStream());
    HxSrRndSgStream* s = streams.back().get();
    // This is the reference that the Release deleter gives back.
    s->addRef();
    s->setDisplayFlags(flags);
    connection.known.insert(id(s));
    manager.setExtents(s, box);
    return s;
  }
  // A stream drawing one line from (x, 0, 0) to (x + 1, 1, 0).
  HxSrRndSgStream* leaf(double x = 0)
  {
    HxSrRndSgStream* s = newStream(HxSrRndSgStream::kVisible, HxGeExtents3d({x, 0, 0}, {x + 1, 1, 0}));
    writeLine(*s, float(x));
    return s;
  }
  // A block reference calling the nested streams, with a line of its own when asked.
  HxSrRndSgStream* block(const std::vector<Call>& calls, bool ownLine, uint16_t flags = HxSrRndSgStream::kVisible)
  {
    // The box is a fixed one that is large enough for the members used here; it is not derived
    // from the calls.
    HxSrRndSgStream* s =
        newStream(flags | HxSrRndSgStream::kBlockReference, HxGeExtents3d({-100, -100, -100}, {100, 100, 100}));
    {
      StreamBuilder b(*s);
      for (const Call& c : calls) {
        // A zero offset writes no push and pop at all, so both the placed and the bare form of a
        // call get exercised.
        if (c.dx != 0)
          b.type(kMrPushMatrix).put(uint8_t(1)).put(HxGeMatrix3d::translation({c.dx, 0, 0}));
        b.type(kMrMetafile).put(id(c.nested));
        if (c.dx != 0)
          b.type(kMrPopMatrix);
      }
      // The own line starts at x = 7, which the random forest test uses to read the placement back
      // from the copied line.
      if (ownLine)
        line(b, 7.f);
    }
    return s;
  }
  static void line(StreamBuilder& b, float x)
  {
    b.type(kMrVLine).put(x).put(0.f).put(0.f).put(x + 1).put(1.f).put(0.f);
  }
  static void writeLine(HxSrRndSgStream& s, float x)
  {
    StreamBuilder b(s);
    line(b, x);
  }
  static uint64_t id(const HxSrRndSgStream* s) { return reinterpret_cast<uint64_t>(s); }
  void append(HxSrRndSgStream* s)
  {
    const uint64_t ids[] = {id(s)};
    graph->appendStreams(ids, 1);
  }
  HxSrRndSgExpand* expandOf(const HxSrRndSgStream* s) const { return hxSrRndSgFindExpand(s, &manager); }
  // A snapshot of the drawing order, for the fixture's graph when g is null. Because it is a copy,
  // a loop over it may detach the renders it visits.
  std::vector<HxSrRndSgRender*> renders(const HxSrRndSgSceneGraph* g = nullptr) const
  {
    std::vector<HxSrRndSgRender*> out;
    for (HxSrRndSgRender* r = (g ? g : graph)->drawingOrder().first(); r; r = r->m_orderNext)
      out.push_back(r);
    return out;
  }
  // What each render of the drawing order shows: the stream whose data it plays.
  std::vector<HxSrRndSgStream*> shown(const HxSrRndSgSceneGraph* g = nullptr) const
  {
    // Members usually play a transfer stream; renderSource() leads from it to the stream it was
    // made for, and returns the stream itself when there is none in between.
    std::vector<HxSrRndSgStream*> out;
    for (HxSrRndSgRender* r : renders(g))
      out.push_back(r->m_stream->renderSource());
    return out;
  }
  uint64_t count(unsigned value) const
  {
    return const_cast<HxSrRndSgSceneGraphGlobal&>(manager).allocationCounters().count(value);
  }

  // Streams are reference counted, so the owner gives up its reference here and does not delete
  // the stream outright.
  struct Release
  {
    void operator()(HxSrRndSgStream* s) const { s->release(); }
  };
  // Members are destroyed in reverse order: the streams are released first, then the manager goes,
  // and the connection it was given outlives both.
  KnownStreams connection;
  HxSrRndSgSceneGraphGlobal manager;
  HxSrRndSgSceneGraph* graph = nullptr;
  std::vector<std::unique_ptr<HxSrRndSgStream, Release>> streams;
};

TEST_F(PathsTest, BlockReferencesExplodeIntoTheirMembersOrAreKeptWhole)
{
  struct Case
  {
    const char* name;
    int nested;
    bool ownLine;
    bool exploded;
  };
  // Up to 128 nested calls are taken apart and 129 are not. A block without any nested call has
  // nothing to explode and is kept whole too.
  const Case cases[] = {
      {"two nested and own lines", 2, true, true}, {"two nested only", 2, false, true},
      {"at the limit", 128, false, true},          {"over the limit", 129, false, false},
      {"no nested metafile", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph->clearStreams();
    std::vector<Call> calls;
    std::vector<HxSrRndSgStream*> expected;
    for (int i = 0; i < c.nested; ++i) {
      calls.push_back({leaf(i)});
      expected.push_back(calls.back().nested);
    }
    HxSrRndSgStream* ref = block(calls, c.ownLine);
    append(ref);
    HxSrRndSgExpand* e = expandOf(ref);
    if (!c.exploded) {
      EXPECT_TRUE(e->m_flags & HxSrRndSgExpand::kKeptWhole);
      // A block kept whole is a single render that plays the block reference itself.
      EXPECT_EQ(shown(), std::vector<HxSrRndSgStream*>{ref});
      continue;
    }
    EXPECT_TRUE(e->m_flags & HxSrRndSgExpand::kIntermediate);
    EXPECT_FALSE(e->m_flags & HxSrRndSgExpand::kKeptWhole);
    const std::vector<HxSrRndSgRender*> members = renders();
    // Asserted, because back() below needs at least one member.
    ASSERT_EQ(members.size(), expected.size() + (c.ownLine ? 1 : 0));
    std::vector<HxSrRndSgStream*> nestedShown = shown();
    if (c.ownLine) {
      // The reference's own line comes last, as a copy without the nested calls.
      HxSrRndSgStream* own = nestedShown.back();
      nestedShown.pop_back();
      EXPECT_EQ(expandOf(own)->m_pathData->m_sourceStream, ref);
      // Of the block's records only the line is left, and the copy is an ordinary stream without
      // the block reference flag.
      EXPECT_EQ(describeRecords(*own, HxSrVisMetafileParser::kScheme1).size(), 1u);
      EXPECT_FALSE(own->streamFlags() & HxSrRndSgStream::kBlockReference);
    }
    EXPECT_EQ(nestedShown, expected);
    for (HxSrRndSgRender* r : members) {
      EXPECT_TRUE(r->expand()->m_flags & HxSrRndSgExpand::kExploded);
      // Every member has an expansion of its own whose path points up to that of the block.
      EXPECT_EQ(r->expand()->m_pathData->m_parent, e);
      EXPECT_TRUE(connection.registered.count(r->m_stream));
    }
    // A stream id from the block's members reports the block reference.
    EXPECT_EQ(graph->getManagedStream(0), id(ref));
  }
}

TEST_F(PathsTest, MembersInheritVisibilityAndHighlightingAlongTheirPath)
{
  struct Case
  {
    uint16_t block, nested, expected;
  };
  using S = HxSrRndSgStream;
  // Visibility needs both levels: switching off either the block or the nested stream hides the
  // member. Highlighting and fading need only one level that has them.
  const Case cases[] = {
      {S::kVisible, S::kVisible, S::kVisible | S::kPathMember},
      {0, S::kVisible, S::kPathMember},
      {S::kVisible, 0, S::kPathMember},
      {S::kVisible | S::kHighlighted, S::kVisible, S::kVisible | S::kHighlighted | S::kPathMember},
      {S::kVisible, S::kVisible | S::kFaded, S::kVisible | S::kFaded | S::kPathMember},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block * 1000 + c.nested);
    graph->clearStreams();
    HxSrRndSgStream* nested = leaf();
    nested->setDisplayFlags(c.nested);
    // The inner block in between is always visible and unmarked, so the outer block's flags have
    // to pass through two levels to reach the member.
    HxSrRndSgStream* inner = block({{nested}}, false);
    HxSrRndSgStream* outer = block({{inner, 3}}, false, c.block);
    append(outer);
    ASSERT_EQ(renders().size(), 1u);
    EXPECT_EQ(renders()[0]->m_stream->streamFlags(), c.expected);
    // Worked out again from the path, the flags agree with those stored in the member, apart from
    // kPathMember.
    EXPECT_EQ(manager.pathsManager().loadParentMetafileFlags(renders()[0]->m_stream, false),
              c.expected & ~S::kPathMember);
  }
}

TEST_F(PathsTest, FlagTogglesOfABlockReachTheMembersThatInheritThem)
{
  HxSrRndSgStream* a = leaf(0);
  HxSrRndSgStream* hidden = leaf(1);
  hidden->setDisplayFlags(0);
  // The first leaf sits in a nested block, so a toggle on ref has to travel down two levels.
  HxSrRndSgStream* ref = block({{block({{a}}, false), 2}, {hidden}}, false);
  append(ref);
  auto visible = [&] {
    std::vector<bool> out;
    for (HxSrRndSgRender* r : renders())
      out.push_back(r->m_stream->streamFlags() & HxSrRndSgStream::kVisible);
    return out;
  };
  ASSERT_EQ(visible(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(manager.toggleStreamFlag(ref, kSgFlagVisibility, false));
  EXPECT_EQ(visible(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(manager.toggleStreamFlag(ref, kSgFlagVisibility, true));
  // Switching the block back on does not reveal the second leaf, whose own flag is still off.
  EXPECT_EQ(visible(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(manager.toggleStreamFlag(ref, kSgFlagHighlighting, true));
  for (HxSrRndSgRender* r : renders())
    EXPECT_TRUE(r->m_stream->streamFlags() & HxSrRndSgStream::kHighlighted);
}

TEST_F(PathsTest, MembersKnowTheStateBranchesTheirBlockNames)
{
  HxSrRndSgStream* ref = block({{leaf(0)}, {block({{leaf(1)}}, false), 4}}, false);
  append(ref);
  auto bits = [&] {
    std::vector<uint32_t> out;
    // The mask covers the two bits 0x400 and 0x800; a visibility branch on the block sets the
    // second of them in its members.
    for (HxSrRndSgRender* r : renders())
      out.push_back(r->expand()->m_flags & 0xc00);
    return out;
  };
  ASSERT_EQ(bits(), (std::vector<uint32_t>{0, 0}));
  const uint64_t branch = 77;
  EXPECT_TRUE(manager.setStreamIdProperty(ref, HxSrRndSgStreamProps::kPropVisibilityBranch, &branch));
  EXPECT_EQ(bits(), (std::vector<uint32_t>{0x800, 0x800}));
  // A null pointer removes the property, and the members lose the bit again.
  EXPECT_TRUE(manager.setStreamIdProperty(ref, HxSrRndSgStreamProps::kPropVisibilityBranch, nullptr));
  EXPECT_EQ(bits(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(PathsTest, BranchesOfNestedBlocksRunTheActionsOfTheirBlockReference)
{
  HxSrRndSgStream* first = block({{leaf(0)}}, false);
  HxSrRndSgStream* second = block({{leaf(1)}}, false);
  const uint64_t owners[] = {501, 502};
  manager.setStreamIdProperty(first, HxSrRndSgStreamProps::kPropOwner, &owners[0]);
  manager.setStreamIdProperty(second, HxSrRndSgStreamProps::kPropOwner, &owners[1]);
  // Owner 501 narrows branch 10 to 11 and owner 502 narrows it to 12, so each nested block answers
  // to a child of its own.
  connection.branches.children[10] = {{501, 11}, {502, 12}};
  HxSrRndSgStream* ref = block({{first}, {second, 3}}, false);
  append(ref);

  const uint64_t branch = 10;
  // The branch is set after the block was exploded, so the members already in the graph have to be
  // brought up to date.
  manager.setStreamIdProperty(ref, HxSrRndSgStreamProps::kPropHighlightBranch, &branch);
  HxSrRndSgStateBranchReactors& reactors = manager.stateBranchController().reactors();
  for (uint64_t id : {10, 11, 12})
    EXPECT_TRUE(manager.stateBranchController().doesStateBranchManaged(id)) << id;
  ASSERT_NE(reactors.branch(10), nullptr);
  EXPECT_EQ(reactors.branch(10)->size(), 1u); // the block reference's own action
  for (uint64_t id : {11, 12}) {
    ASSERT_NE(reactors.branch(id), nullptr);
    // The action on a child branch does not name a stream. It carries the id of the outer branch,
    // 10, whose own action carries the address of the block reference's expansion, so an update of
    // 11 gets to the block through 10.
    EXPECT_EQ(reactors.branch(id)->begin()->first.kind, 1);
    EXPECT_EQ(reactors.branch(id)->begin()->first.data, 10u);
  }
  EXPECT_NE(reactors.branch(10)->begin()->first.data, 0u);
  EXPECT_EQ(reinterpret_cast<HxSrRndSgExpand*>(reactors.branch(10)->begin()->first.data), expandOf(ref));
  manager.stateBranchExternallyUpdated(11); // reaches the block reference again
  EXPECT_TRUE(manager.stateBranchController().doesStateBranchManaged(10));
}

TEST_F(PathsTest, VisualRendersAndInsertionsAroundAnExplodedBlock)
{
  HxSrRndSgStream* a = leaf(0);
  HxSrRndSgStream* b = leaf(1);
  HxSrRndSgStream* ref = block({{a}, {b, 5}}, true);
  append(ref);
  const std::vector<HxSrRndSgRender*> members = renders();
  // Two nested streams and the block's own line.
  ASSERT_EQ(members.size(), 3u);
  HxSrRndSgPathsManager& paths = manager.pathsManager();
  EXPECT_EQ(paths.firstVisualRender(expandOf(ref), graph), members.front());
  EXPECT_EQ(paths.lastVisualRender(expandOf(ref), graph), members.back());

  HxSrRndSgStream* before = leaf(10);
  HxSrRndSgStream* after = leaf(11);
  const uint64_t beforeIds[] = {id(before)}, afterIds[] = {id(after)};
  // With the target last the streams go in front of it; with the target first they go behind it.
  // Around a block this means before its first member and after its last one.
  graph->insertStreams(beforeIds, 1, id(ref));
  graph->insertStreams(id(ref), afterIds, 1);
  const std::vector<HxSrRndSgStream*> order = shown();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order.front(), before);
  EXPECT_EQ(order.back(), after);

  // The block's members count as one managed stream, which is the block.
  EXPECT_EQ(graph->drawingOrder().numManagedRenders(), 3u);
  // Five renders are in the order, but the three members in the middle share one index.
  EXPECT_EQ(graph->getManagedStream(0), id(before));
  EXPECT_EQ(graph->getManagedStream(1), id(ref));
  EXPECT_EQ(graph->getManagedStream(2), id(after));

  // Removing what follows the first stream takes the whole block reference.
  graph->removeStreams(id(before), 1);
  EXPECT_EQ(shown(), (std::vector<HxSrRndSgStream*>{before, after}));
  EXPECT_EQ(graph->drawingOrder().numManagedRenders(), 2u);
  // With its last member gone the block stops being intermediate, and the member streams made for
  // it are given back.
  EXPECT_FALSE(expandOf(ref)->m_flags & HxSrRndSgExpand::kIntermediate);
  EXPECT_EQ(count(Counters::kTransferStreams), 0u);
}

TEST_F(PathsTest, ReattachingAKnownBlockReusesItsMembersInTheirFirstOrder)
{
  HxSrRndSgStream* a = leaf(0);
  HxSrRndSgStream* b = leaf(1);
  HxSrRndSgStream* c = leaf(2);
  HxSrRndSgStream* ref = block({{a}, {b, 2}, {c, 4}}, false);
  append(ref);
  const std::vector<HxSrRndSgStream*> first = shown();
  ASSERT_EQ(first, (std::vector<HxSrRndSgStream*>{a, b, c}));
  // Emptied, the stream could not be taken apart again: a second graph shows the known
  // members, in the same order and through the same member streams.
  ref->freeBuffer();
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  const uint64_t ids[] = {id(ref)};
  second->appendStreams(ids, 1);
  EXPECT_EQ(shown(second), first);
  // The same member streams serve both graphs: six renders, but three transfer streams.
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(renders(second)[i]->m_stream, renders()[i]->m_stream);
  EXPECT_EQ(count(Counters::kTransferStreams), 3u);
}

TEST_F(PathsTest, ABlockShownByTwoGraphsStaysWholeInTheOtherWhenOneLetsGo)
{
  // The nested block gives two leaves and its own line, and the outer one adds a leaf and its own
  // line: five members.
  HxSrRndSgStream* ref = block({{block({{leaf(0)}, {leaf(1)}}, true), 5}, {leaf(2)}}, true);
  append(ref);
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  const uint64_t ids[] = {id(ref)};
  second->appendStreams(ids, 1);
  const std::vector<HxSrRndSgStream*> members = shown(second);
  ASSERT_EQ(members.size(), 5u);

  graph->removeStreams(ids, 1);
  EXPECT_TRUE(renders().empty());
  EXPECT_EQ(shown(second), members);
  // Letting go in one graph must not cut the path that the other graph's members follow up to the
  // block.
  for (HxSrRndSgRender* r : renders(second))
    EXPECT_EQ(HxSrRndSgPathsManager::unwindToParentStream(r->expand()), ref);

  second->removeStreams(ids, 1);
  EXPECT_TRUE(renders(second).empty());
  // Only the removal from the last graph gives the shared member streams back.
  EXPECT_EQ(count(Counters::kTransferStreams), 0u);
  EXPECT_EQ(count(Counters::kRenderStreams), 0u);
}

TEST_F(PathsTest, DetachingMembersAndTheBlockInEitherOrder)
{
  HxSrRndSgStream* a = leaf(0);
  HxSrRndSgStream* b = leaf(1);

  // Members detached while the client still holds the block: the block stays, no longer
  // intermediate.
  HxSrRndSgStream* held = block({{a}, {b}}, false);
  append(held);
  // renders() returns a copy, so detaching a render does not disturb the loop.
  for (HxSrRndSgRender* r : renders())
    graph->detachRender(r, true);
  ASSERT_NE(expandOf(held), nullptr);
  EXPECT_FALSE(expandOf(held)->m_flags & HxSrRndSgExpand::kIntermediate);
  EXPECT_EQ(count(Counters::kTransferStreams), 0u);

  // The client lets go of the block first: it waits as its own parent and goes with the
  // render of its last member.
  HxSrRndSgStream* dropped = block({{a}, {b}}, true);
  append(dropped);
  ASSERT_EQ(renders().size(), 3u);
  // The extra reference keeps the stream alive for the checks after its expansion is gone.
  dropped->addRef();
  const uint32_t refs = dropped->refCount();
  manager.detachStreamExpand(dropped);
  HxSrRndSgExpand* waiting = expandOf(dropped);
  ASSERT_NE(waiting, nullptr);
  // A block that is its own parent is one the client has dropped while members still need it. Code
  // that climbs the parents has to stop at such a level.
  EXPECT_EQ(waiting->m_pathData->m_parent, waiting);
  // While it waits, the block holds one reference to its stream, which is returned with the last
  // member.
  EXPECT_EQ(dropped->refCount(), refs + 1);
  // The first render is fetched anew each time, because the one detached before is no longer in
  // the order. Two of the three members go here and the block has to survive both.
  graph->detachRender(renders()[0], true);
  graph->detachRender(renders()[0], true);
  EXPECT_NE(expandOf(dropped), nullptr);
  graph->detachRender(renders()[0], true);
  EXPECT_EQ(expandOf(dropped), nullptr);
  EXPECT_EQ(dropped->refCount(), refs);
  dropped->release();
  EXPECT_TRUE(connection.registered.empty());
  EXPECT_EQ(count(Counters::kRenderStreams), 0u);
}

TEST_F(PathsTest, UnresolvableNestedIdsAreLeftOut)
{
  HxSrRndSgStream* a = leaf(0);
  HxSrRndSgStream* gone = leaf(1);
  HxSrRndSgStream* b = leaf(2);
  // The nested call still carries this id, but the connection now answers it with null.
  connection.known.erase(id(gone));
  append(block({{a}, {gone, 3}, {b}}, false));
  EXPECT_EQ(shown(), (std::vector<HxSrRndSgStream*>{a, b}));
  for (HxSrRndSgRender* r : renders())
    ASSERT_NE(r->m_stream->renderSource(), nullptr);

  // With nothing left to take apart the block is drawn as it is.
  graph->clearStreams();
  HxSrRndSgStream* onlyGone = block({{gone}}, false);
  append(onlyGone);
  // The block would have no members at all, so it falls back to being one render of its own.
  EXPECT_EQ(shown(), std::vector<HxSrRndSgStream*>{onlyGone});
  EXPECT_TRUE(expandOf(onlyGone)->m_flags & HxSrRndSgExpand::kKeptWhole);
  EXPECT_EQ(count(Counters::kTransferStreams), 0u);
}

TEST_F(PathsTest, ABlockThatCallsItselfStopsAtTheRepeatedLevel)
{
  HxSrRndSgStream* a = leaf(0);
  HxSrRndSgStream* loop = block({{a}}, false);
  // Rewritten to call itself after the leaf, directly and through a second block.
  HxSrRndSgStream* via = block({{loop, 5}}, false);
  // The block had to exist before the second one could call it. Its first records are dropped
  // here, so that the new ones replace them.
  loop->freeBuffer();
  {
    StreamBuilder b(*loop);
    b.type(kMrMetafile).put(id(a));
    b.type(kMrMetafile).put(id(loop));
    b.type(kMrMetafile).put(id(via));
  }
  append(loop);
  const std::vector<HxSrRndSgRender*> members = renders();
  // The leaf, the repeated block drawn whole, and below the second block the same again.
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->m_stream->renderSource(), a);
  EXPECT_EQ(members[1]->m_stream->renderSource(), loop);
  // A block already on the path above is not taken apart again, which is what ends the recursion.
  // The second block is new to the path and is entered, and the call it makes is the repeat.
  EXPECT_TRUE(members[1]->expand()->m_flags & HxSrRndSgExpand::kKeptWhole);
  EXPECT_EQ(members[2]->m_stream->renderSource(), loop);
  graph->clearStreams();
  EXPECT_EQ(count(Counters::kTransferStreams), 0u);
}

TEST_F(PathsTest, SolvedMembersCarryTheTransformOfTheirPlacement)
{
  HxSrRndSgStream* a = leaf(0);
  append(block({{a, 40}}, false));
  // The leaf spans x from 0 to 1 and is placed at 40, so this box holds it with room to spare; at
  // its unplaced position the leaf would be missed.
  auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({39, -1, -1}, {42, 2, 2}));
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
  query->addRef();
  graph->solveSceneGraph(query.get(), 0, nullptr);
  uint32_t n = 0;
  const uint64_t* w = graph->getRenderStream(&n);
  ASSERT_NE(w, nullptr);
  std::vector<uint64_t> ids;
  double dx = 0;
  // Words above kLargestCode are stream addresses, the rest are codes. A push is followed by
  // sixteen matrix words that have to be skipped, because the bit pattern of a double such as 1.0
  // is large enough to be taken for an address.
  for (uint32_t i = 0; i < n; ++i)
    if (w[i] > HxSrRndSgSceneGraph::kLargestCode) {
      ids.push_back(w[i]);
    } else if (w[i] == HxSrRndSgRenderStreamTraverser::kPushXform) {
      dx = pushedDx(&w[i + 1]);
      i += 16;
    }
  ASSERT_EQ(ids.size(), 1u);
  // The word names the member's transfer stream, not the leaf.
  EXPECT_EQ(reinterpret_cast<HxSrRndSgStream*>(ids[0])->renderSource(), a);
  EXPECT_EQ(dx, 40);
}

// Transforms that the device gives the block and the nested stream, own or through a
// group, place the member in the trees and for queries: outer levels on the left.
TEST_F(PathsTest, MembersArePlacedByTheTransformsOfEveryLevel)
{
  using P = HxSrRndSgStreamProps;
  struct Case
  {
    const char* name;
    double blockOwn, blockGroup, nestedOwn; // translations along x, 0 for none
    double x;                               // where the member's box starts
  };
  // Translations of all levels add up: 40 of the block, 60 of its group and 100 of the nested
  // stream place the member at 200.
  const Case cases[] = {
      {"none", 0, 0, 0, 0},
      {"the block's own", 40, 0, 0, 40},
      {"the block's group", 0, 60, 0, 60},
      {"the block's own and the nested stream's own", 40, 0, 100, 140},
      {"every level, own and group", 40, 60, 100, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph->clearStreams();
    HxSrRndSgStream* nested = leaf(0);
    HxSrRndSgStream* ref = block({{nested}}, false);
    auto translate = [](double dx) { return HxGeMatrix3d::translation({dx, 0, 0}); };
    // For a zero offset the property stays unset, which is a different case from an identity
    // matrix.
    if (c.blockOwn != 0) {
      const HxGeMatrix3d m = translate(c.blockOwn);
      ASSERT_TRUE(manager.setStreamMatrixProperty(ref, P::kPropTransform, &m));
    }
    if (c.nestedOwn != 0) {
      const HxGeMatrix3d m = translate(c.nestedOwn);
      ASSERT_TRUE(manager.setStreamMatrixProperty(nested, P::kPropTransform, &m));
    }
    HxSrRndSgStreamPropsGroup* group = manager.attachStreamsGroup();
    if (c.blockGroup != 0) {
      ASSERT_TRUE(manager.setStreamsGroupMatrixProperty(group, P::kPropTransform, translate(c.blockGroup)));
      manager.attachStreamsGroupStreams(group, &ref, 1);
    }
    // The transforms are in place before the block is exploded, so the members are placed by them
    // from the start.
    append(ref);
    ASSERT_EQ(shown(), std::vector<HxSrRndSgStream*>{nested});
    const HxGeExtents3d placed = renders()[0]->expand()->sceneExtents();
    // Exact comparison works because these whole numbers and their sums are represented exactly in
    // a double.
    EXPECT_EQ(placed.minPoint().x, c.x);
    EXPECT_EQ(placed.maxPoint().x, c.x + 1);

    // The box lies strictly inside the member's own, for example from 140.25 to 140.75 when it
    // starts at 140, so a member placed at another case's position would be missed.
    auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({c.x + 0.25, 0.25, -1}, {c.x + 0.75, 0.75, 1}));
    auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
    query->addRef();
    graph->solveSceneGraph(query.get(), 0, nullptr);
    // Found where it is placed, and drawn there: the translations in force add up.
    uint32_t n = 0;
    const uint64_t* w = graph->getRenderStream(&n);
    // The translations in force at this point of the stream, as a stack. A stream is drawn at
    // their sum, so it does not matter whether the levels arrive as one push or as several nested
    // ones.
    std::vector<double> pushed;
    std::vector<double> drawnAt;
    for (uint32_t i = 0; i < n; ++i) {
      if (w[i] > HxSrRndSgSceneGraph::kLargestCode) {
        double dx = 0;
        for (double d : pushed)
          dx += d;
        drawnAt.push_back(dx);
      } else if (w[i] == HxSrRndSgRenderStreamTraverser::kPushXform) {
        pushed.push_back(pushedDx(&w[i + 1]));
        i += 16;
      } else if (w[i] == HxSrRndSgRenderStreamTraverser::kPopXform && !pushed.empty()) {
        pushed.pop_back();
      }
    }
    EXPECT_EQ(drawnAt, std::vector<double>{c.x});
    // The graph lets go of the block before its group is detached.
    graph->clearStreams();
    manager.detachStreamsGroup(group);
  }
}

// Members that balancing joins into a union are drawn where they were drawn apart.
TEST_F(PathsTest, AUnionOfPlacedMembersIsDrawnWhereTheyAre)
{
  HxSrRndSgStream* a = leaf(0);
  // Overlaps the first leaf, which spans x from 0 to 1.
  HxSrRndSgStream* b = leaf(0.5);
  HxSrRndSgStream* ref = block({{a}, {b}}, false);
  const HxGeMatrix3d m = HxGeMatrix3d::translation({40, 0, 0});
  ASSERT_TRUE(manager.setStreamMatrixProperty(ref, HxSrRndSgStreamProps::kPropTransform, &m));
  append(ref);
  // Balancing runs as queued tasks, so the union exists only after the wait.
  manager.tasksQueue().beginQueueProcessing();
  manager.tasksQueue().waitQueueProcessing();
  const std::vector<HxSrRndSgRender*> members = renders();
  ASSERT_EQ(members.size(), 2u);
  // Asserted, because m_union is used next and is meaningful only for a grouped render.
  ASSERT_TRUE(members[0]->m_renderFlags & HxSrRndSgRender::kGrouped) << "the scene was balanced";
  HxSrRndSgUnion* u = members[0]->m_union;
  EXPECT_EQ(u->expand()->sceneExtents().minPoint().x, 40.0);

  auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({40.25, 0.25, -1}, {40.75, 0.75, 1}));
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
  query->addRef();
  graph->solveSceneGraph(query.get(), 0, nullptr);
  uint32_t n = 0;
  const uint64_t* w = graph->getRenderStream(&n);
  std::vector<uint64_t> drawn;
  double dx = 0;
  // Pushes are added up and pops ignored, so the total of 40 also shows that the placement is
  // pushed once and not a second time for the joined geometry.
  for (uint32_t i = 0; i < n; ++i)
    if (w[i] > HxSrRndSgSceneGraph::kLargestCode) {
      drawn.push_back(w[i]);
    } else if (w[i] == HxSrRndSgRenderStreamTraverser::kPushXform) {
      dx += pushedDx(&w[i + 1]);
      i += 16;
    }
  // A single id stands for both members: the union's stream is played in their place.
  EXPECT_EQ(drawn, std::vector<uint64_t>{id(u->m_stream)});
  EXPECT_EQ(dx, 40);
}

// A random forest of blocks over shared leaves, exploded from its roots, against a walk
// of the same tree.
TEST_F(PathsTest, NestedBlocksReachEveryLeafWithItsAccumulatedPlacement)
{
  struct Node
  {
    HxSrRndSgStream* stream;
    std::vector<std::pair<const Node*, double>> calls;
    bool ownLine = false;
  };
  // The fixed seed gives the same forest on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::vector<std::unique_ptr<Node>> nodes;
  std::vector<const Node*> level;
  for (int i = 0; i < 6; ++i) {
    nodes.emplace_back(new Node{leaf(i), {}});
    level.push_back(nodes.back().get());
  }
  // Everything that may be called so far. Blocks of a depth join it only after the whole depth is
  // built, so a child is always older than its caller and no block can reach itself.
  std::vector<const Node*> lower = level;
  for (int depth = 0; depth < 3; ++depth) {
    std::vector<const Node*> next;
    for (int i = 0; i < 4; ++i) {
      auto node = std::make_unique<Node>();
      std::vector<Call> calls;
      const int n = 1 + int(random() % 3);
      for (int k = 0; k < n; ++k) {
        const Node* child = lower[random() % lower.size()];
        const double dx = double(random() % 3) * 10; // 0: no push
        // The expected tree and the real block are built from the same draw, child and offset
        // alike.
        node->calls.emplace_back(child, dx);
        calls.push_back({child->stream, dx});
      }
      node->ownLine = random() % 2;
      node->stream = block(calls, node->ownLine);
      next.push_back(node.get());
      nodes.push_back(std::move(node));
    }
    lower.insert(lower.end(), next.begin(), next.end());
    // After the last depth this holds its four blocks, which are the roots exploded below.
    level = next;
  }

  // The walk: every leaf in call order, then the block's own line, each with the sum of
  // the translations above it.
  struct Expected
  {
    const HxSrRndSgStream* shows; // the leaf, or the block whose own line it is
    double dx;
  };
  // A std::function, because the lambda has to call itself.
  std::function<void(const Node*, double, std::vector<Expected>&)> walk = [&](const Node* n, double dx,
                                                                              std::vector<Expected>& out) {
    for (const auto& call : n->calls) {
      // Blocks make at least one call, so a node without calls is a leaf. A leaf called at 10 in a
      // block that is itself called at 20 is expected at 30.
      if (call.first->calls.empty())
        out.push_back({call.first->stream, dx + call.second});
      else
        walk(call.first, dx + call.second, out);
    }
    if (n->ownLine)
      out.push_back({n->stream, dx});
  };

  for (const Node* top : level) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(top));
    std::vector<Expected> expected;
    walk(top, 0, expected);
    append(top->stream);
    const std::vector<HxSrRndSgRender*> members = renders();
    // Asserted, because the loop uses one index for both lists.
    ASSERT_EQ(members.size(), expected.size());
    EXPECT_EQ(graph->drawingOrder().numManagedRenders(), 1u);
    for (size_t i = 0; i < members.size(); ++i) {
      HxSrRndSgStream* stream = members[i]->m_stream;
      const HxSrRndSgExpand* e = expandOf(stream);
      // A nested leaf is played through a transfer stream that keeps the placement as a matrix. An
      // own line is a real copy with the placement already worked into its coordinates.
      if (stream->renderSource() != stream) {
        EXPECT_EQ(stream->renderSource(), expected[i].shows) << i;
        const HxGeMatrix3d* m = static_cast<HxSrRndSgTransferStream*>(stream)->transform();
        // No transform stands for no translation.
        EXPECT_EQ(m ? (*m)(0, 3) : 0.0, expected[i].dx) << i;
      } else {
        // An own line, copied and placed: the block it came from is the source of its
        // path level (through the transfer stream that placed a nested block).
        const HxSrRndSgStream* source = e->m_pathData->m_sourceStream;
        EXPECT_EQ(const_cast<HxSrRndSgStream*>(source)->renderSource(), expected[i].shows) << i;
        float x;
        // The x follows the one-byte record type, so it is not aligned for a float and has to be
        // copied out.
        std::memcpy(&x, stream->memoryPtr(1), sizeof x);
        // For a block placed at 20, the copied line starts at 27.
        EXPECT_EQ(double(x), 7 + expected[i].dx) << i;
      }
      EXPECT_EQ(HxSrRndSgPathsManager::unwindToParentStream(e), top->stream);
    }
    // The whole tree goes with its root, and with it every transfer stream.
    const uint64_t ids[] = {id(top->stream)};
    graph->removeStreams(ids, 1);
    EXPECT_TRUE(renders().empty());
    EXPECT_EQ(count(Counters::kTransferStreams), 0u);
    EXPECT_EQ(count(Counters::kRenderStreams), 0u);
    EXPECT_TRUE(connection.registered.empty());
  }
  // Expansions of the leaves and blocks remain after the graph has let go of them, so they are
  // detached before the counters are read. The fixture's destructor detaches them again, which has
  // to be harmless.
  for (auto& s : streams)
    manager.detachStreamExpand(s.get());
  EXPECT_EQ(count(Counters::kPathData), 0u);
  EXPECT_EQ(count(Counters::kExpands), 0u);
}

TEST_F(PathsTest, PathDataDetachedTwiceGoesBackOnce)
{
  HxSrRndSgStream* s = leaf();
  ASSERT_NE(manager.attachStreamPathData(s), nullptr);
  EXPECT_EQ(manager.attachStreamPathData(s), expandOf(s)->m_pathData); // one record per expansion
  EXPECT_EQ(count(Counters::kPathData), 1u);
  manager.detachStreamPathData(expandOf(s));
  // The first call cleared the pointer in the expansion, so this one finds nothing to give back
  // and the counter stays at 0.
  manager.detachStreamPathData(expandOf(s));
  EXPECT_EQ(expandOf(s)->m_pathData, nullptr);
  EXPECT_EQ(count(Counters::kPathData), 0u);
}

TEST(TransferStream, PlaysItsSourceAndForgetsItWhenReused)
{
  HxSrRndSgSceneGraphGlobal manager;
  HxSrRndSgStream* source = new HxSrRndSgStream();
  source->addRef();
  {
    StreamBuilder b(*source);
    b.type(kMrVLine).put(1.f).put(2.f).put(3.f).put(4.f).put(5.f).put(6.f);
  }
  HxSrVisArrayWrapper points;
  const double xyz[] = {1, 2, 3};
  points.setArray_flt(HxSrVisArrayWrapper::kVertexes, xyz, 3);
  source->appendArray(std::move(points));

  const HxGeMatrix3d shift = HxGeMatrix3d::translation({5, 0, 0});
  HxSrRndSgTransferStream* t = manager.attachTransferStream(source, &shift);
  t->addRef();
  // The transfer stream keeps its source alive with a reference of its own.
  EXPECT_EQ(source->refCount(), 2u);
  EXPECT_EQ(t->size(), source->size());
  // Records and arrays are read through to the source, and the shift is kept beside them: the
  // coordinates are still the source's.
  EXPECT_EQ(describeRecords(*t), describeRecords(*source));
  ASSERT_EQ(t->numArrays(), 1u);
  EXPECT_EQ(t->array(0).dataAs<float>()[2], 3.f);
  ASSERT_NE(t->transform(), nullptr);
  EXPECT_EQ((*t->transform())(0, 3), 5);
  EXPECT_EQ(manager.allocationCounters().count(HxSrRndSgAllocationCounters::kTransferStreams), 1u);

  // The last reference sends it back to the pool, which lets go of the source.
  t->release();
  EXPECT_EQ(manager.allocationCounters().count(HxSrRndSgAllocationCounters::kTransferStreams), 0u);
  EXPECT_EQ(source->refCount(), 1u);
  // A stream taken from the pool must show nothing of its former source, neither records, arrays
  // nor transform.
  HxSrRndSgTransferStream* reused = manager.attachTransferStream(nullptr, nullptr);
  EXPECT_EQ(reused->size(), 0u);
  EXPECT_EQ(reused->numArrays(), 0u);
  EXPECT_EQ(reused->transform(), nullptr);
  EXPECT_EQ(reused->renderSource(), nullptr);
  // Nobody added a reference to this one, so it is handed back directly and not released.
  manager.detachTransferStream(reused);
  source->release();
}

TEST(TransferStream, JoinedIntoAUnionItsGeometryIsPlaced)
{
  HxSrRndSgSceneGraphGlobal manager;
  // A float triangle with the x values x, x + 1 and x, and a draw call over its three vertices.
  auto triangle = [](float x) {
    auto* s = new HxSrRndSgStream();
    s->addRef();
    const float v[] = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
    s->appendArray();
    s->array(0).setArray(HxSrVisArrayWrapper::kVertexes, v, 9, HxSrVisArrayWrapper::kDs32);
    StreamBuilder b(*s);
    b.type(kMrEnableArray).put(uint8_t(0)).put(uint32_t(0));
    b.type(kMrDrawArrays).put(uint8_t(4)).put(int32_t(0)).put(int32_t(3));
    return s;
  };
  HxSrRndSgStream* a = triangle(0);
  HxSrRndSgStream* b = triangle(100);
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  HxSrRndSgTransferStream* placed = manager.attachTransferStream(a, &shift);
  placed->addRef();
  // The same source once more without a shift, so that a transform leaking from one joined stream
  // to the next would show.
  HxSrRndSgTransferStream* unplaced = manager.attachTransferStream(a, nullptr);
  unplaced->addRef();

  HxSrVisMetafileSelector selector(manager.metafileWritersPool(), manager.metafileDataPackOptions());
  HxSrVisMetafileContainer joined;
  {
    // The inner scope ends the filter before the selector's filters are checked.
    HxSrRndSgJoinListFilter filter(selector);
    const HxBaseMetafileContainer* sources[] = {placed, b, unplaced};
    selector.join(sources, 3, &joined, &filter);
  }
  EXPECT_EQ(selector.filters().pop(), nullptr); // the filter took its transform with it
  // A multiset, because each triangle has two vertices with the same x.
  std::multiset<float> xs;
  for (const HxSrVisArrayWrapper& arr : joined.arrays())
    if (arr.type() == HxSrVisArrayWrapper::kVertexes && arr.dataSize() == HxSrVisArrayWrapper::kDs32)
      for (uint32_t i = 0; i < arr.count(); i += 3)
        xs.insert(arr.dataAs<float>()[i]);
  // The shifted triangle gives 10, 11, 10, the one at 100 gives 100, 101, 100, and the unshifted
  // one stays at 0, 1, 0.
  EXPECT_EQ(xs, (std::multiset<float>{0, 0, 1, 10, 10, 11, 100, 100, 101}));
  placed->release();
  unplaced->release();
  a->release();
  b->release();
}

} // namespace
