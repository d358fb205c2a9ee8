// Properties along the live path of nested block levels.

#include <gtest/gtest.h>

#include <map>

#include "FakeStateBranches.h"
#include "SceneGraphTestUtil.h"
#include "manager/HxSrRndStateBranchClientInterface.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"

namespace {

using P = HxSrRndSgStreamProps;
using Accessor = HxSrRndSgMultiPropsAccessor;

// An outer block level (the reference) and an inner one (a nested member) whose path
// data names the outer level as parent.
struct AccessorTest : ::testing::Test, SceneGraphFixture
{
  AccessorTest()
  {
    outer = addStream();
    inner = addStream();
    HxSrRndSgPathData* o = manager.attachStreamPathData(outer);
    o->m_stream = outer;
    HxSrRndSgPathData* i = manager.attachStreamPathData(inner);
    i->m_stream = inner;
    i->m_parent = expand(outer);
    expand(inner)->m_flags |= HxSrRndSgExpand::kMultiProps;
  }
  HxSrRndSgExpand* expand(HxSrRndSgStream* s) { return hxSrRndSgFindExpand(s, &manager); }
  P& props(HxSrRndSgStream* s) { return expand(s)->m_props; }
  HxSrRndSgStreamPropsManager& pm() { return manager.streamPropsManager(); }

  HxSrRndSgStream* outer = nullptr;
  HxSrRndSgStream* inner = nullptr;
};

TEST_F(AccessorTest, TransformsCombineOuterOnTheLeftAndPlainIdsOnlyWhenOneLevelSetsThem)
{
  EXPECT_EQ(Accessor(expand(inner)).numPropertyLevels(), 2u);
  EXPECT_TRUE(Accessor(expand(inner)).matrixValue(P::kPropTransform, P::kSourceAny).isEqualTo(HxGeMatrix3d::kIdentity));

  const HxGeMatrix3d move = HxGeMatrix3d::translation({5, 0, 0});
  HxGeMatrix3d scale = HxGeMatrix3d::kIdentity;
  scale(0, 0) = 2;
  pm().setMatrixProperty(props(outer), P::kPropTransform, move, true);
  pm().setMatrixProperty(props(inner), P::kPropTransform, scale, true);
  const HxGeMatrix3d combined = Accessor(expand(inner)).matrixValue(P::kPropTransform, P::kSourceAny);
  EXPECT_EQ(combined.transformPoint({1, 0, 0}).x, 7.0); // scaled first, then moved

  pm().setIdProperty(props(outer), P::kPropLayer, 4, true);
  EXPECT_EQ(Accessor(expand(inner)).idValue(P::kPropLayer, P::kSourceAny), 4u);
  pm().setIdProperty(props(inner), P::kPropLayer, 9, true);
  const Accessor both(expand(inner));
  EXPECT_EQ(both.idValue(P::kPropLayer, P::kSourceAny), 0u);       // two levels disagree
  EXPECT_EQ(both.idValue(P::kPropLayer, 0, 0, P::kSourceAny), 9u); // innermost first
  EXPECT_EQ(both.idValue(P::kPropLayer, 1, 0, P::kSourceAny), 4u);
  EXPECT_EQ(both.hasProperty(P::kPropLayer), 2u);
}

TEST_F(AccessorTest, AStateBranchCountsOnlyWhenItResolves)
{
  // An outer level's branch needs the rendition's branches to resolve for the inner owner;
  // a manager without a rendition has none, so the branch is absent though a level names it.
  pm().setIdProperty(props(outer), P::kPropHighlightBranch, 77, true);
  EXPECT_EQ(Accessor(expand(inner)).hasProperty(P::kPropHighlightBranch), 0u);
  EXPECT_EQ(Accessor(expand(inner)).idValue(P::kPropHighlightBranch, P::kSourceAny), 0u);
  // The innermost level's own branch is its value as it stands.
  pm().setIdProperty(props(inner), P::kPropHighlightBranch, 5, true);
  EXPECT_EQ(Accessor(expand(inner)).hasProperty(P::kPropHighlightBranch), 1u);
  EXPECT_EQ(Accessor(expand(inner)).idValue(P::kPropHighlightBranch, P::kSourceAny), 5u);
}

TEST_F(AccessorTest, ALevelWhosePropertiesComeFromSeveralLevelsNarrowsByItsCombinedOwner)
{
  FakeStateBranches branches;
  manager.setRendererConnection(&branches);
  branches.children[100] = {{5, 101}};
  branches.children[101] = {};
  // The inner level has no owner of its own; its expansion takes the outer one's.
  pm().setIdProperty(props(outer), P::kPropOwner, 5, true);
  pm().setIdProperty(props(outer), P::kPropHighlightBranch, 100, true);
  EXPECT_EQ(Accessor(expand(inner)).concatenateIdProp(P::kPropHighlightBranch, P::kSourceAny), 101u);
  EXPECT_EQ(Accessor(expand(inner)).idValue(P::kPropHighlightBranch, P::kSourceAny), 101u);
  EXPECT_EQ(Accessor(expand(inner)).hasProperty(P::kPropHighlightBranch), 1u);
  manager.setRendererConnection(nullptr);
}

TEST_F(AccessorTest, AnExpansionWithoutPathHasNoLevels)
{
  HxSrRndSgStream* plain = addStream();
  pm().setIdProperty(props(plain), P::kPropLayer, 4, true);
  const Accessor a(expand(plain));
  EXPECT_EQ(a.numPropertyLevels(), 0u);
  EXPECT_FALSE(a.hasProperty());
  EXPECT_EQ(a.idValue(P::kPropLayer, P::kSourceAny), 0u);
}

TEST_F(AccessorTest, AUnionIsAnsweredFromItsFirstMembersPath)
{
  pm().setIdProperty(props(outer), P::kPropSelectionStyle, 6, true);
  const uint64_t ids[] = {id(inner)};
  graph->appendStreams(ids, 1);
  HxSrRndSgRender* member = expand(inner)->renderIn(graph);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(HxSrRndSgUnion::getSelectionStyle(member), 6u); // from the outer level

  HxSrRndSgStream* unionStream = addStream();
  HxSrRndSgUnion* u = graph->attachUnion(unionStream, HxSrRndSgSceneGraph::kMainRoot, hxSrRndSgTreeNodeOf(member));
  u->appendGrouppedRender(member);
  EXPECT_EQ(Accessor(expand(unionStream)).idValue(P::kPropSelectionStyle, P::kSourceAny), 6u);
  graph->destroyUnion(u);
}

} // namespace

TEST_F(AccessorTest, LevelsKeptInAnExpansionOutliveThePathAndGoWithIt)
{
  const HxGeMatrix3d move = HxGeMatrix3d::translation({5, 0, 0});
  HxGeMatrix3d scale = HxGeMatrix3d::kIdentity;
  scale(0, 0) = 2;
  pm().setMatrixProperty(props(outer), P::kPropTransform, move, true);
  pm().setMatrixProperty(props(inner), P::kPropTransform, scale, true);
  pm().setIdProperty(props(outer), P::kPropLayer, 4, true);
  HxSrRndSgAllocationCounters& counters = manager.allocationCounters();
  const uint64_t before = counters.count(HxSrRndSgAllocationCounters::kPropValueBytes);

  HxSrRndSgStream* kept = addStream();
  HxSrRndSgExpand* keeper = expand(kept);
  keeper->m_props.initFrom(expand(inner), pm(), 0x1FF, P::kSourceAny);
  keeper->m_flags |= HxSrRndSgExpand::kMultiProps | HxSrRndSgExpand::kMultiPropsStorage;
  EXPECT_GT(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), before);

  // The live path changes; the kept levels answer as they were copied.
  pm().setMatrixProperty(props(outer), P::kPropTransform, HxGeMatrix3d::kIdentity, true);
  pm().resetProperty(props(outer), P::kPropLayer);
  const Accessor levels(keeper);
  EXPECT_EQ(levels.numPropertyLevels(), 2u);
  EXPECT_EQ(levels.matrixValue(P::kPropTransform, P::kSourceAny).transformPoint({1, 0, 0}).x, 7.0);
  EXPECT_EQ(levels.idValue(P::kPropLayer, P::kSourceAny), 4u);
  EXPECT_EQ(HxSrRndSgMultiPropsAccessor::expandIdValue(keeper, P::kPropLayer), 4u);
  // A branch kept in a storage counts per level that names it, resolved or not.
  HxSrRndSgStream* branched = addStream();
  pm().setIdProperty(props(outer), P::kPropHighlightBranch, 77, true);
  HxSrRndSgExpand* branchKeeper = expand(branched);
  branchKeeper->m_props.initFrom(expand(inner), pm(), 0x1FF, P::kSourceAny);
  branchKeeper->m_flags |= HxSrRndSgExpand::kMultiProps | HxSrRndSgExpand::kMultiPropsStorage;
  EXPECT_EQ(Accessor(branchKeeper).hasProperty(P::kPropHighlightBranch), 1u);
  EXPECT_EQ(Accessor(expand(inner)).hasProperty(P::kPropHighlightBranch), 0u);
  manager.detachStreamExpand(branched);
  pm().resetProperty(props(outer), P::kPropHighlightBranch);

  // Freeing the expansion gives every level's nodes and markers back.
  const uint64_t live = counters.count(HxSrRndSgAllocationCounters::kPropValueBytes);
  manager.detachStreamExpand(kept);
  EXPECT_EQ(hxSrRndSgFindExpand(kept, &manager), nullptr);
  EXPECT_LT(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), live);
  // Every node the storage took is back; only the outer layer's node went since.
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), before - 16);
}
