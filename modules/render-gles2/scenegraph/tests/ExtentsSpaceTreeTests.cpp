// The extents space tree: Z-X-Y halving, placement into every overlapping leaf, find-or-
// insert of equal points, the placement callback and the split of crowded leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "intersections/HxGiIntersectionsCalculator.h"

namespace {

using TriangleTree = HxGiTriangleSpaceTree;
using PointTree = HxGiPointSpaceTree;
using TriangleLeaf = HxGiExtentsSpaceNode<HxGiTriangleForIntersectTest>;

const HxGeExtents3d kCube({0, 0, 0}, {8, 8, 8});

// Counts the placements it sees; vetoes those of one list index.
struct CountingCallback : HxGiExtentsSpaceTreeCallback<HxGiTriangleForIntersectTest>
{
  int placements = 0;
  int refused = -1;
  bool notifyObjectPlacedAtNode(HxGiTriangleForIntersectTest*, int list, TriangleLeaf*) override
  {
    ++placements;
    return list != refused;
  }
};

// The childless nodes under the node.
template <class T>
size_t countLeavesUnder(const HxGiExtentsSpaceNode<T>* node)
{
  if (!node)
    return 0;
  return node->isLeaf() ? 1 : countLeavesUnder(node->firstChild) + countLeavesUnder(node->secondChild);
}

template <class T>
size_t leavesHolding(const HxGiExtentsSpaceTree<T>& tree, const T* object, int list)
{
  size_t n = 0;
  for (const auto* leaf : tree.leaves())
    if (const auto* objects = leaf->objectList(list))
      for (const T* o : *objects)
        n += o == object;
  return n;
}

// A small triangle around the point, in the plane z = p.z.
HxGiTriangleForIntersectTest smallTriangle(const HxGePoint3d& p, uint64_t id)
{
  return HxGiTriangleForIntersectTest(p, p + HxGeVector3d(0.01, 0, 0), p + HxGeVector3d(0, 0.01, 0), id);
}

TEST(ExtentsSpaceTree, HalvesZThenXThenY)
{
  for (const auto& [depth, leaves] : {std::pair<int, size_t>{3, 512}, {2, 64}}) {
    TriangleTree tree;
    tree.buildRoot(kCube, 1, depth, 20);
    ASSERT_EQ(tree.leaves().size(), leaves);
    for (const auto* leaf : tree.leaves())
      EXPECT_EQ(leaf->level, unsigned(depth));
  }
  TriangleTree tree;
  tree.buildRoot(kCube, 1, 1, 20);
  const auto* root = tree.root();
  EXPECT_EQ(root->firstChild->extents.maxPoint().z, 4.0) << "the first halving is along z";
  EXPECT_EQ(root->firstChild->firstChild->extents.maxPoint().x, 4.0) << "then x";
  EXPECT_EQ(root->firstChild->firstChild->firstChild->extents.maxPoint().y, 4.0) << "then y";
  EXPECT_EQ(tree.leaves().front()->extents.maxPoint().x, 4.0) << "lower halves first";
  EXPECT_EQ(tree.leaves().back()->extents.minPoint().y, 4.0);
}

TEST(ExtentsSpaceTree, PlacesObjectsIntoEveryLeafTheyMeet)
{
  TriangleTree empty;
  HxGiTriangleForIntersectTest t = smallTriangle({1, 1, 1}, 0);
  EXPECT_EQ(empty.processObject(&t, 0, false, HxGeContext::gTol), nullptr) << "no root: ignored";

  TriangleTree tree;
  CountingCallback callback;
  tree.setCallback(&callback);
  tree.buildRoot(kCube, 2, 1, 20);
  HxGiTriangleForIntersectTest inside = smallTriangle({1, 1, 1}, 0);
  // Lies in the plane z = 4 between the halves: it gets a box 0.02 thick and meets both.
  HxGiTriangleForIntersectTest onPlane = smallTriangle({1, 1, 4}, 1);
  // Touches the plane x = 4 from below within the point tolerance.
  HxGiTriangleForIntersectTest touching(HxGePoint3d(3, 1, 1), HxGePoint3d(4 - 1e-11, 1, 1), HxGePoint3d(3, 2, 1.5), 2);
  tree.processObject(&inside, 0, false, HxGeContext::gTol);
  tree.processObject(&onPlane, 0, false, HxGeContext::gTol);
  tree.processObject(&touching, 0, false, HxGeContext::gTol);
  EXPECT_EQ(leavesHolding(tree, &inside, 0), 1u);
  EXPECT_EQ(leavesHolding(tree, &onPlane, 0), 2u);
  EXPECT_EQ(leavesHolding(tree, &touching, 0), 2u);
  EXPECT_EQ(callback.placements, 5);

  callback.refused = 1;
  HxGiTriangleForIntersectTest vetoed = smallTriangle({1, 1, 1}, 3);
  tree.processObject(&vetoed, 1, false, HxGeContext::gTol);
  EXPECT_EQ(leavesHolding(tree, &vetoed, 1), 0u) << "the callback keeps it out";
}

TEST(ExtentsSpaceTree, CrowdedLeavesSplitDownToLevelSix)
{
  TriangleTree tree;
  CountingCallback callback;
  tree.setCallback(&callback);
  tree.buildRoot(kCube, 2, 0, 4); // the root is the only leaf
  std::vector<HxGiTriangleForIntersectTest> spread;
  for (int i = 0; i < 5; ++i)
    spread.push_back(smallTriangle({0.5 + i * 1.5, 0.5, 0.5}, uint64_t(i)));
  HxGiTriangleForIntersectTest other = smallTriangle({7.5, 7.5, 7.5}, 0);
  tree.processObject(&other, 1, false, HxGeContext::gTol);
  for (auto& t : spread)
    tree.processObject(&t, 0, false, HxGeContext::gTol);
  // The fifth object split the root: eight leaves, every list moved into them, and the
  // callback told of each re-placement.
  ASSERT_EQ(tree.leaves().size(), 8u);
  EXPECT_FALSE(tree.root()->store);
  for (const auto& t : spread)
    EXPECT_EQ(leavesHolding(tree, &t, 0), 1u);
  EXPECT_EQ(leavesHolding(tree, &other, 1), 1u);
  EXPECT_EQ(callback.placements, 6 + 6);

  // Crowding one corner splits it again and again, down to level 6 and no further.
  std::vector<HxGiTriangleForIntersectTest> corner;
  for (int i = 0; i < 40; ++i)
    corner.push_back(smallTriangle({1e-4, 1e-4, 1e-4}, uint64_t(10 + i)));
  for (auto& t : corner)
    tree.processObject(&t, 0, false, HxGeContext::gTol);
  // The leaf list, read between splits as well, names every leaf once and nothing else.
  EXPECT_EQ(tree.leaves().size(), countLeavesUnder(tree.root()));
  unsigned deepest = 0;
  for (const auto* leaf : tree.leaves()) {
    ASSERT_TRUE(leaf && leaf->isLeaf());
    deepest = std::max(deepest, leaf->level);
  }
  EXPECT_EQ(deepest, 6u);
  const TriangleLeaf* bottom = nullptr;
  for (const auto* leaf : tree.leaves())
    if (leaf->level == 6 && leaf->objectList(0) && leaf->objectList(0)->size() > 4)
      bottom = leaf;
  ASSERT_TRUE(bottom) << "a level-6 leaf keeps accepting objects";
  EXPECT_EQ(bottom->objectList(0)->size(), 40u);
}

TEST(ExtentsSpaceTree, FindModeAnswersAnEqualPointOrStoresTheNewOne)
{
  PointTree tree;
  tree.buildRoot(kCube, 2, 2, 50);
  std::vector<std::unique_ptr<HxGiExtents3dSpacePoint>> points;
  auto place = [&](const HxGePoint3d& p, int list) {
    points.emplace_back(new HxGiExtents3dSpacePoint(points.size(), p));
    return tree.processObject(points.back().get(), list, true, HxGeContext::gTol);
  };
  EXPECT_EQ(place({4, 4, 4}, 0), nullptr) << "new: stored in the eight leaves around the corner";
  EXPECT_EQ(leavesHolding<HxGiExtentsSpaceObject>(tree, points[0].get(), 0), 8u);
  EXPECT_EQ(place({4, 4, 4 + 1e-12}, 0), points[0].get()) << "equal within the tolerance";
  EXPECT_EQ(leavesHolding<HxGiExtentsSpaceObject>(tree, points[1].get(), 0), 0u);
  EXPECT_EQ(place({4, 4, 4}, 1), nullptr) << "lists are apart";
  EXPECT_EQ(place({1, 1, 1}, 0), nullptr);
  EXPECT_EQ(place({9, 9, 9}, 0), nullptr) << "outside the root: nowhere to go";
  EXPECT_EQ(place({9, 9, 9}, 0), nullptr);
}

} // namespace
