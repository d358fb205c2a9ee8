// Unions: their counters follow members in and out, and their stream flags, selection
// style and exploded flag follow the counters.

#include <gtest/gtest.h>

#include "SceneGraphTestUtil.h"

namespace {

using P = HxSrRndSgStreamProps;
using S = HxSrRndSgStream;
using R = HxSrRndSgRender;

// The union is a plain member filled in by hand, while its stream and the members' streams are
// real ones owned by the fixture's manager and graph. Tests group and ungroup renders directly on
// u and read the result from its counters, its flags and the union stream.
struct UnionTest : ::testing::Test, SceneGraphFixture
{
  UnionTest()
  {
    unionStream = addStream();
    const uint64_t ids[] = {id(unionStream)};
    graph->appendStreams(ids, 1);
    u.m_stream = unionStream;
    u.m_sceneGraph = graph;
    u.m_renderFlags = R::kUnordered | R::kUnion;
  }
  // The stream pointer was assigned directly, so it is cleared before u itself is destroyed, which
  // happens after this body.
  ~UnionTest() override { u.m_stream = nullptr; }

  // A member render over a new stream with the flags and, when non-zero, a selection style.
  R* member(uint16_t flags, uint64_t style = 0)
  {
    HxSrRndSgStream* s = addStream(HxGeExtents3d({0, 0, 0}, {1, 1, 1}), flags);
    const uint64_t ids[] = {id(s)};
    // The render returned below is the one the expand has in this graph, so the stream is put into
    // the graph first.
    graph->appendStreams(ids, 1);
    HxSrRndSgExpand* e = hxSrRndSgFindExpand(s, &manager);
    // Zero means no style at all: the property is then left unset, which differs from having a
    // style of value 0.
    if (style)
      manager.streamPropsManager().setIdProperty(e->m_props, P::kPropSelectionStyle, style, true);
    return e->renderIn(graph);
  }
  // Null when the union stream has no selection style, so callers check the pointer before reading
  // the value.
  const uint64_t* unionStyle() const
  {
    return manager.streamPropsManager().idProperty(hxSrRndSgFindExpand(unionStream, &manager)->m_props,
                                                   P::kPropSelectionStyle);
  }
  bool exploded() const { return u.m_renderFlags & R::kExplodedUnion; }

  HxSrRndSgStream* unionStream = nullptr;
  HxSrRndSgUnion u;
};

// Visibility reaches the union stream when at least one member has it; fading and highlighting
// only when both do. The union explodes whenever the members disagree on one of them: with one
// visible and one hidden member the stream is visible and the union exploded, while with both
// hidden it is neither.
TEST_F(UnionTest, FlagsFollowTheMembers)
{
  struct Case
  {
    const char* what;
    uint16_t a, b;
    uint16_t flags;
    bool exploded;
  };
  const Case cases[] = {
      {"all visible", S::kVisible, S::kVisible, S::kVisible, false},
      {"one visible", S::kVisible, 0, S::kVisible, true},
      {"none visible", 0, 0, 0, false},
      {"all faded", S::kVisible | S::kFaded, S::kVisible | S::kFaded, S::kVisible | S::kFaded, false},
      {"one faded", S::kVisible | S::kFaded, S::kVisible, S::kVisible, true},
      {"one highlighted", S::kVisible | S::kHighlighted, S::kVisible, S::kVisible, true},
      {"all highlighted", S::kVisible | S::kHighlighted, S::kVisible | S::kHighlighted, S::kVisible | S::kHighlighted,
       false},
  };
  for (const Case& c : cases) {
    R* a = member(c.a);
    R* b = member(c.b);
    u.appendGrouppedRender(a);
    u.appendGrouppedRender(b);
    EXPECT_EQ(unionStream->streamFlags(), c.flags) << c.what;
    EXPECT_EQ(exploded(), c.exploded) << c.what;
    EXPECT_EQ(u.counter(HxSrRndSgUnion::kMembers), 2) << c.what;
    // Both members leave before the next case, so each case starts from zero counters and an empty
    // member list.
    u.removeGrouppedRender(a);
    u.removeGrouppedRender(b);
    EXPECT_EQ(u.counter(HxSrRndSgUnion::kMembers), 0) << c.what;
    EXPECT_FALSE(a->m_renderFlags & R::kGrouped);
    EXPECT_EQ(u.m_firstMember, nullptr);
  }
}

// The styles in use are kept as a bit mask, style n as bit n: style 3 alone gives 8, styles 3 and
// 5 together 40. More than one bit means the members can't share one look, so the union explodes.
TEST_F(UnionTest, OneSelectionStyleBecomesTheUnionsAndASecondExplodesIt)
{
  const uint16_t lit = S::kVisible | S::kHighlighted;
  R* a = member(lit, 3);
  R* b = member(lit, 3);
  u.appendGrouppedRender(a);
  u.appendGrouppedRender(b);
  ASSERT_NE(unionStyle(), nullptr);
  EXPECT_EQ(*unionStyle(), 3u);
  EXPECT_FALSE(exploded());

  R* c = member(lit, 5);
  u.appendGrouppedRender(c);
  EXPECT_TRUE(exploded());
  EXPECT_EQ(*unionStyle(), 3u); // left alone while mixed

  // Taking the odd one out brings back one style; taking a style-3 member out keeps it.
  u.removeGrouppedRender(c);
  EXPECT_EQ(u.m_selectionStyles, 1u << 3);
  EXPECT_FALSE(exploded());
  R* d = member(lit, 3);
  u.appendGrouppedRender(d);
  // Member a leaves, but b and d still use style 3, so its bit must stay. Clearing it with the
  // first member to leave would lose the style for the others.
  u.removeGrouppedRender(a);
  EXPECT_EQ(u.m_selectionStyles, 1u << 3);

  // Members highlighted without a style take the union's style away.
  u.removeGrouppedRender(b);
  u.removeGrouppedRender(d);
  // The union is empty before this member joins. It is highlighted but has no style, so the style
  // 3 left on the union stream from before has to be removed.
  u.appendGrouppedRender(member(lit));
  EXPECT_EQ(unionStyle(), nullptr);
}

TEST_F(UnionTest, StubsAndStateBranchesExplodeTheUnion)
{
  R* a = member(S::kVisible);
  R* b = member(S::kVisible);
  u.appendGrouppedRender(a);
  u.appendGrouppedRender(b);
  EXPECT_FALSE(exploded());

  // A stub takes b's place: it counts only as member and stub.
  R stub;
  stub.m_stream = b->m_stream;
  stub.m_renderFlags = R::kStub | R::kGrouped;
  stub.m_union = &u;
  // The stub takes over b's position in the member list: a stays first and the stub becomes last.
  // Members remain 2, but visible drops to 1, since only a still counts as a visible member.
  u.substituteGrouppedRender(b, &stub);
  EXPECT_EQ(u.m_firstMember, a);
  EXPECT_EQ(u.m_lastMember, &stub);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kMembers), 2);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kStubs), 1);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kVisible), 1);
  EXPECT_FALSE(b->m_renderFlags & R::kGrouped);
  EXPECT_TRUE(exploded());
  // With the stub gone only a is left, and a single plain visible member gives no reason to
  // explode.
  u.removeGrouppedRender(&stub);
  EXPECT_FALSE(exploded());

  R* branched = member(S::kVisible);
  // The branch is written to the properties before the render joins, so it is the joining that has
  // to count it.
  manager.streamPropsManager().setIdProperty(branched->expand()->m_props, P::kPropVisibilityBranch, 4, true);
  u.appendGrouppedRender(branched);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kSecondBranch), 1);
  EXPECT_TRUE(exploded());
  u.removeGrouppedRender(branched);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kSecondBranch), 0);
  EXPECT_FALSE(exploded());
}

// Counters are raised when a member joins and lowered when it leaves, by what its properties say
// at that moment. A property changed in between must therefore adjust the counter at once;
// otherwise the leaving member would take away something never added.
TEST_F(UnionTest, PropertyChangesOfGroupedMembersReachTheirUnion)
{
  // A branch given to a member after it joined explodes the union, and taking it away or
  // the member out leaves the counter at zero, not wrapped round.
  R* a = member(S::kVisible);
  R* b = member(S::kVisible);
  u.appendGrouppedRender(a);
  u.appendGrouppedRender(b);
  const uint64_t branch = 4;
  // Setting the property through the manager, by stream, is what carries the change on to the
  // union of the grouped render. A null value, as used below, removes the property.
  EXPECT_TRUE(manager.setStreamIdProperty(a->m_stream, P::kPropVisibilityBranch, &branch));
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kSecondBranch), 1);
  EXPECT_TRUE(exploded());
  EXPECT_TRUE(manager.setStreamIdProperty(a->m_stream, P::kPropVisibilityBranch, nullptr));
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kSecondBranch), 0);
  EXPECT_FALSE(exploded());
  // The highlight branch has a counter of its own, kFirstBranch, apart from the kSecondBranch used
  // for the visibility branch. Here b leaves with its branch still set, so the removal itself must
  // bring the counter from 1 to 0.
  EXPECT_TRUE(manager.setStreamIdProperty(b->m_stream, P::kPropHighlightBranch, &branch));
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kFirstBranch), 1);
  u.removeGrouppedRender(b);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kFirstBranch), 0);
  EXPECT_FALSE(exploded());

  // The same through a property group that the member joins and leaves.
  HxSrRndSgStreamPropsGroup* group = manager.attachStreamsGroup();
  // The group gets the branch while it has no streams, so the counter can only rise when a's
  // stream joins it.
  EXPECT_TRUE(manager.setStreamsGroupIdProperty(group, P::kPropVisibilityBranch, &branch));
  HxSrRndSgStream* const joining[] = {a->m_stream};
  manager.attachStreamsGroupStreams(group, joining, 1);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kSecondBranch), 1);
  EXPECT_TRUE(exploded());
  manager.detachStreamsGroupStreams(group, joining, 1);
  EXPECT_EQ(u.counter(HxSrRndSgUnion::kSecondBranch), 0);
  EXPECT_FALSE(exploded());
  manager.detachStreamsGroup(group);
  // Taking a out empties the union, so the styles checked next come from c and d alone.
  u.removeGrouppedRender(a);

  // A highlighted member's new selection style moves the union's style with it.
  const uint16_t lit = S::kVisible | S::kHighlighted;
  R* c = member(lit, 3);
  R* d = member(lit, 3);
  u.appendGrouppedRender(c);
  u.appendGrouppedRender(d);
  const uint64_t five = 5;
  // Only c moves, so the mask holds both styles: 8 for d's style 3 and 32 for c's style 5. Once d
  // follows, 32 is left and the union closes up again with style 5.
  EXPECT_TRUE(manager.setStreamIdProperty(c->m_stream, P::kPropSelectionStyle, &five));
  EXPECT_EQ(u.m_selectionStyles, (1u << 3) | (1u << 5));
  EXPECT_TRUE(exploded());
  EXPECT_TRUE(manager.setStreamIdProperty(d->m_stream, P::kPropSelectionStyle, &five));
  EXPECT_EQ(u.m_selectionStyles, 1u << 5);
  EXPECT_FALSE(exploded());
  ASSERT_NE(unionStyle(), nullptr);
  EXPECT_EQ(*unionStyle(), 5u);
}

TEST_F(UnionTest, ADyingUnionKeepsItsStreamFlags)
{
  R* a = member(S::kVisible);
  u.appendGrouppedRender(a);
  u.m_renderFlags |= R::kUnionDying;
  u.appendGrouppedRender(member(0));
  EXPECT_EQ(unionStream->streamFlags(), S::kVisible);
  EXPECT_TRUE(exploded()); // the exploded flag still follows
  // This leaves only the hidden member. A living union would lose its visible flag now; the dying
  // one keeps the flags its stream had when it was marked.
  u.removeGrouppedRender(a);
  EXPECT_EQ(unionStream->streamFlags(), S::kVisible);
}

// The flags are toggled on the streams, not on the union, and must still reach it. After the first
// toggle one of two members is hidden, so the union explodes; after the second they agree again,
// and the union stream loses its own visible flag.
TEST_F(UnionTest, MemberFlagChangesReachTheUnionFlags)
{
  R* a = member(S::kVisible);
  R* b = member(S::kVisible);
  u.appendGrouppedRender(a);
  u.appendGrouppedRender(b);
  manager.toggleStreamFlag(a->m_stream, kSgFlagVisibility, false);
  EXPECT_TRUE(exploded());
  manager.toggleStreamFlag(b->m_stream, kSgFlagVisibility, false);
  EXPECT_FALSE(exploded());
  EXPECT_EQ(unionStream->streamFlags() & S::kVisible, 0);
}

TEST_F(UnionTest, StubsRecordTheSubStreamsTakenOutOfTheUnionStream)
{
  using Settings = HxSrRndSgSceneGraphGlobalSettings;
  for (const bool purging : {false, true}) {
    uint32_t& flags = manager.globalSettings().m_flags;
    // Only the purge bit is set or cleared; the other settings in the word stay as they are.
    flags = purging ? flags | Settings::kPurgeGrouped : flags & ~uint32_t(Settings::kPurgeGrouped);
    R* a = member(S::kVisible);
    R* b = member(S::kVisible);
    u.appendGrouppedRender(a);
    u.appendGrouppedRender(b);
    // Unlike the hand-made stub of the earlier test, this one is created by the manager, which
    // puts it in b's place in the union and ungroups b.
    R* stub = manager.attachGrouppedRenderStub(b);
    EXPECT_EQ(stub->m_stream, b->m_stream);
    EXPECT_EQ(stub->m_union, &u);
    EXPECT_EQ(stub->m_renderFlags & (R::kStub | R::kGrouped), R::kStub | R::kGrouped);
    EXPECT_FALSE(b->m_renderFlags & R::kGrouped);
    EXPECT_EQ(u.m_lastMember, stub);
    // The removal is recorded only when grouped data is purged. With the setting off, b is
    // ungrouped just the same, but no entry is made.
    EXPECT_EQ(manager.isUnionSubStreamRemoved(unionStream, id(b->m_stream)), purging);
    // Id 0 names no particular sub-stream: it asks whether the union stream has entries at all.
    EXPECT_EQ(manager.isUnionSubStreamRemoved(unionStream, 0), purging);
    EXPECT_FALSE(manager.isUnionSubStreamRemoved(unionStream, id(a->m_stream)));

    // Ungrouping the stub gives it back; the union counts only a again.
    manager.detachGrouppedRenderStub(stub);
    EXPECT_EQ(u.counter(HxSrRndSgUnion::kMembers), 1);
    EXPECT_EQ(u.counter(HxSrRndSgUnion::kStubs), 0);
    u.removeGrouppedRender(a);
  }
  // Destroying the union stream forgets its entries.
  const uint64_t gone[] = {id(unionStream)};
  graph->removeStreams(gone, 1);
  EXPECT_FALSE(manager.isUnionSubStreamRemoved(unionStream, 0));
}

} // namespace
