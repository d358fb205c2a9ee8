// Property groups: streams in several groups share a pseudo-group that merges their
// properties; membership and property changes are reported to the reactor.

#include <gtest/gtest.h>

#include <vector>

#include "SceneGraphTestUtil.h"
#include "queries/HxSrRndSgVolumes.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
using P = HxSrRndSgStreamProps;
using Group = HxSrRndSgStreamPropsGroup;

// Keeps each report as a pair of stream and changed mask, in order of arrival. The tests compare
// whole lists, so order and repeats matter; they clear it after their setup so that earlier
// reports don't mix in.
struct Notes : HxSrRndSgStreamPropsManager::GroupStreamModifyReactor
{
  void groupStreamPropsModified(HxSrRndSgStream* s, const P&, uint16_t changed) override
  {
    seen.push_back({s, changed});
  }
  std::vector<std::pair<HxSrRndSgStream*, uint16_t>> seen;
};

// Answering false ends the traversal. The stream is recorded before the limit is checked, so with
// stopAfter at 1 the first stream is still in the list when the answer is false.
struct Collect : HxSrRndSgStreamPropsManager::GrouppedStreamOp
{
  bool groupStreamCallback(HxSrRndSgStream* s) override
  {
    visited.push_back(s);
    return visited.size() < stopAfter;
  }
  std::vector<HxSrRndSgStream*> visited;
  size_t stopAfter = 100;
};

struct PropertyGroupTest : ::testing::Test, SceneGraphFixture
{
  // The three groups start empty and each stream already has its expansion, which is where a
  // stream's own properties and its group word live.
  PropertyGroupTest()
  {
    props().setReactor(&notes);
    for (auto*& g : groups)
      g = props().createPropertyGroup();
    for (auto*& st : s) {
      st = addStream();
      manager.attachStreamExpand(st);
    }
  }
  // The notes are a member here and so are destroyed before the SceneGraphFixture base. The
  // reactor is unset first, or a report made while the base is torn down would reach a dead
  // object.
  ~PropertyGroupTest() override { props().setReactor(nullptr); }
  HxSrRndSgStreamPropsManager& props() { return manager.streamPropsManager(); }
  Group* of(HxSrRndSgStream* st) { return props().streamGroup(st); }
  // Walks the manager's linked list of pseudo-groups. The three ordinary groups are not in it, so
  // 0 means that no combination is in use.
  size_t pseudoGroups()
  {
    size_t n = 0;
    for (auto* g = props().firstPseudoGroup(); g; g = g->m_next)
      ++n;
    return n;
  }
  Group* groups[3];
  HxSrRndSgStream* s[3];
  Notes notes;
};

TEST_F(PropertyGroupTest, CombinationsShareOnePseudoGroupAndUnwind)
{
  Group *a = groups[0], *b = groups[1], *c = groups[2];
  props().groupStreamAttach(a, s[0]);
  EXPECT_EQ(of(s[0]), a);
  props().groupStreamAttach(b, s[0]);
  props().groupStreamAttach(a, s[1]);
  props().groupStreamAttach(b, s[1]);
  // The second attach took the stream out of A and put it into a pseudo-group standing for {A, B}:
  // a stream refers to one group at a time, even when it belongs to several.
  Group* ab = of(s[0]);
  ASSERT_TRUE(ab->isPseudo());
  EXPECT_EQ(of(s[1]), ab); // reused
  // The set is read in two directions: in a pseudo-group it holds the components, in an ordinary
  // group the pseudo-groups built on it, as the checks on A and B further down rely on.
  EXPECT_EQ(ab->m_set, (std::set<Group*>{a, b}));
  EXPECT_EQ(pseudoGroups(), 1u);

  // The first stream moves on to a new combination, while {A, B} lives on because the second
  // stream still uses it.
  props().groupStreamAttach(c, s[0]); // {A, B, C}
  EXPECT_EQ(of(s[0])->m_set.size(), 3u);
  props().groupStreamDetach(b, s[0]); // -> {A, C}
  EXPECT_EQ(of(s[0])->m_set, (std::set<Group*>{a, c}));
  props().groupStreamDetach(b, s[1]); // {A, B} -> A itself; {A, B} loses its last stream
  EXPECT_EQ(of(s[1]), a);
  // By now ab is no more than an address to look up: the pseudo-group went with its last stream,
  // so the pointer must not be followed. A may still list {A, C}, but B is part of no combination
  // any longer.
  EXPECT_EQ(a->m_set.count(ab), 0u);
  EXPECT_EQ(b->m_set.size(), 0u);
  props().groupStreamDetach(a, s[1]);
  EXPECT_EQ(of(s[1]), nullptr);
  EXPECT_EQ(pseudoGroups(), 1u); // {A, C} only
}

TEST_F(PropertyGroupTest, PseudoGroupsMergeTheirComponentsAndNotifyTheirStreams)
{
  Group *a = groups[0], *b = groups[1];
  props().groupStreamAttach(a, s[0]);
  props().groupStreamAttach(b, s[0]);
  Group* ab = of(s[0]);
  EXPECT_FALSE(props().setGroupIdProperty(ab, P::kPropLayer, 1, true)); // refused on a pseudo-group
  notes.seen.clear();
  // B does not define a layer yet, so A's value passes into the merge unopposed.
  EXPECT_TRUE(props().setGroupIdProperty(a, P::kPropLayer, 4, true));
  EXPECT_TRUE(ab->m_props.hasNative(P::kPropLayer));
  EXPECT_TRUE(props().setGroupIdProperty(b, P::kPropLayer, 5, true));
  EXPECT_FALSE(ab->m_props.hasNative(P::kPropLayer)); // both define it: absent
  const HxGeMatrix3d ta = HxGeMatrix3d::translation({1, 0, 0}), tb = HxGeMatrix3d::scaling(2);
  // A transform defined by both components is multiplied, unlike the layer, which drops out when
  // both define it.
  props().setGroupMatrixProperty(a, P::kPropTransform, ta, true);
  props().setGroupMatrixProperty(b, P::kPropTransform, tb, true);
  // A translation and a scaling do not commute, so the expected product has to follow the
  // addresses the two groups happened to get.
  const bool aFirst = a < b; // components merge in address order
  EXPECT_TRUE(props().matrixProperty(ab->m_props, P::kPropTransform)->isEqualTo(aFirst ? ta * tb : tb * ta));
  const uint16_t layer = 1u << P::kPropLayer, transform = 1u << P::kPropTransform;
  // Four changes give four reports, one for each change to a component. The second layer report
  // comes although the merged layer disappears: losing a value is a change for the stream too.
  EXPECT_EQ(notes.seen, (std::vector<std::pair<HxSrRndSgStream*, uint16_t>>{
                            {s[0], layer}, {s[0], layer}, {s[0], transform}, {s[0], transform}}));
  // The member's expansion mirrors the types its group provides, plus a link bit. The mirror
  // follows the merge, so the layer that dropped out must be missing from it as well.
  EXPECT_EQ(hxSrRndSgFindExpand(s[0], &manager)->m_props.m_groupWord,
            uint16_t(ab->m_props.m_nativeMask | P::kGroupLink));
}

TEST_F(PropertyGroupTest, TraversalVisitsPseudoGroupsFirstAndStops)
{
  Group *a = groups[0], *b = groups[1];
  props().groupStreamAttach(a, s[0]);
  props().groupStreamAttach(a, s[1]);
  props().groupStreamAttach(b, s[1]);
  props().groupStreamAttach(a, s[2]);
  Collect all;
  EXPECT_TRUE(props().traverseGroupStreams(a, &all));
  // The second stream sits in {A, B} and is reached through that pseudo-group before A's direct
  // streams, which follow in the order they were attached.
  EXPECT_EQ(all.visited, (std::vector<HxSrRndSgStream*>{s[1], s[0], s[2]}));
  Collect first;
  first.stopAfter = 1;
  EXPECT_FALSE(props().traverseGroupStreams(a, &first));
  EXPECT_EQ(first.visited.size(), 1u);
  EXPECT_FALSE(props().traverseGroupStreams(of(s[1]), &all)); // a pseudo-group is refused
}

TEST_F(PropertyGroupTest, ReleasingAGroupMovesItsStreamsAndReportsEachMove)
{
  Group *a = groups[0], *b = groups[1];
  // B gets a value before the streams join, so the first stream still has a group property to show
  // after A is gone.
  props().setGroupIdProperty(b, P::kPropVisualStyle, 3, true);
  props().groupStreamAttach(a, s[0]);
  props().groupStreamAttach(b, s[0]);
  props().groupStreamAttach(a, s[1]);
  notes.seen.clear();
  props().releasePropertyGroup(a);
  EXPECT_EQ(of(s[0]), b);
  EXPECT_EQ(of(s[1]), nullptr);
  EXPECT_EQ(pseudoGroups(), 0u);
  // One report for the stream moving from {A, B} to B and one for the stream left without a group.
  EXPECT_EQ(notes.seen.size(), 2u);
  // Detaching the expansion of a member stream takes it out of its group first.
  manager.detachStreamExpand(s[0]);
  // The group's list of streams is empty again, so no reference to the detached expansion stays
  // behind.
  EXPECT_EQ(b->m_firstRef, nullptr);
}

} // namespace

namespace {

TEST(GroupsInTheManager, MovedGroupsMoveTheirStreamsInTheRootsAndShareFlags)
{
  SceneGraphFixture scene;
  HxSrRndSgStream* member = scene.addStream();
  HxSrRndSgStream* other = scene.addStream();
  const uint64_t ids[] = {scene.id(member), scene.id(other)};
  scene.graph->appendStreams(ids, 2);
  HxSrRndSgStreamPropsGroup* group = scene.manager.attachStreamsGroup();
  scene.manager.attachStreamsGroupStreams(group, &member, 1);
  ASSERT_TRUE(
      scene.manager.setStreamsGroupMatrixProperty(group, P::kPropTransform, HxGeMatrix3d::translation({40, 0, 0})));
  // Lists the streams found in a box reaching from x - 1 to x + 2. For 40 that is 39 to 42 and for
  // 0 it is -1 to 2, so a stream moved by the group cannot show up in both.
  auto visibleIn = [&](double x) {
    auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({x - 1, -1, -1}, {x + 2, 2, 2}));
    auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
    query->addRef();
    scene.graph->solveSceneGraph(query.get(), 0, nullptr);
    uint32_t n = 0;
    const uint64_t* w = scene.graph->getRenderStream(&n);
    std::vector<uint64_t> ids;
    // Words above 15 are stream ids and smaller ones are commands. Command 3 carries 16 words that
    // could look like ids, so they are skipped: found at index 4, the loop's own step makes index
    // 21 the next one read.
    for (uint32_t i = 0; i < n; ++i)
      if (w[i] > 15)
        ids.push_back(w[i]);
      else if (w[i] == 3)
        i += 16;
    return ids;
  };
  // Both streams start at the same place, and the group has moved its member alone.
  EXPECT_EQ(visibleIn(40), (std::vector<uint64_t>{ids[0]}));
  EXPECT_EQ(visibleIn(0), (std::vector<uint64_t>{ids[1]}));

  EXPECT_TRUE(scene.manager.toggleStreamsGroupFlag(group, kSgFlagHighlighting, true));
  // The flag is already on, so the second call reports no change.
  EXPECT_FALSE(scene.manager.toggleStreamsGroupFlag(group, kSgFlagHighlighting, true));
  // The group's flag is passed on to the stream flags of its members, while a stream outside the
  // group keeps its own.
  EXPECT_EQ(member->streamFlags() & HxSrRndSgStream::kHighlighted, HxSrRndSgStream::kHighlighted);
  EXPECT_EQ(other->streamFlags() & HxSrRndSgStream::kHighlighted, 0);

  // A change reported outside the manager's own operations moves the render at once.
  ASSERT_TRUE(scene.manager.streamPropsManager().setGroupMatrixProperty(group, P::kPropTransform,
                                                                        HxGeMatrix3d::translation({80, 0, 0}), true));
  EXPECT_EQ(visibleIn(80), (std::vector<uint64_t>{ids[0]}));

  scene.manager.detachStreamsGroupStreams(group, &member, 1);
  EXPECT_EQ(visibleIn(0).size(), 2u); // back at its own place
  scene.manager.detachStreamsGroup(group);
}

} // namespace

namespace {

TEST(GroupsInTheManager, BranchesAndSelectionStylesComeFromTheStreamOrItsGroup)
{
  SceneGraphFixture scene;
  auto& props = scene.manager.streamPropsManager();
  HxSrRndSgStream* s = scene.addStream();
  HxSrRndSgExpand* e = scene.manager.attachStreamExpand(s);
  // With neither an own value nor a group to ask, a branch reads as 0.
  EXPECT_EQ(e->getBranch(kSgHighlightingBranch), 0u);
  HxSrRndSgStreamPropsGroup* group = scene.manager.attachStreamsGroup();
  props.setGroupIdProperty(group, P::kPropHighlightBranch, 7, true);
  props.setGroupIdProperty(group, P::kPropSelectionStyle, 3, true);
  scene.manager.attachStreamsGroupStreams(group, &s, 1);
  // The stream has no value of its own here, so the lookup goes on to the group. The visibility
  // branch is set in neither place and stays 0.
  EXPECT_EQ(e->getBranch(kSgHighlightingBranch), 7u);
  EXPECT_EQ(e->getBranch(kSgVisibilityBranch), 0u);
  EXPECT_EQ(e->getSelStyle(), 3u);
  props.setIdProperty(e->m_props, P::kPropHighlightBranch, 9, true); // its own value wins
  props.setIdProperty(e->m_props, P::kPropVisibilityBranch, 4, true);
  EXPECT_EQ(e->getBranch(kSgHighlightingBranch), 9u);
  EXPECT_EQ(e->getBranch(kSgVisibilityBranch), 4u);
  // 3 is neither of the two branches above, since those now give 9 and 4; such a branch reads as 0
  // rather than failing.
  EXPECT_EQ(e->getBranch(HxSrRndSgStateBranch(3)), 0u);
}

} // namespace

namespace {
TEST_F(PropertyGroupTest, DefinitionsSetAndClearGroupPropertiesAndStreamsLeaveQuietly)
{
  Group *a = groups[0], *b = groups[1];
  props().groupStreamAttach(a, s[0]);
  props().groupStreamAttach(a, s[1]);
  props().groupStreamAttach(b, s[1]); // {A, B}
  notes.seen.clear();
  HxSrVisPropertyDef layer;
  layer.type = HxSrVisPropertyDef::kLayer;
  layer.id = 7;
  HxSrVisPropertyDef name;
  name.type = HxSrVisPropertyDef::kName;
  name.text = HxString(L"walls");
  EXPECT_TRUE(props().setGroupProperty(a, layer, true));
  EXPECT_FALSE(props().setGroupProperty(a, layer, true)) << "the same value changes nothing";
  EXPECT_TRUE(props().setGroupProperty(a, name, true));
  EXPECT_FALSE(props().setGroupProperty(of(s[1]), layer, true)) << "refused on a pseudo-group";
  ASSERT_NE(props().idProperty(a->m_props, P::kPropLayer), nullptr);
  EXPECT_EQ(*props().idProperty(of(s[1])->m_props, P::kPropLayer), 7u) << "merged into {A, B}";
  notes.seen.clear();
  // Two types go in one call, so each stream gets a single report with both bits set instead of
  // one report per type.
  EXPECT_TRUE(props().clearGroupProperties(a));
  EXPECT_FALSE(props().clearGroupProperties(a)) << "nothing left";
  EXPECT_EQ(props().idProperty(of(s[1])->m_props, P::kPropLayer), nullptr);
  const uint16_t both = uint16_t((1u << P::kPropLayer) | (1u << P::kPropName));
  EXPECT_EQ(notes.seen, (std::vector<std::pair<HxSrRndSgStream*, uint16_t>>{{s[1], both}, {s[0], both}}))
      << "the pseudo-group's streams first, then the group's";

  notes.seen.clear();
  // Takes the stream out of A and B in one step. Unlike releasing a group, this sends no report,
  // so a caller that depends on the reactor hears nothing of it.
  props().groupStreamDetachFromAll(s[1]);
  EXPECT_EQ(of(s[1]), nullptr);
  EXPECT_EQ(pseudoGroups(), 0u) << "{A, B} went with its last stream";
  EXPECT_TRUE(notes.seen.empty()) << "no notice";

  // A pseudo-group's streams moved out of one component by itself.
  props().groupStreamAttach(b, s[0]); // {A, B}
  Group* ab = of(s[0]);
  // The stream falls back to the component that remains. That leaves {A, B} without streams, so
  // the pseudo-group goes, while A and B themselves stay.
  props().releasePropertySubGroup(ab, b);
  EXPECT_EQ(of(s[0]), a);
  EXPECT_EQ(pseudoGroups(), 0u);
}
} // namespace

namespace {

TEST(GroupsInTheManager, PropertiesToggleFromDefinitionsOnStreamsAndGroups)
{
  SceneGraphFixture scene;
  HxSrRndSgSceneGraphGlobal& sg = scene.manager;
  auto& props = sg.streamPropsManager();
  HxSrRndSgStream* s = scene.addStream();
  HxSrRndSgExpand* e = sg.attachStreamExpand(s);
  HxSrVisPropertyDef transform;
  transform.type = HxSrVisPropertyDef::kTransform;
  transform.matrix = HxGeMatrix3d::translation({0, 0, 7});
  EXPECT_TRUE(sg.toggleStreamProperty(s, P::kPropTransform, &transform));
  EXPECT_FALSE(sg.toggleStreamProperty(s, P::kPropTransform, &transform)) << "the same value";
  // The extents follow the property at once: the lowest z goes from 0 to 7, and returns to 0 when
  // the transform is removed below.
  EXPECT_EQ(e->sceneExtents().minPoint().z, 7.0);
  // The definition's type has to match the property slot named in the call; a transform is not
  // stored as a layer.
  EXPECT_FALSE(sg.toggleStreamProperty(s, P::kPropLayer, &transform)) << "a definition of another type";
  // A null definition removes the property. Removing it again finds nothing to remove and reports
  // no change.
  EXPECT_TRUE(sg.toggleStreamProperty(s, P::kPropTransform, nullptr));
  EXPECT_FALSE(sg.toggleStreamProperty(s, P::kPropTransform, nullptr));
  EXPECT_EQ(e->sceneExtents().minPoint().z, 0.0);

  HxSrRndSgStreamPropsGroup* group = sg.attachStreamsGroup();
  sg.attachStreamsGroupStreams(group, &s, 1);
  HxSrVisPropertyDef name;
  name.type = HxSrVisPropertyDef::kName;
  name.text = HxString(L"walls");
  EXPECT_TRUE(sg.toggleStreamsGroupProperty(group, P::kPropName, &name));
  EXPECT_FALSE(sg.toggleStreamsGroupProperty(group, P::kPropName, &name));
  EXPECT_EQ(*props.stringProperty(group->m_props, P::kPropName), HxString(L"walls"));
  // The value itself stays in the group's record; the member carries just the bit telling that its
  // group provides a name.
  EXPECT_EQ(e->m_props.m_groupWord & (1u << P::kPropName), 1u << P::kPropName) << "the member sees it";
  EXPECT_TRUE(sg.toggleStreamsGroupProperty(group, P::kPropName, nullptr));
  EXPECT_EQ(e->m_props.m_groupWord & (1u << P::kPropName), 0u);

  // A type the record has no place for changes nothing and throws nothing.
  HxSrVisPropertyDef unknown;
  unknown.type = HxSrVisPropertyDef::PropertyType(12);
  EXPECT_FALSE(props.setGroupProperty(group, unknown, true));
  EXPECT_FALSE(sg.toggleStreamsGroupProperty(group, 12, &unknown));
  EXPECT_FALSE(sg.toggleStreamProperty(s, 12, &unknown));
  sg.detachStreamsGroup(group);
}

} // namespace

namespace {

// A stream that joins a group giving it only a name keeps its values, but when it has a
// placement its render is placed again (and so asks for balancing anew); without one it
// stays as it is.
TEST(GroupsInTheManager, AnotherGroupOfEqualPlacementPlacesTheRenderAgain)
{
  // The last field is the expected outcome: whether joining a second group that adds nothing but a
  // name queues work for the render.
  struct Case
  {
    const char* what;
    bool ownTransform;
    bool groupTransform;
    bool placedAgain;
  };
  const Case cases[] = {
      {"no placement", false, false, false},
      {"placed by its group", false, true, true},
      {"placed by itself", true, false, true},
  };
  // Each case builds its own scene, so the queue counts below hold no tasks from another case.
  for (const Case& c : cases) {
    SceneGraphFixture scene;
    HxSrRndSgSceneGraphGlobal& sg = scene.manager;
    HxSrRndSgStream* s = scene.addStream();
    const uint64_t ids[] = {scene.id(s)};
    scene.graph->appendStreams(ids, 1);
    const HxGeMatrix3d shift = HxGeMatrix3d::translation({5, 0, 0});
    if (c.ownTransform) {
      ASSERT_TRUE(sg.setStreamMatrixProperty(s, P::kPropTransform, &shift));
    }
    // This group is attached even when it has no transform. Joining the second group then forms a
    // combination in each case, and the group change is the same throughout.
    HxSrRndSgStreamPropsGroup* placed = sg.attachStreamsGroup();
    if (c.groupTransform) {
      ASSERT_TRUE(sg.setStreamsGroupMatrixProperty(placed, P::kPropTransform, shift));
    }
    sg.attachStreamsGroupStreams(placed, &s, 1);
    HxSrRndSgTasksQueue& queue = sg.tasksQueue();
    // Works off the tasks the setup queued. Otherwise they would be counted together with those
    // caused by the second group.
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    ASSERT_EQ(queue.numQueued(), 0u) << c.what;

    HxSrRndSgStreamPropsGroup* named = sg.attachStreamsGroup();
    // The name is set before the stream joins, so the join is the one change the queue can react
    // to.
    ASSERT_TRUE(sg.setStreamsGroupStringProperty(named, P::kPropName, HxString(L"walls")));
    sg.attachStreamsGroupStreams(named, &s, 1);
    EXPECT_NE(sg.streamPropsManager().streamGroup(s), placed) << c.what;
    // In the case placed by its group, the shift of 5 is the same before and after through the
    // combination, yet one task is queued; without any placement the count stays 0.
    EXPECT_EQ(queue.numQueued(), c.placedAgain ? 1u : 0u) << c.what;
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    sg.detachStreamsGroup(named);
    sg.detachStreamsGroup(placed);
  }
}

} // namespace

// A copy taken from a stream's group refers to the group for the types 0 to 7 it provides
// (a group of booleans only gives no reference), and records compare by their own values.
TEST_F(PropertyGroupTest, CopiesReferToTheGroupForItsFirstEightTypesOnly)
{
  HxSrRndSgStreamPropsManager& m = props();
  HxSrRndSgExpand* e[2] = {manager.attachStreamExpand(s[0]), manager.attachStreamExpand(s[1])};
  // The first group provides a layer and a boolean, the second a boolean alone. That difference
  // decides below whether a copy gets a reference.
  m.setGroupIdProperty(groups[0], P::kPropLayer, 4, true);
  m.setGroupBooleanProperty(groups[0], P::kPropBoolean, true, true);
  m.setGroupBooleanProperty(groups[1], P::kPropBoolean, true, true);
  m.groupStreamAttach(groups[0], s[0]);
  m.groupStreamAttach(groups[1], s[1]);
  for (HxSrRndSgExpand* x : e)
    m.setIdProperty(x->m_props, P::kPropOwner, 9, true);
  // Both records own the same owner value, so they are equal under a mask of all sixteen types,
  // although one group provides a layer and the other does not.
  EXPECT_TRUE(m.compareProperties(e[0]->m_props, e[1]->m_props, 0xFFFF)) << "groups are not compared";

  struct Case
  {
    int stream;
    P::PropSource source;
    uint16_t mask;
    uint32_t copied;
    uint16_t groupTypes; // of the copy's group word, 0 without a reference
  };
  // The own value in each record is the owner, so the count is 1 unless the source is the group
  // alone. The layer is referred to, not copied, and thus not counted. The third case masks the
  // layer out and the fourth ignores the group, so neither gets a reference; the fifth finds just
  // a boolean in its group.
  const Case cases[] = {
      {0, P::kSourceAny, 0xFFFF, 1, 1u << P::kPropLayer},
      {0, P::kSourceGroup, 0xFFFF, 0, 1u << P::kPropLayer},
      {0, P::kSourceAny, 1u << P::kPropOwner, 1, 0},
      {0, P::kSourceNative, 0xFFFF, 1, 0},
      {1, P::kSourceAny, 0xFFFF, 1, 0},
  };
  for (const Case& c : cases) {
    P copy;
    EXPECT_EQ(m.cloneProperties(copy, e[c.stream]->m_props, c.mask, c.source), c.copied);
    // The mask keeps the low nine bits and leaves out the link bit, which is checked by itself on
    // the following line.
    EXPECT_EQ(copy.m_groupWord & 0x1FF, c.groupTypes);
    EXPECT_EQ(copy.hasGroupLink(), c.groupTypes != 0);
    // Clearing drops the reference along with the copied values, so the whole group word must be
    // 0, link bit included.
    m.clearProperties(copy);
    EXPECT_EQ(copy.m_groupWord, 0);
  }
}
