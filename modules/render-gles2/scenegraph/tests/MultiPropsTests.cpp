// Multi-level property storages: the chain of levels, combined values, nested state
// branches and comparisons.

#include <gtest/gtest.h>

#include <map>

#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "manager/HxSrRndStateBranchClientInterface.h"
#include "FakeStateBranches.h"
#include "SceneGraphTestUtil.h"
#include "streams/HxSrRndSgMultiPropsStorage.h"

namespace {
using P = HxSrRndSgStreamProps;

// Two storages over one manager. Levels are appended from the innermost outwards, so level 0 is
// the innermost.
struct MultiPropsTest : ::testing::Test
{
  // Declared before props, which is a reference into it.
  HxSrRndSgSceneGraphGlobal manager;
  HxSrRndSgStreamPropsManager& props = manager.streamPropsManager();
  HxSrRndSgMultiPropsStorage storage, other;
  uint64_t key() const { return reinterpret_cast<uint64_t>(&manager); }

  ~MultiPropsTest() override
  {
    // The storages give their nodes back through props, which must happen while the manager still
    // exists. Some tests have emptied or not used a storage by then, so deconstruct also has to
    // accept an empty one.
    storage.deconstruct(props);
    other.deconstruct(props);
  }
  // Appends a level built by f.
  template <class F>
  void level(HxSrRndSgMultiPropsStorage& s, F f)
  {
    // The level is built in a temporary record and copied. Clearing the record afterwards leaves
    // the storage's level intact and returns the temporary nodes, without which the byte counter
    // could not get back to 0.
    P record;
    f(record);
    s.concatenateFrom(record, props, 0x1FF, P::kSourceNative);
    props.clearProperties(record);
  }
  void ids(HxSrRndSgMultiPropsStorage& s, uint32_t type, std::initializer_list<uint64_t> perLevel)
  {
    // One level per value: {1, 2} gives layer 1 on the inner level and layer 2 on the outer one.
    for (uint64_t v : perLevel)
      level(s, [&](P& r) { props.setIdProperty(r, type, v, false); });
  }
  static uint64_t markerCount(const HxSrRndSgStreamProp* marker)
  {
    // The upper 32 bits of a marker's value hold the number of levels that follow it.
    return static_cast<const HxSrRndSgTypizedStreamProp<uint64_t>*>(marker)->m_value >> 32;
  }
};
} // namespace

TEST_F(MultiPropsTest, LevelsAreCountedByTheirMarkers)
{
  EXPECT_EQ(storage.numPropertyLevels(), 0u);
  // With no level to visit the answer is false, even though the callback would return true.
  EXPECT_FALSE(storage.forEach([](const P&) { return true; }));
  ids(storage, P::kPropLayer, {1});
  EXPECT_EQ(storage.numPropertyLevels(), 1u);
  EXPECT_EQ(markerCount(storage.m_head->m_next), 0u); // the terminal marker
  ids(storage, P::kPropLayer, {2, 3});
  EXPECT_EQ(storage.numPropertyLevels(), 3u);
  // Each level here is one layer node followed by its marker, so the first marker is the second
  // node of the chain and two further steps reach the next marker. Three levels give the counts 2,
  // 1 and 0.
  const HxSrRndSgStreamProp* first = storage.m_head->m_next;
  EXPECT_EQ(markerCount(first), 2u);
  EXPECT_EQ(markerCount(first->m_next->m_next), 1u);
  P view;
  ASSERT_TRUE(storage.getPropertyLevel(view, 2));
  EXPECT_EQ(*props.idProperty(view, P::kPropLayer), 3u);
  EXPECT_FALSE(storage.getPropertyLevel(view, 3));
  EXPECT_EQ(storage.hasNativeProperty(P::kPropLayer), 3u);
  // Three levels set the same type, which still makes a single bit.
  EXPECT_EQ(storage.getNativeProps(), 1u << P::kPropLayer);

  const uint64_t bytes = manager.allocationCounters().count(HxSrRndSgAllocationCounters::kPropValueBytes);
  EXPECT_GT(bytes, 0u);
  storage.deconstruct(props);
  EXPECT_EQ(storage.numPropertyLevels(), 0u);
  // The count reaches 0 although view was not cleared, so a level that was read out owns no nodes.
  EXPECT_EQ(manager.allocationCounters().count(HxSrRndSgAllocationCounters::kPropValueBytes), 0u);
}

TEST_F(MultiPropsTest, CombinedValuesFollowTheirTypesRules)
{
  const HxGeMatrix3d m0 = HxGeMatrix3d::translation(HxGeVector3d(1, 0, 0));
  const HxGeMatrix3d m2 = HxGeMatrix3d::scaling(2.0);
  level(storage, [&](P& r) {
    props.setMatrixProperty(r, P::kPropTransform, m0, false);
    props.setIdProperty(r, P::kPropOwner, 0, false);
    props.setStringProperty(r, P::kPropName, HxString(L"inner"), false);
    props.setIdProperty(r, P::kPropLayer, 4, false);
  });
  level(storage, [&](P& r) {
    props.setIdProperty(r, P::kPropOwner, 7, false);
    props.setStringProperty(r, P::kPropName, HxString(L"outer"), false);
    props.setIdProperty(r, P::kPropLayer, 5, false);
  });
  // This level has a transform and nothing else, and the middle one has none. Combining has to
  // step over levels that lack the property.
  level(storage, [&](P& r) { props.setMatrixProperty(r, P::kPropTransform, m2, false); });

  // The inner transform applies first: the origin moves to x = 1 and is then scaled to x = 2. The
  // product the other way round would give 1.
  EXPECT_TRUE(storage.matrixValue(P::kPropTransform, P::kSourceAny).isEqualTo(m2 * m0));
  EXPECT_TRUE(other.matrixValue(P::kPropTransform, P::kSourceAny).isEqualTo(HxGeMatrix3d()));
  EXPECT_EQ(storage.idValue(P::kPropOwner, key(), P::kSourceAny), 7u); // 0 inside lets 7 through
  EXPECT_EQ(storage.idValue(P::kPropLayer, key(), P::kSourceAny), 0u); // two layers: none holds
  EXPECT_EQ(storage.idValue(P::kPropLayer, 0, 0, P::kSourceAny), 4u);
  // The third argument counts levels from the outside, starting at 1. Of three levels, 1 is the
  // one with only a transform and 2 is the middle one, with layer 5.
  EXPECT_EQ(storage.idValue(P::kPropLayer, 0, 2, P::kSourceAny), 5u); // counted from the outside
  // Two levels name different strings, so the combined value is empty, as with the two layers.
  EXPECT_EQ(storage.stringValue(P::kPropName, P::kSourceAny), HxString());
  EXPECT_EQ(storage.stringValue(P::kPropName, 1, 0, P::kSourceAny), HxString(L"outer"));
}

TEST_F(MultiPropsTest, StateBranchesNarrowInwards)
{
  FakeStateBranches branches;
  manager.setRendererConnection(&branches);
  branches.children[100] = {{5, 101}};
  branches.children[101] = {};
  branches.children[200] = {};
  struct Case
  {
    uint64_t outerBranch, innerOwner, result;
  };
  // Owner 5 leads from branch 100 to its child 101, while owner 6 has no child there and gets 0.
  // Branch 200 has no children and 300 is not listed; both hold for whatever is nested in them and
  // come back unchanged.
  for (const Case c : {Case{100, 5, 101}, Case{100, 6, 0}, Case{200, 5, 200}, Case{300, 5, 300}}) {
    storage.deconstruct(props);
    level(storage, [&](P& r) { props.setIdProperty(r, P::kPropOwner, c.innerOwner, false); });
    level(storage, [&](P& r) { props.setIdProperty(r, P::kPropHighlightBranch, c.outerBranch, false); });
    EXPECT_EQ(storage.idValue(P::kPropHighlightBranch, key(), P::kSourceAny), c.result) << c.outerBranch;
  }
  // The fake is a local that goes before the manager does, so it has to be disconnected here. The
  // storage still names branch 300 from the last case.
  manager.setRendererConnection(nullptr);
  EXPECT_EQ(storage.idValue(P::kPropHighlightBranch, key(), P::kSourceAny), 0u); // nobody resolves
}

TEST_F(MultiPropsTest, ComparisonsWalkEveryLevel)
{
  struct Case
  {
    std::initializer_list<uint64_t> a, b;
    bool equal;
  };
  // The second pair differs in the number of levels, the third only in their order.
  const Case cases[] = {
      {{1, 2}, {1, 2}, true}, {{1, 2}, {1}, false}, {{1, 2}, {2, 1}, false}, {{3}, {3}, true}, {{3}, {4}, false},
  };
  for (const Case& c : cases) {
    storage.deconstruct(props);
    other.deconstruct(props);
    ids(storage, P::kPropLayer, c.a);
    ids(other, P::kPropLayer, c.b);
    EXPECT_EQ(storage.compareWith(&other, true, props, 0x1FF), c.equal);
    // The difference comes back as one bit per property type, 0 when all levels agree.
    EXPECT_EQ(storage.diffWith(&other, true, props, 0x1FF), c.equal ? 0u : 1u << P::kPropLayer);
    HxSrRndSgMultiPropsWrap wa(key(), &storage, true), wb(key(), &other, true);
    EXPECT_EQ(wb.compareWith(wa, 0x1FF), c.equal);
  }
  P plain;
  props.setIdProperty(plain, P::kPropLayer, 3, false);
  // The last argument tells whether the pointer is a storage (true) or a single record (false).
  HxSrRndSgMultiPropsWrap ws(key(), &storage, true), wp(key(), &plain, false);
  EXPECT_TRUE(wp.compareWith(ws, 0x1FF)); // one level with layer 3 on each side
  EXPECT_TRUE(wp.compareGroups(ws));
  // The fixture frees only its storages, so this record is cleared by hand.
  props.clearProperties(plain);
}

TEST(MultiPropsGroups, ACopiedLevelReadsNothingOnceItsGroupDroppedTheType)
{
  SceneGraphFixture scene;
  HxSrRndSgStreamPropsManager& props = scene.manager.streamPropsManager();
  HxSrRndSgStreamPropsGroup* group = props.createPropertyGroup();
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({3, 0, 0});
  props.setGroupIdProperty(group, P::kPropLayer, 5, true);
  props.setGroupIdProperty(group, P::kPropHighlightBranch, 9, true);
  props.setGroupMatrixProperty(group, P::kPropTransform, shift, true);
  props.setGroupStringProperty(group, P::kPropName, HxString(L"wall"), true);
  props.setGroupBooleanProperty(group, P::kPropBoolean, true, true);
  HxSrRndSgStream* stream = scene.addStream();
  props.groupStreamAttach(group, stream);
  HxSrRndSgMultiPropsStorage storage;
  // kSourceAny takes in the values the stream has from its group; the fixture's level() copies
  // native values only.
  storage.concatenateFrom(hxSrRndSgFindExpand(stream, &scene.manager)->m_props, props, 0x1FF, P::kSourceAny);
  const uint64_t key = reinterpret_cast<uint64_t>(&scene.manager);
  // Asserted first, since the empty answers after the reset prove something only if the values
  // were there before.
  ASSERT_EQ(storage.idValue(P::kPropLayer, key, P::kSourceAny), 5u);
  ASSERT_TRUE(storage.matrixValue(P::kPropTransform, P::kSourceAny).isEqualTo(shift));

  for (uint32_t type : {P::kPropLayer, P::kPropHighlightBranch, P::kPropTransform, P::kPropName, P::kPropBoolean})
    props.resetGroupProperty(group, type);
  // The storage itself was not touched. Values copied from a group still depend on it, and once
  // the group drops a type the level answers with the default: 0, identity, an empty string or
  // false.
  EXPECT_EQ(storage.idValue(P::kPropLayer, key, P::kSourceAny), 0u);
  EXPECT_EQ(storage.idValue(P::kPropLayer, 0, 1, P::kSourceAny), 0u);
  EXPECT_EQ(storage.idValue(P::kPropHighlightBranch, key, P::kSourceAny), 0u);
  EXPECT_TRUE(storage.matrixValue(P::kPropTransform, P::kSourceAny).isEqualTo(HxGeMatrix3d()));
  EXPECT_EQ(storage.stringValue(P::kPropName, P::kSourceAny), HxString());
  EXPECT_FALSE(storage.booleanValue(P::kPropBoolean, key, P::kSourceAny));
  storage.deconstruct(props);
}
