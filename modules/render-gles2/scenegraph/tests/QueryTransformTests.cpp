// Query transforms classify their matrices, map by their form and compute their inverse
// once, safely across threads; a singular one maps back through the identity. Query levels
// nest.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "queries/HxSrRndSgQuery.h"
#include "queries/HxSrRndSgSequentialQuery.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
using T = HxSrRndSgQueryTransform;

// Only the diagonal is written; the rest stays that of the default matrix, the identity. A factor
// of 0 makes the result singular.
HxGeMatrix3d diagonal(double s)
{
  HxGeMatrix3d m;
  m(0, 0) = m(1, 1) = m(2, 2) = s;
  return m;
}

TEST(QueryTransform, ClassifiesMatrices)
{
  HxGeMatrix3d rotation;
  rotation(0, 0) = 0, rotation(0, 1) = -1, rotation(1, 0) = 1, rotation(1, 1) = 0;
  HxGeMatrix3d projective;
  // An entry in the bottom row makes w depend on z, here w = 1 - 0.1 z, so a point at z = 5 is
  // divided by 0.5.
  projective(3, 2) = -0.1;
  struct Case
  {
    const char* name;
    HxGeMatrix3d m;
    uint16_t flags;
  };
  // HxGeMatrix3d() is a separate object equal to the identity, so it must be recognised by value;
  // the check after the loop passes the constant kIdentity itself.
  const Case cases[] = {
      {"copy of the identity", HxGeMatrix3d(), T::kIdentity},
      {"translation", HxGeMatrix3d::translation({1, 2, 3}), T::kTranslation},
      {"scale 2", diagonal(2), T::kScaling},
      {"rotation by 90 about z", rotation, T::kGeneral | T::kScaling},
      {"projective", projective, T::kProjective},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T t(c.m, false);
    EXPECT_EQ(t.flags() & 0x3F, c.flags);
  }
  EXPECT_EQ(T(HxGeMatrix3d::kIdentity, false).flags() & 0x3F, T::kIdentity);
}

TEST(QueryTransform, MapsByFormAndBack)
{
  T translate(HxGeMatrix3d::translation({1, 2, 3}), false);
  HxGePoint3d p(1, 1, 1);
  HxGeVector3d v(1, 1, 1);
  translate.transformPoints(&p, &p, 1);
  translate.transformVectors(&v, &v, 1);
  EXPECT_EQ(p, HxGePoint3d(2, 3, 4));
  EXPECT_EQ(v, HxGeVector3d(1, 1, 1));
  translate.untransformPoints(&p, &p, 1);
  translate.untransformVectors(&v, &v, 1);
  EXPECT_TRUE(p.isEqualTo({1, 1, 1}));
  EXPECT_EQ(v, HxGeVector3d(1, 1, 1));
  EXPECT_TRUE(translate.flags() & T::kInverseValid);

  // The second argument says whether transform() may compose into the object: true here, while
  // translate was built with false and ignores the call further down.
  T scale(diagonal(2), true);
  HxGePoint3d q(1, 2, 3);
  scale.transformPoints(&q, &q, 1);
  EXPECT_EQ(q, HxGePoint3d(2, 4, 6));
  scale.transform(HxGeMatrix3d::translation({1, 0, 0})); // composed after the scale
  // The order shows in the numbers: (1, 1, 1) scales to (2, 2, 2) and then shifts to (3, 2, 2).
  // Shifting first would give (4, 2, 2).
  HxGePoint3d r(1, 1, 1);
  scale.transformPoints(&r, &r, 1);
  EXPECT_EQ(r, HxGePoint3d(3, 2, 2));
  EXPECT_EQ(scale.flags() & 0x3F, T::kScaling | T::kTranslation);
  translate.transform(diagonal(5)); // not transformable: ignored
  EXPECT_EQ(translate.flags() & 0x3D, T::kTranslation);
}

// A block inserted at zero scale: selection maps hits back through the identity instead of
// failing, and the inverse counts as computed.
TEST(QueryTransform, SingularMatrixMapsBackThroughTheIdentity)
{
  // Scaling by 0 comes first, so the matrix sends every point to (4, 0, 0) and has no inverse. The
  // fallback drops the translation as well: the point comes back as (1, 2, 3), not shifted by -4.
  T flat(HxGeMatrix3d::translation({4, 0, 0}) * diagonal(0), false);
  HxGePoint3d p(1, 2, 3);
  EXPECT_NO_THROW(flat.untransformPoints(&p, &p, 1));
  EXPECT_EQ(p, HxGePoint3d(1, 2, 3));
  EXPECT_TRUE(flat.flags() & T::kInverseValid);
  HxSrRndSgSphere s{{1, 1, 1}, 2};
  flat.untransformSphere(s);
  EXPECT_EQ(s.centre, HxGePoint3d(1, 1, 1));
  EXPECT_DOUBLE_EQ(s.radius, 2.0);
}

TEST(QueryTransform, SpheresAndBoxesMapBothWays)
{
  // The right factor applies first: (1, 2, 3) doubles to (2, 4, 6) and moves to (12, 4, 6), and
  // the radius 1.5 becomes 3.
  const HxGeMatrix3d m = HxGeMatrix3d::translation({10, 0, 0}) * diagonal(2);
  T t(m, false);
  HxSrRndSgSphere s{{1, 2, 3}, 1.5};
  t.transformSphere(s);
  EXPECT_TRUE(s.centre.isEqualTo({12, 4, 6}));
  EXPECT_DOUBLE_EQ(s.radius, 3.0);
  t.untransformSphere(s);
  EXPECT_TRUE(s.centre.isEqualTo({1, 2, 3}));
  EXPECT_NEAR(s.radius, 1.5, 1e-12);

  HxSrRndSgOBB box;
  box.centre = {1, 1, 1};
  box.half[0] = 1, box.half[1] = 2, box.half[2] = 3;
  t.transformOBB(box);
  EXPECT_TRUE(box.centre.isEqualTo({12, 2, 2}));
  EXPECT_NEAR(box.half[1], 4.0, 1e-12);
  t.untransformOBB(box);
  EXPECT_TRUE(box.centre.isEqualTo({1, 1, 1}));
  EXPECT_NEAR(box.half[2], 3.0, 1e-12);
  EXPECT_TRUE(box.axis[0].isEqualTo(HxGeVector3d::kXAxis));

  T identity(HxGeMatrix3d::kIdentity, false);
  HxSrRndSgSphere same{{1, 2, 3}, 1.5};
  identity.untransformSphere(same);
  EXPECT_EQ(same.centre, HxGePoint3d(1, 2, 3));
}

// The shared identity is handed out, not copied, and nothing composes into it.
TEST(QueryTransform, StubIsOneIdentityForTheWholeRun)
{
  T* stub = T::queryTransformStub();
  ASSERT_EQ(stub, T::queryTransformStub());
  EXPECT_EQ(stub->flags() & 0x7F, T::kIdentity);
  const uint32_t refs = stub->numRefs();
  T* copy = stub->clone();
  // Both calls return the stub itself with one more reference, even when a scale of 3 is asked
  // for. Each result therefore needs its own release, or the count stays raised for the rest of
  // the run.
  T* moved = stub->transformedClone(diagonal(3));
  EXPECT_EQ(copy, stub);
  EXPECT_EQ(moved, stub);
  EXPECT_EQ(stub->numRefs(), refs + 2);
  stub->transform(diagonal(3));
  EXPECT_EQ(stub->flags() & 0x7F, T::kIdentity);
  copy->release();
  moved->release();
  EXPECT_EQ(stub->numRefs(), refs);
  EXPECT_GE(refs, 1u);
}

TEST(QueryTransform, ThreadsSharingAFreshTransformSeeOneInverse)
{
  // The shear at (0, 1) makes the matrix more than a scale and a shift, yet it stays invertible.
  // Untransforming (9, 1, 6) gives z = (6 - 2) / 4 = 1, y = (1 + 3) / 4 = 1 and x = (9 - 5 - 0.5)
  // / 4 = 0.875.
  HxGeMatrix3d m = HxGeMatrix3d::translation({5, -3, 2}) * diagonal(4);
  m(0, 1) = 0.5;
  for (int round = 0; round < 50; ++round) {
    // A new transform for each round has no inverse yet, so the eight threads can meet at its
    // first computation; reusing one would test that only once.
    T shared(m, false);
    std::vector<HxGePoint3d> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
      threads.emplace_back([&shared, &results, i] {
        HxGePoint3d p(9, 1, 6);
        shared.untransformPoints(&p, &results[i], 1);
      });
    // The joins must come before the results are read, and before shared and results go out of
    // scope, since the threads hold references to both.
    for (auto& t : threads)
      t.join();
    for (const HxGePoint3d& r : results)
      EXPECT_TRUE(m.transformPoint(r).isEqualTo({9, 1, 6}, HxGeTol(1e-9)));
  }
}

TEST(Query, LevelsNestAndReturn)
{
  auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {1, 1, 1}));
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
  // The reference that the holder will release is added by hand for an object made with new. The
  // queries returned by the level calls and cloneImpl are adopted without this step.
  query->addRef();
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  auto inner = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query->increaseQueryLevel(&shift));
  EXPECT_EQ(inner->parent(), query.get());
  // On the inner level the unit box answers as if shifted to x 10 to 11, so the small box lies
  // inside it and gives 2. The same box is outside for the parent, which gives 0.
  EXPECT_EQ(inner->intersectWith(HxGeExtents3d({10.2, 0.2, 0.2}, {10.4, 0.4, 0.4}), HxSrRndSgShape::kInside), 2);
  EXPECT_EQ(query->intersectWith(HxGeExtents3d({10.2, 0.2, 0.2}, {10.4, 0.4, 0.4}), HxSrRndSgShape::kInside), 0);
  auto outer = HxSrRndSgRef<HxSrRndSgQuery>::adopt(inner->decreaseQueryLevel());
  EXPECT_EQ(outer.get(), query.get());
  auto none = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query->decreaseQueryLevel());
  EXPECT_EQ(none.get(), nullptr);
  HxSrRndSgQuery empty;
  EXPECT_EQ(empty.intersectWith(HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxSrRndSgShape::kInside), -1);
  EXPECT_EQ(empty.basicShapeType(), -1);
}

} // namespace

// A sequential query passes everything, where a query without a shape answers undefined; its
// clones and nested levels are sequential queries without a shape of their own.
TEST(SequentialQuery, PassesEveryResultAndClonesIntoEmptySequentialQueries)
{
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgSequentialQuery());
  query->addRef();
  EXPECT_EQ(query->shapeType(), -1);
  EXPECT_EQ(query->basicShapeType(), -1);
  EXPECT_EQ(query->basicShape(), nullptr);
  const HxGeExtents3d box({0, 0, 0}, {1, 1, 1});
  const HxSrRndSgSphere sphere{{1, 1, 1}, 2};
  HxSrRndSgAABBShape volume(box);
  for (const auto q : {HxSrRndSgShape::kUndefined, HxSrRndSgShape::kOutside, HxSrRndSgShape::kIntersects,
                       HxSrRndSgShape::kInside}) {
    SCOPED_TRACE(q);
    EXPECT_EQ(query->intersectWith(box, q), q);
    EXPECT_EQ(query->intersectWith(HxGeExtents2d({0, 0}, {1, 1}), q), q);
    EXPECT_EQ(query->intersectWith(sphere, q), q);
    EXPECT_EQ(query->intersectWith(&volume, HxSrRndSgShape::kAABB, q), q);
  }
  auto* shape = new HxSrRndSgAABBShape(box);
  // This reference keeps the shape alive through cloneImpl whether or not the clone takes it;
  // releasing it afterwards is the test's share.
  shape->addRef();
  auto clone = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query->cloneImpl(shape, nullptr, nullptr, nullptr));
  shape->release();
  ASSERT_NE(dynamic_cast<HxSrRndSgSequentialQuery*>(clone.get()), nullptr);
  EXPECT_EQ(clone->numRefs(), 1u);
  EXPECT_EQ(clone->shape(), HxSrRndSgShape::shapeStub()) << "the shape given is not taken";
  EXPECT_EQ(clone->intersectWith(box, HxSrRndSgShape::kInside), HxSrRndSgShape::kInside);
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  auto inner = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query->increaseQueryLevel(&shift));
  ASSERT_NE(dynamic_cast<HxSrRndSgSequentialQuery*>(inner.get()), nullptr);
  EXPECT_EQ(inner->intersectWith(box, HxSrRndSgShape::kOutside), HxSrRndSgShape::kOutside);
}
