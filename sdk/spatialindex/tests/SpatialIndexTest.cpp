// The index finds exactly the entities whose boxes a shape accepts, before and after
// removals, and reports a depth that follows its capacity.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "spatialindex/HxSiSpatialIndex.h"

namespace {

// The tests drive the index through minimal implementations of its three interfaces: an entity
// with a stored box, a window shape and a visitor that collects what it receives. Query results
// are compared with a brute-force scan that uses the same overlap test, so a difference points to
// the hierarchy or the bookkeeping of removals. The generator has a fixed seed, so repeated runs
// of one build see the same boxes.
struct BoxEntity : HxSiEntity {
  HxGeExtents3d box;
  bool extents(HxGeExtents3d& out) const override {
    out = box;
    return box.isValidExtents();
  }
};

bool overlaps(const HxGeExtents3d& a, const HxGeExtents3d& b) {
  return a.minPoint().x <= b.maxPoint().x && b.minPoint().x <= a.maxPoint().x &&
         a.minPoint().y <= b.maxPoint().y && b.minPoint().y <= a.maxPoint().y &&
         a.minPoint().z <= b.maxPoint().z && b.minPoint().z <= a.maxPoint().z;
}

// Leaves contains at its default of false, so queries here test each box they reach and never take
// the wholly-inside shortcut.
struct WindowShape : HxSiShape {
  HxGeExtents3d window;
  bool intersects(const HxGeExtents3d& box, bool, double) const override { return overlaps(window, box); }
};

struct Collector : HxSiVisitor {
  // A multiset, so that an entity visited twice makes the comparison fail.
  std::multiset<HxSiEntity*> found;
  void visit(HxSiEntity* e, bool) override { found.insert(e); }
};

}  // namespace

TEST(SpatialIndex, QueryFindsExactlyTheOverlappingEntitiesAfterInsertAndRemove) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(-100.0, 100.0), size(0.1, 5.0);
  // Sized up front and never resized, because the index keeps pointers to the elements.
  std::vector<BoxEntity> boxes(2000);
  auto index = HxSiSpatialIndex::createObject(0, 0, 30, 8, 1e-10);
  for (BoxEntity& b : boxes) {
    HxGePoint3d p(pos(rng), pos(rng), pos(rng));
    b.box = HxGeExtents3d(p, p + HxGeVector3d(size(rng), size(rng), size(rng)));
    index->insert(&b);
  }
  for (std::size_t i = 0; i < boxes.size(); i += 3) ASSERT_TRUE(index->remove(&boxes[i]));
  EXPECT_FALSE(index->remove(&boxes[0]));

  for (int round = 0; round < 20; ++round) {
    WindowShape shape;
    HxGePoint3d p(pos(rng), pos(rng), pos(rng));
    shape.window = HxGeExtents3d(p, p + HxGeVector3d(40, 30, 50));
    Collector visitor;
    index->query(shape, visitor);
    std::multiset<HxSiEntity*> expected;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (i % 3 != 0 && overlaps(shape.window, boxes[i].box)) expected.insert(&boxes[i]);
    EXPECT_EQ(visitor.found, expected) << "round " << round;
  }
  EXPECT_EQ(index->size(), boxes.size() - (boxes.size() + 2) / 3);
  // 1333 entities remain; halving with the larger part gives 667, 334, 167, 84, 42, 21, 11 and 6,
  // so 9 levels at capacity 8.
  EXPECT_GT(index->depth(), 5u);
}

TEST(SpatialIndex, ProperExtentsRejectInvalidAndUnboundedBoxes) {
  EXPECT_TRUE(HxSi::properExtents(HxGeExtents3d({0, 0, 0}, {1, 1, 1})));
  EXPECT_FALSE(HxSi::properExtents(HxGeExtents3d()));
  HxGeExtents3d sentinel;
  sentinel.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  EXPECT_FALSE(HxSi::properExtents(sentinel));
  // One coordinate at the limit is enough, as the limit itself is rejected.
  EXPECT_FALSE(HxSi::properExtents(HxGeExtents3d({0, 0, 0}, {1e20, 1, 1})));
}
