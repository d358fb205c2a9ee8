// Query transforms classify their matrices, map by their form and compute their inverse
// once, safely across threads; a singular one refuses to map back. Query levels nest.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/HxSrRndSgError.h"
#include "kit/HxError.h"
#include "queries/HxSrRndSgQuery.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
using T = HxSrRndSgQueryTransform;

HxGeMatrix3d diagonal(double s) {
  HxGeMatrix3d m;
  m(0, 0) = m(1, 1) = m(2, 2) = s;
  return m;
}

TEST(QueryTransform, ClassifiesMatrices) {
  HxGeMatrix3d rotation;
  rotation(0, 0) = 0, rotation(0, 1) = -1, rotation(1, 0) = 1, rotation(1, 1) = 0;
  HxGeMatrix3d projective;
  projective(3, 2) = -0.1;
  struct Case {
    const char* name;
    HxGeMatrix3d m;
    uint16_t flags;
  };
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

TEST(QueryTransform, MapsByFormAndBack) {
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

  T scale(diagonal(2), true);
  HxGePoint3d q(1, 2, 3);
  scale.transformPoints(&q, &q, 1);
  EXPECT_EQ(q, HxGePoint3d(2, 4, 6));
  scale.transform(HxGeMatrix3d::translation({1, 0, 0}));  // composed after the scale
  HxGePoint3d r(1, 1, 1);
  scale.transformPoints(&r, &r, 1);
  EXPECT_EQ(r, HxGePoint3d(3, 2, 2));
  EXPECT_EQ(scale.flags() & 0x3F, T::kScaling | T::kTranslation);
  translate.transform(diagonal(5));  // not transformable: ignored
  EXPECT_EQ(translate.flags() & 0x3D, T::kTranslation);
}

TEST(QueryTransform, SingularMatrixRefusesToMapBack) {
  T flat(diagonal(0), false);
  HxGePoint3d p(1, 2, 3);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      flat.untransformPoints(&p, &p, 1);
      FAIL() << "a singular transform mapped back";
    } catch (const HxError& e) {
      EXPECT_EQ(e.code(), kSgNotApplicable);
    }
  }
  EXPECT_FALSE(flat.flags() & T::kInverseValid);
  EXPECT_EQ(p, HxGePoint3d(1, 2, 3));
}

TEST(QueryTransform, ThreadsSharingAFreshTransformSeeOneInverse) {
  HxGeMatrix3d m = HxGeMatrix3d::translation({5, -3, 2}) * diagonal(4);
  m(0, 1) = 0.5;
  for (int round = 0; round < 50; ++round) {
    T shared(m, false);
    std::vector<HxGePoint3d> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
      threads.emplace_back([&shared, &results, i] {
        HxGePoint3d p(9, 1, 6);
        shared.untransformPoints(&p, &results[i], 1);
      });
    for (auto& t : threads) t.join();
    for (const HxGePoint3d& r : results) EXPECT_TRUE(m.transformPoint(r).isEqualTo({9, 1, 6}, HxGeTol(1e-9)));
  }
}

TEST(Query, LevelsNestAndReturn) {
  auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {1, 1, 1}));
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
  query->addRef();
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  auto inner = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query->increaseQueryLevel(&shift));
  EXPECT_EQ(inner->parent(), query.get());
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

}  // namespace
