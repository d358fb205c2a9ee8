#pragma once
// Lines along which the triangle surfaces of one object cut through those of others.
// Triangles are kept in containers, one per object, and indexed in a space tree keyed by
// container. The partners' triangles are placed first without tests; then the computed
// object's triangles are placed, and each is tested against the partner triangles that
// share a leaf with it. Each partner (a slot) collects its crossing segments as points
// merged through a second space tree and edges between them, walked into polylines on
// request.
//
// Calling order: initializeCalculations once; per object, append the containers, add the
// partners, place each new partner (processTrianglesIntoSpaceTree, testing off), compute,
// read each partner's polylines, then intermediatefinalizeCalculations; finally
// finalizeCalculations.

#include <cstdint>
#include <memory>
#include <vector>

#include "ge/HxGeContext.h"
#include "ge/HxGeExtents3d.h"
#include "intersections/HxGiExtentsSpaceObject.h"
#include "intersections/HxGiExtentsSpaceTree.h"

struct HxGiTriangleForIntersectTest
{
  HxGiTriangleForIntersectTest() = default;
  HxGiTriangleForIntersectTest(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c, uint64_t index);

  // Stores the points; the box is recomputed when asked, the plane always forgotten.
  void setData(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c, bool recomputeExtents = true);
  void rewriteExtents(const HxGeExtents3d& box);
  // Computes the plane on first need.
  void ensurePlane();

  uint64_t id = 0;
  HxGeExtents3d extents; // widened by 0.01 on axes thinner than 1e-10
  HxGeVector3d normal;
  double distance = 0.0;
  bool planeComputed = false;
  HxGePoint3d points[3];
};

template <>
struct HxGiExtentsSpaceTraits<HxGiTriangleForIntersectTest>
{
  // Within the global point tolerance of the box. Every placement runs this down the tree
  // (inline, and with no early exits to mispredict).
  static bool overlaps(const HxGiTriangleForIntersectTest& t, const HxGeExtents3d& box)
  {
    const double p = HxGeContext::gTol.equalPoint();
    const HxGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
    const HxGePoint3d &tlo = t.extents.minPoint(), &thi = t.extents.maxPoint();
    const bool miss = (lo.x - p > thi.x) | (tlo.x > hi.x + p) | (lo.y - p > thi.y) | (tlo.y > hi.y + p) |
                      (lo.z - p > thi.z) | (tlo.z > hi.z + p);
    return !miss;
  }
  static bool overlapsAlong(const HxGiTriangleForIntersectTest& t, int axis, const HxGeExtents3d& box)
  {
    const double p = HxGeContext::gTol.equalPoint();
    const bool miss = (hxGiAxisCoordinate(box.minPoint(), axis) - p > hxGiAxisCoordinate(t.extents.maxPoint(), axis)) ||
                      (hxGiAxisCoordinate(t.extents.minPoint(), axis) > hxGiAxisCoordinate(box.maxPoint(), axis) + p);
    return !miss;
  }
  // Triangles are never merged: find mode only chooses the leaves.
  static HxGiTriangleForIntersectTest* findEqual(const std::vector<HxGiTriangleForIntersectTest*>&,
                                                 const HxGiTriangleForIntersectTest&, const HxGeTol&)
  {
    return nullptr;
  }
};

using HxGiTriangleContainer = std::vector<HxGiTriangleForIntersectTest>;
using HxGiTriangleSpaceTree = HxGiExtentsSpaceTree<HxGiTriangleForIntersectTest>;
using HxGiPointSpaceTree = HxGiExtentsSpaceTree<HxGiExtentsSpaceObject>;

class HxGiIntersectionsCalculator : public HxGiExtentsSpaceTreeCallback<HxGiTriangleForIntersectTest>
{
public:
  HxGiIntersectionsCalculator();
  HxGiIntersectionsCalculator(const HxGiIntersectionsCalculator&) = delete;
  HxGiIntersectionsCalculator& operator=(const HxGiIntersectionsCalculator&) = delete;
  ~HxGiIntersectionsCalculator() override;

  // Places a triangle; tests it against the containers under test when testing is on.
  bool notifyObjectPlacedAtNode(HxGiTriangleForIntersectTest* triangle, int container,
                                HxGiExtentsSpaceNode<HxGiTriangleForIntersectTest>* leaf) override;
  // Starts a calculation over the box for up to `count` containers.
  virtual void initializeCalculations(const HxGeExtents3d& box, int64_t count);
  // Ends it: the tree, every container and the per-slot results are freed.
  virtual void finalizeCalculations();
  // Ends the work on one object: the slots' results go, containers and the tree stay.
  void intermediatefinalizeCalculations();

  // Takes the container (a new empty one when null); its index.
  int64_t appendTriangleContainer(std::unique_ptr<HxGiTriangleContainer> container = nullptr);
  int64_t addTriangleToContainer(int64_t container, const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c);
  // A new slot testing the container; the slot.
  int64_t addContainerToBeTested(int64_t container);
  size_t numContainers() const { return m_containers.size(); }
  size_t numContainersToBeTested() const { return m_tested.size(); }

  // Places the container's triangles into the triangle tree, testing each against the
  // containers under test when asked.
  void processTrianglesIntoSpaceTree(int64_t container, bool testing);
  // Tests the container's triangles against every container under test.
  void computeIntersections(int64_t container, const HxGeExtents3d& box);
  // The box of the triangle tree's root; false when there is none.
  bool getSpaceTreeRootExtents(HxGeExtents3d& box) const;

  // Walks the slot's edges into polylines (kept until the next call); their count.
  size_t processPathCalculation(size_t slot);
  const std::vector<HxGiExtents3dSpaceChainPolyline>& chains() const { return m_chains; }
  void clearChains() { m_chains.clear(); }
  // Frees the slot's edges.
  void removeEdgeInfo(size_t slot);
  // Frees the slot's points (after its polylines have been read).
  void removePointInfo(size_t slot);

  // Tests one pair and records the segment they share in the slot.
  void intersectTriangles(int64_t containerA, uint64_t triangleA, int64_t containerB, uint64_t triangleB, size_t slot,
                          const HxGeTol& tol);
  // Records a segment of the kind in the slot: equal end points merge, an edge found
  // twice becomes primary.
  void recordSegment(size_t slot, const HxGePoint3d& p1, const HxGePoint3d& p2, bool primary);

  // Spare switch of the engine's users (the metafile calculator keeps its geometry-kind
  // switch here).
  bool m_spareFlag = false;

protected:
  using Leaf = HxGiExtentsSpaceNode<HxGiTriangleForIntersectTest>;

  // Checks the pair's indices and marks it tested for the triangle being placed; false
  // when it was tested already.
  bool takePair(int64_t containerA, uint64_t triangleA, int64_t containerB, uint64_t triangleB, size_t slot);
  HxGiTriangleForIntersectTest& triangleAt(int64_t container, uint64_t index);
  // Whether the placement is a real one, to be tested (not a split leaf handing on its
  // objects, whose pairs have already met in the leaf).
  bool testsPlacement() const { return m_testing && !m_triangleTree.isRefilingSplitLeaf(); }
  static bool boxesMiss(const HxGeExtents3d& a, const HxGeExtents3d& b, double tolerance);
  void resetTriangleTree();
  // Empties the vector and gives its storage back.
  template <class V>
  static void freeVector(V& v)
  {
    V().swap(v);
  }

  HxGeTol m_tolerance{1e-10, 1e-10};
  std::vector<uint8_t> m_pairFlags;     // one per triangle of the containers under test
  std::vector<uint64_t> m_setPairFlags; // the flags set for the triangle being placed
  std::vector<uint64_t> m_slotOffsets;
  std::vector<int64_t> m_tested;
  bool m_testing = false;
  std::vector<std::unique_ptr<HxGiTriangleContainer>> m_containers;
  HxGiTriangleSpaceTree m_triangleTree;

private:
  struct Slot
  {
    std::vector<HxGiExtents3dSpacePoint*> points; // owned
    std::vector<HxGiEdgeForIntersectTest*> edges; // owned
  };
  HxGiExtents3dSpacePoint* mergedPoint(size_t slot, const HxGePoint3d& p, bool& existed);
  void releaseSlots();

  HxGiPointSpaceTree m_pointsTree;
  std::vector<Slot> m_slots;
  std::vector<HxGiExtents3dSpaceChainPolyline> m_chains;
};
