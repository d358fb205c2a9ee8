#pragma once
// Lines along which the triangle surfaces of one object cut through those of others.
// Triangles are kept in containers, one per object; one container is computed against
// the containers under test (one slot each), and each slot's crossing segments are
// merged into points and edges and walked into polylines.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ge/HxGeContext.h"
#include "ge/HxGeExtents3d.h"

struct HxGiTriangleForIntersectTest {
  uint64_t id = 0;
  HxGeExtents3d extents;  // widened by 0.01 on axes thinner than 1e-10
  HxGeVector3d normal;
  double distance = 0.0;
  HxGePoint3d points[3];

  void setData(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c);
};

struct HxGiExtents3dSpacePoint {
  uint64_t index = 0;
  std::set<uint64_t> primaryEdges;
  std::set<uint64_t> secondaryEdges;
  bool visited = false;
  HxGePoint3d point;
};

struct HxGiEdgeForIntersectTest {
  uint64_t index = uint64_t(-1);
  uint64_t first = 0;
  uint64_t second = 0;
  bool visited = false;
  bool primary = false;
  bool secondary = false;
  uint64_t otherEnd(uint64_t point) const { return first == point ? second : first; }
};

struct HxGiExtents3dSpaceChainPolyline {
  std::vector<const HxGiExtents3dSpacePoint*> vertices;
};

class HxGiIntersectionsCalculator {
 public:
  // Segment kinds of a triangle pair: crossing inside (primary) or along an edge of one
  // of them (secondary; a second such segment makes it primary).
  enum SegmentCode { kNone = 0, kPrimary = 2, kSecondary = 3 };

  virtual ~HxGiIntersectionsCalculator() = default;

  int64_t appendTriangleContainer();
  int64_t addTriangleToContainer(int64_t container, const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c);
  int64_t addContainerToBeTested(int64_t container);
  void clearContainersToBeTested() { m_tested.clear(); }
  size_t numContainers() const { return m_containers.size(); }
  // Tests the container's triangles against every container under test.
  void computeIntersections(int64_t container, const HxGeExtents3d& box);
  // Walks the slot's edges into polylines (kept until the next call); their count.
  size_t processPathCalculation(size_t slot);
  const std::vector<HxGiExtents3dSpaceChainPolyline>& chains() const { return m_chains; }
  // Frees the per-slot points and edges; containers stay.
  void intermediatefinalizeCalculations();

  // The segment where two triangles meet, or kNone.
  static int intersectionOfTriangles(const HxGiTriangleForIntersectTest& a, const HxGiTriangleForIntersectTest& b,
                                     double tolerance, HxGePoint3d& p1, HxGePoint3d& p2);
  // Records a segment of the kind in the slot: equal end points merge, an edge found
  // twice becomes primary.
  void recordSegment(size_t slot, const HxGePoint3d& p1, const HxGePoint3d& p2, bool primary);

 protected:
  // One pair whose boxes meet; the detector answers whether to stop the pair's partner.
  virtual bool intersectTriangles(const HxGiTriangleForIntersectTest& a, const HxGiTriangleForIntersectTest& b,
                                  size_t slot);
  void checkContainer(int64_t container) const;
  // Calls intersectTriangles for every pair of the container's triangles with a slot's
  // triangles whose boxes meet; a true answer ends that slot for the triangle.
  void testPairs(int64_t container, bool (*skipSlot)(const HxGiIntersectionsCalculator&, size_t));

  std::vector<std::vector<HxGiTriangleForIntersectTest>> m_containers;
  std::vector<int64_t> m_tested;

 private:
  uint64_t pointIndex(size_t slot, const HxGePoint3d& p, bool& existed);

  struct Slot {
    std::vector<std::unique_ptr<HxGiExtents3dSpacePoint>> points;
    std::vector<std::unique_ptr<HxGiEdgeForIntersectTest>> edges;
  };
  std::vector<Slot> m_slots;
  std::vector<HxGiExtents3dSpaceChainPolyline> m_chains;
};
