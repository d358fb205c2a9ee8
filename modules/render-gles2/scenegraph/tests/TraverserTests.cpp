// The traverser implementation's injections stay balanced, exploded sections open and
// close once, and traverse filters decide as their flags say.

#include <gtest/gtest.h>

#include <string>

#include "core/HxSrRndSgError.h"
#include "kit/HxError.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "queries/HxSrRndSgQuery.h"
#include "queries/HxSrRndSgVolumes.h"
#include "traversal/HxSrRndSgRedirectionTraverser.h"
#include "traversal/HxSrRndSgTraverseFilter.h"
#include "traversal/HxSrRndSgTraverser.h"

namespace {

// Logs every injection and entrance as one short token.
class Recorder : public HxSrRndSgTraverserImpl {
 public:
  // The last argument is a pointer to the depth given to renders that carry no order of their own.
  // With none passed, the tests using this recorder have no default depth.
  explicit Recorder(HxSrRndSgQuery* query = nullptr, const float* def = nullptr)
      : HxSrRndSgTraverserImpl(query, nullptr, 2, nullptr, def) {
    // Tests build the recorder as a local variable, so it holds one reference on itself from the
    // start and no reference has to be handed over by an owner.
    addRef();
  }
  // The recorder tests work on one level and don't descend, so there is no copy to make.
  HxSrRndSgTraverser* copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const override {
    return nullptr;
  }
  // The depth is logged in whole tenths to keep fractions out of the token: 3.0 becomes "o30" and
  // 9.5 becomes "o95".
  void injectDrawOrder(double d) override { log += "o" + std::to_string(int(d * 10)) + " "; }
  void injectMultiDrawOrder() override { log += "m "; }
  // A matrix is identified by its x translation alone, cut to an integer, so a shift of 7 along x
  // logs as "push7". Matrices in one test need different whole x shifts to be told apart.
  void injectXformPush(const HxGeMatrix3d* m) override { log += "push" + std::to_string(int((*m)(0, 3))) + " "; }
  void injectXformPop() override { log += "pop "; }
  void injectExploded() override { log += "[ "; }
  void injectNonExploded() override { log += "] "; }
  int entranceImpl(HxSrRndSgRender*) override {
    log += "r ";
    return 1;
  }
  std::string log;
};

// Both base flags are set because a union is itself an unordered render; the filter tests rely on
// that to show that a union isn't taken for an auxiliary render. A non-zero modifiers value makes
// the union a modified one.
HxSrRndSgUnion makeUnion(uint16_t extraFlags, uint8_t modifiers) {
  HxSrRndSgUnion u;
  u.m_renderFlags = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion | extraFlags;
  u.m_modifiers = modifiers;
  return u;
}

// Expected log, entrance by entrance: the ordered render gives "o30 r", the auxiliary one takes
// the default depth, "o95 r". The exploded union opens a section, "m [ r". The modified union
// stays inside it, "m r", while the plain one closes it before being drawn, "m ] r". The second
// exploded union opens a new section, "m [ r".
TEST(TraverserImpl, DrawOrdersAndExplodedSections) {
  const float def = 9.5f;
  Recorder t(nullptr, &def);
  HxSrRndSgRender ordered;
  ordered.m_depthKey = 3.0f;
  HxSrRndSgRender aux;
  aux.m_renderFlags = HxSrRndSgRender::kUnordered;
  HxSrRndSgUnion exploded = makeUnion(HxSrRndSgRender::kExplodedUnion, 0);
  HxSrRndSgUnion modified = makeUnion(0, 1);
  HxSrRndSgUnion plain = makeUnion(0, 0);
  for (HxSrRndSgRender* r : {static_cast<HxSrRndSgRender*>(&ordered), &aux, static_cast<HxSrRndSgRender*>(&exploded),
                             static_cast<HxSrRndSgRender*>(&modified), static_cast<HxSrRndSgRender*>(&plain),
                             static_cast<HxSrRndSgRender*>(&exploded)})
    EXPECT_EQ(t.entrance(r), 1);
  // The last union entered was exploded, so its section is still open here. Completing the
  // traversal has to write the final "]", or the injections would end unbalanced.
  t.completeTraversing(nullptr);
  EXPECT_EQ(t.log, "o30 r o95 r m [ r m r m ] r m [ r ] ");
}

// Stages nest: the native transform is pushed on top of the group transform. Changing the group
// while a native one is in force therefore has to pop both, 7 and then 1, before pushing 2.
TEST(TraverserImpl, TransformStagesPushOnlyOnChangeAndEndBalanced) {
  Recorder t;
  auto& b = t.balancer();
  HxGeMatrix3d a = HxGeMatrix3d::translation({1, 0, 0});
  // A separate object with equal entries, so the comparison below has to be made on the matrix
  // contents.
  HxGeMatrix3d sameAsA = a;
  HxGeMatrix3d other = HxGeMatrix3d::translation({2, 0, 0});
  HxGeMatrix3d native = HxGeMatrix3d::translation({7, 0, 0});
  b.setStageXformByValue(HxSrRndSgTraverserImpl::kGroupXform, a);
  b.applyChanges();
  b.setStageXformByValue(HxSrRndSgTraverserImpl::kGroupXform, sameAsA);  // equal: no change
  EXPECT_FALSE(b.hasChanges());
  b.setStageXform(HxSrRndSgTraverserImpl::kNativeXform, &native);
  b.applyChanges();
  // Both stage changes are made before a single applyChanges, which yields "pop pop push2". The
  // native stage is now empty, so 7 isn't pushed again over the new group transform.
  b.setStageXform(HxSrRndSgTraverserImpl::kNativeXform, nullptr);
  b.setStageXform(HxSrRndSgTraverserImpl::kGroupXform, &other);  // replaces the top of stage 1
  b.applyChanges();
  // Finalizing pops what is still pushed, here only the 2, so that pushes and pops match: three of
  // each.
  b.finalize();
  EXPECT_EQ(t.log, "push1 push7 pop pop push2 pop ");
}

TEST(TraverserImpl, PoppingAnEmptyStageIsRefused) {
  Recorder t;
  try {
    t.balancer().popStageXform(HxSrRndSgTraverserImpl::kQueryLevel);
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgCountBelowZero);
  }
  try {
    t.increaseQueryLevel(nullptr);  // no query
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgMissingObject);
  }
  // A refused call must fail before it injects anything, so the log stays empty.
  EXPECT_EQ(t.log, "");
}

TEST(TraverseFilter, DecisionsByFlags) {
  // The generators hand over a reference with the filter; adopting takes that reference over
  // without adding another.
  auto own = [](HxSrRndSgTraverseFilter* f) { return HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(f); };
  auto noAux = own(HxSrRndSgTraverseFilter::generateAuxRendersFilter(false));
  auto onlyAux = own(HxSrRndSgTraverseFilter::generateAuxRendersFilter(true));
  auto pass = own(HxSrRndSgTraverseFilter::generatePassThroughFilter());
  auto reject = own(HxSrRndSgTraverseFilter::generateRejectionFilter());
  HxSrRndSgRender ordered, aux;
  aux.m_renderFlags = HxSrRndSgRender::kUnordered;
  HxSrRndSgUnion u = makeUnion(0, 0);
  struct Case {
    const HxSrRndSgTraverseFilter* filter;
    const HxSrRndSgRender* render;
    int accepted;
  };
  // The auxiliary filter with false passes ordered renders and unions and drops plain unordered
  // renders; with true it does the reverse for the two cases tried. The union u has the unordered
  // flag set too, so the union flag must be looked at as well.
  const Case cases[] = {{noAux.get(), &ordered, 1}, {noAux.get(), &aux, 0},   {noAux.get(), &u, 1},
                        {onlyAux.get(), &aux, 1},   {onlyAux.get(), &u, 0},   {pass.get(), &aux, 1},
                        {reject.get(), &ordered, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.filter->accept(c.render), c.accepted);
  // A clone of only the decision keeps the filter's verdict.
  EXPECT_EQ(own(pass->cloneFilter(false, false, false, false, true, false))->accept(&aux), 1);
  // The rejecting clone has to be checked beside the passing one: a clone that lost its decision
  // and fell back to one fixed answer would fail one of the two.
  EXPECT_EQ(own(reject->cloneFilter(false, false, false, false, true, false))->accept(&aux), 0);
  // The custom function decides when no test does, inverted on request.
  auto custom = own(HxSrRndSgTraverseFilter::generatePassThroughFilter());
  custom->m_filterFlags = HxSrRndSgTraverseFilter::kCustomFunction | HxSrRndSgTraverseFilter::kInvert;
  custom->m_function = [](void*, const HxSrRndSgRender* r) { return int(r->m_depthKey > 1); };
  // Depth 2 is greater than 1, so the function answers 1 and the inversion turns that into 0.
  ordered.m_depthKey = 2;
  EXPECT_EQ(custom->accept(&ordered), 0);
}

// The intersections filter passes what lacks one of its kinds; what carries them all passes
// only when the filter queues its intersections.
TEST(TraverseFilter, IntersectionsFilterSelectsByTheKindsItCarries) {
  // With kinds 0x81, the plain stream has bit 0x01 but lacks 0x80, while the marked stream carries
  // both bits. One shared bit is thus not enough to count as carrying the kinds.
  HxSrRndSgStream plain, marked;
  plain.setDisplayFlags(0x01);
  marked.setDisplayFlags(0x81);
  HxSrRndSgRender lacking, carrying;
  lacking.m_stream = &plain;
  carrying.m_stream = &marked;
  struct Case {
    uint16_t kinds;
    bool generate;
    int lackingAccepted, carryingAccepted;
  };
  // With kinds 0 there is nothing a stream could lack, so both renders count as carrying them all
  // and the generate flag alone decides: 0 and 0 without it, 1 and 1 with it.
  const Case cases[] = {{0x81, false, 1, 0}, {0x81, true, 1, 1}, {0, false, 0, 0}, {0, true, 1, 1}};
  for (const Case& c : cases) {
    auto filter = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(
        HxSrRndSgTraverseFilter::generateIntersectionsFilter(c.kinds, c.generate));
    EXPECT_EQ(filter->accept(&lacking), c.lackingAccepted) << c.kinds << " " << c.generate;
    EXPECT_EQ(filter->accept(&carrying), c.carryingAccepted) << c.kinds << " " << c.generate;
  }
  lacking.m_stream = carrying.m_stream = nullptr;  // the streams are not counted here
}

TEST(TraverseFilter, ChainsAreSharedAndEdited) {
  Recorder t;
  auto a = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generatePassThroughFilter());
  auto b = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generateAuxRendersFilter(false));
  // A null filter is accepted and ignored; the last check of this test confirms that it didn't
  // enter the chain.
  t.appendFilter(nullptr);
  t.appendFilter(a.get());
  t.appendFilter(b.get());
  EXPECT_TRUE(t.hasFilter(b.get()));
  HxSrRndSgRender aux;
  aux.m_renderFlags = HxSrRndSgRender::kUnordered;
  // The pass-through filter accepts this render and the auxiliary filter rejects it: one rejection
  // in the chain is enough. Once that filter is removed, the same render passes.
  EXPECT_FALSE(t.filtersAccept(&aux));
  t.removeFilter(b.get());
  EXPECT_FALSE(t.hasFilter(b.get()));
  EXPECT_TRUE(t.filtersAccept(&aux));
  EXPECT_FALSE(t.hasFilter(nullptr));
}

}  // namespace

namespace {

// A target that counts what reaches it and answers its traversal calls with fixed codes.
class CountingTarget : public HxSrRndSgTraverser
{
public:
  CountingTarget(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, HxSrRndSgTraverser* parent = nullptr)
      : HxSrRndSgTraverser(query, filter, kModeSingle, parent)
  {}
  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override
  {
    auto* t = new CountingTarget(query, filter, parent);
    // The caller adopts the returned copy, so it must leave here already carrying the reference
    // that the caller will drop.
    t->addRef();
    return t;
  }
  // The codes 5, 7 and 3 differ from one another and from the 0 and 1 the redirection gives by
  // itself, so a test can tell a forwarded call from one answered on the way.
  int beginTraversing(HxSrRndSgSceneGraph*) override { return 5; }
  int completeTraversing(HxSrRndSgSceneGraph*) override { return 7; }
  int entrance(HxSrRndSgRender*) override
  {
    ++entered;
    return 3;
  }
  int entered = 0;
};

TEST(RedirectionTraverser, ForwardsWhatTheTargetsFiltersAccept)
{
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(
      new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {1, 1, 1})), nullptr));
  query->addRef();
  auto noAux = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generateAuxRendersFilter(false));
  auto target = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(new CountingTarget(query.get(), noAux.get()));
  target->addRef();
  auto* counting = static_cast<CountingTarget*>(target.get());

  auto redirect = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(new HxSrRndSgRedirectionTraverser(target.get()));
  redirect->addRef();
  // The redirection was given only the target, so its query, filter and mode all come from there.
  EXPECT_EQ(redirect->query(), query.get());
  EXPECT_EQ(redirect->filter(), noAux.get());
  EXPECT_EQ(redirect->traverseMode(), uint32_t(HxSrRndSgTraverser::kModeSingle));
  EXPECT_EQ(redirect->beginTraversing(nullptr), 5);
  EXPECT_EQ(redirect->completeTraversing(nullptr), 7);
  HxSrRndSgRender ordered, aux;
  aux.m_renderFlags = HxSrRndSgRender::kUnordered;
  EXPECT_EQ(redirect->entrance(&ordered), 3);
  EXPECT_EQ(redirect->entrance(&aux), 1); // rejected by the target's filter: passed over
  EXPECT_EQ(counting->entered, 1);

  // One level deeper, the copy redirects to the target's own deeper level.
  auto deeper = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(redirect->copy(nullptr, nullptr, nullptr));
  // The copy was asked for with three nulls, yet it gets a target of its own: a copy of the first
  // target, with the first target as parent.
  auto* deeperTarget = static_cast<HxSrRndSgRedirectionTraverser*>(deeper.get())->target();
  ASSERT_NE(deeperTarget, nullptr);
  EXPECT_EQ(deeperTarget->parent(), target.get());
  EXPECT_EQ(deeper->entrance(&ordered), 3);
  // The deeper entrance was counted by the target's copy, which has its own counter, so the
  // original still stands at 1.
  EXPECT_EQ(counting->entered, 1);

  // Query levels are the target's.
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({5, 0, 0});
  // Raising the level through the redirection changes the target's current query, and the one
  // returned is that new query, not the one the target was built with.
  HxSrRndSgQuery* inner = redirect->increaseQueryLevel(&shift);
  EXPECT_EQ(inner, target->query());
  EXPECT_NE(inner, query.get());
  HxSrRndSgQuery* outer = redirect->decreaseQueryLevel();
  EXPECT_EQ(outer, target->query());
  // After going back down, the redirection must report the target's current query too; a query
  // remembered from before the level change would be stale.
  EXPECT_EQ(redirect->query(), outer);
}

TEST(RedirectionTraverser, WithoutATargetOffersNothingAndATargetNeedsAQuery)
{
  auto lone = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(new HxSrRndSgRedirectionTraverser(nullptr));
  lone->addRef();
  HxSrRndSgRender render;
  // With no target to ask, the mode falls back to unions, and the traversal calls below answer 0
  // or null instead of reaching through a null pointer.
  EXPECT_EQ(lone->traverseMode(), uint32_t(HxSrRndSgTraverser::kModeUnions));
  EXPECT_EQ(lone->entrance(&render), 0);
  EXPECT_EQ(lone->beginTraversing(nullptr), 0);
  EXPECT_EQ(lone->completeTraversing(nullptr), 0);
  EXPECT_EQ(lone->increaseQueryLevel(nullptr), nullptr);
  auto copy = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(lone->copy(nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<HxSrRndSgRedirectionTraverser*>(copy.get())->target(), nullptr);

  // This target has no query, which the redirection requires, so the constructor must throw. A
  // null target is allowed; a target without a query is not.
  auto blind = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(new CountingTarget(nullptr, nullptr));
  blind->addRef();
  try {
    HxSrRndSgRedirectionTraverser refused(blind.get());
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgMissingObject);
  }
}

} // namespace
