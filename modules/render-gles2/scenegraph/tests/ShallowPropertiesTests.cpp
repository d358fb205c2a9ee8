// Shallow copies of property records: standalone nodes and a frozen group that outlive
// the original record and group, and a manager's expansion made a copy of another
// manager's.

#include <gtest/gtest.h>

#include "SceneGraphTestUtil.h"

namespace {
using P = HxSrRndSgStreamProps;
using Counters = HxSrRndSgAllocationCounters;

// The head node is a group adaptor just when hasGroupLink() says so, which makes the cast valid
// there; a record without a group link gives nullptr.
const HxSrRndSgStreamPropsGroup* groupOf(const P& record)
{
  return record.hasGroupLink() ? static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(record.m_head)->m_group : nullptr;
}

TEST(ShallowProperties, ACopyKeepsItsValuesWhenTheRecordAndItsGroupGo)
{
  SceneGraphFixture scene;
  HxSrRndSgStreamPropsManager& props = scene.manager.streamPropsManager();
  const Counters& counters = scene.manager.allocationCounters();
  HxSrRndSgStream* s = scene.addStream();
  HxSrRndSgExpand* e = scene.manager.attachStreamExpand(s);
  const HxGeMatrix3d move = HxGeMatrix3d::translation({3, 0, 0});
  props.setIdProperty(e->m_props, P::kPropLayer, 5, true);
  props.setMatrixProperty(e->m_props, P::kPropTransform, move, true);
  props.setStringProperty(e->m_props, P::kPropName, HxString(L"door"), true);
  HxSrRndSgStreamPropsGroup* group = scene.manager.attachStreamsGroup();
  props.setGroupIdProperty(group, P::kPropVisualStyle, 8, true);
  scene.manager.attachStreamsGroupStreams(group, &s, 1);

  // Read after the record and its group have taken their pooled values, so an equal count after
  // the copy means that the copy drew nothing from the pools.
  const uint64_t pooled = counters.count(Counters::kPropValueBytes);
  P copy;
  props.makeShallowCopy(copy, e->m_props);
  EXPECT_EQ(counters.count(Counters::kPropValueBytes), pooled) << "standalone nodes, no pool traffic";
  EXPECT_EQ(copy.m_nativeMask, e->m_props.m_nativeMask);
  EXPECT_EQ(copy.m_groupWord, e->m_props.m_groupWord);
  ASSERT_NE(groupOf(copy), nullptr);
  EXPECT_NE(groupOf(copy), group) << "a frozen copy of the group, not the group";

  // The original's values and its group change and go; the copy reads what it copied.
  props.setIdProperty(e->m_props, P::kPropLayer, 6, true);
  // From here on the group the record was linked to is detached, so the visual style 8 read below
  // can only come from the frozen group that the copy points to.
  scene.manager.detachStreamsGroup(group);
  props.clearProperties(e->m_props);
  EXPECT_EQ(*props.idProperty(copy, P::kPropLayer), 5u);
  EXPECT_TRUE(props.matrixProperty(copy, P::kPropTransform)->isEqualTo(move));
  EXPECT_EQ(*props.stringProperty(copy, P::kPropName), HxString(L"door"));
  EXPECT_EQ(*props.idProperty(groupOf(copy)->m_props, P::kPropVisualStyle), 8u);
  // The copy's nodes belong to no pool, so they are given back by this call rather than by
  // clearProperties; it leaves the record empty, with both masks zero and no head.
  props.deleteShallowCopy(copy);
  EXPECT_EQ(copy.m_nativeMask, 0);
  EXPECT_EQ(copy.m_groupWord, 0);
  EXPECT_EQ(copy.m_head, nullptr);

  // A record made a copy of itself gives its pooled nodes back.
  props.setIdProperty(e->m_props, P::kPropOwner, 11, true);
  const uint64_t withOwner = counters.count(Counters::kPropValueBytes);
  // Source and target are the same record, so its values have to be read before its old nodes are
  // let go. The record holds just the owner set since clearProperties, and the pooled bytes drop
  // by the 16 of that one value, while 11 stays readable from a standalone node.
  props.makeShallowCopy(e->m_props, e->m_props);
  EXPECT_EQ(counters.count(Counters::kPropValueBytes), withOwner - 16);
  EXPECT_EQ(*props.idProperty(e->m_props, P::kPropOwner), 11u);
  props.deleteShallowCopy(e->m_props);
}

TEST(ShallowProperties, AManagerCopiesAnotherManagersPropertiesOfAStream)
{
  SceneGraphFixture scene;
  HxSrRndSgSceneGraphGlobal second;
  HxSrRndSgStreamPropsManager& first = scene.manager.streamPropsManager();
  HxSrRndSgStreamPropsManager& mine = second.streamPropsManager();
  HxSrRndSgStream* s = scene.addStream();
  HxSrRndSgStream* lone = scene.addStream();
  // The fixture's stream comes with an expansion in the scene's manager; taking it away leaves the
  // stream with none, which the second refusal below needs.
  scene.manager.detachStreamExpand(lone);
  EXPECT_FALSE(second.shallowStreamPropertiesClone(nullptr));
  EXPECT_FALSE(second.shallowStreamPropertiesClone(lone)) << "no expansion to copy";
  // The order matters: the second manager attaches first, so its expansion is the stream's
  // original one when the scene's manager joins, and a manager does not copy from itself.
  second.attachStreamExpand(lone);
  scene.manager.attachStreamExpand(lone);
  EXPECT_FALSE(second.shallowStreamPropertiesClone(lone)) << "its own expansion is the original";
  second.detachStreamExpand(lone);

  HxSrRndSgExpand* original = hxSrRndSgFindExpand(s, &scene.manager);
  first.setIdProperty(original->m_props, P::kPropLayer, 5, true);
  first.setMatrixProperty(original->m_props, P::kPropTransform, HxGeMatrix3d::translation({0, 2, 0}), true);
  ASSERT_TRUE(second.shallowStreamPropertiesClone(s));
  HxSrRndSgExpand* copy = hxSrRndSgFindExpand(s, &second);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->m_flags & HxSrRndSgExpand::kShallowCopy);
  EXPECT_FALSE(second.shallowStreamPropertiesClone(s)) << "a copy already";
  EXPECT_EQ(*mine.idProperty(copy->m_props, P::kPropLayer), 5u);
  // The translation moves y by 2, and the fixture's default box starts at y 0, hence the minimum
  // of 2.
  EXPECT_EQ(copy->sceneExtents().minPoint().y, 2.0) << "placed by the copied transform";
  EXPECT_EQ(second.allocationCounters().count(Counters::kPropValueBytes), 0u);

  first.setIdProperty(original->m_props, P::kPropLayer, 6, true);
  EXPECT_EQ(*mine.idProperty(copy->m_props, P::kPropLayer), 5u);

  // Changing the copy in its own manager turns it into an ordinary record of its pools.
  const uint64_t style = 4;
  // The expansion object stays the same, so the pointer taken above remains usable: its shallow
  // flag goes, layer 5 is carried over, style 4 is added, and the pool count leaves zero.
  EXPECT_TRUE(second.setStreamIdProperty(s, P::kPropVisualStyle, &style));
  EXPECT_FALSE(copy->m_flags & HxSrRndSgExpand::kShallowCopy);
  EXPECT_EQ(*mine.idProperty(copy->m_props, P::kPropLayer), 5u);
  EXPECT_EQ(*mine.idProperty(copy->m_props, P::kPropVisualStyle), 4u);
  EXPECT_GT(second.allocationCounters().count(Counters::kPropValueBytes), 0u);
  second.detachStreamExpand(s);
  EXPECT_EQ(second.allocationCounters().count(Counters::kPropValueBytes), 0u);

  // Freeing a copy's expansion deletes its standalone nodes and leaves the original alone.
  ASSERT_TRUE(second.shallowStreamPropertiesClone(s));
  second.detachStreamExpand(s);
  EXPECT_EQ(hxSrRndSgFindExpand(s, &second), nullptr);
  // The original still has the 6 set after the first copy was made, although that copy and the
  // second one are both gone.
  EXPECT_EQ(*first.idProperty(original->m_props, P::kPropLayer), 6u);
}

} // namespace
