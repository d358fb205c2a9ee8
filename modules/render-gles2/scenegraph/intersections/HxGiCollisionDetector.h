#pragma once
// For one container of triangles, finds which of the containers under test its triangles
// penetrate, or come closer to than a clearance distance, and how deep or how close: one
// record per container, not segments. Driven in the engine's calling order, with
// detectCollisions in place of computeIntersections.

#include <cstdint>
#include <vector>

#include "intersections/HxGiIntersectionsCalculator.h"
#include "kit/HxList.h"

class HxGiCollisionDetector : public HxGiIntersectionsCalculator
{
public:
  enum Options : uint8_t
  {
    kStrictPenetration = 1, // touching does not count
    kClearance = 2,         // triangles closer than the clearance distance count
    kRecordDistances = 4,
    kKeepTesting = 8, // go on after a container's first hit
  };
  struct DetectedCollision
  {
    bool detected = false;
    // In clearance mode the smallest clearance found, else the negated depth of the
    // deepest penetration found.
    double distance = 0.0;
  };

  bool notifyObjectPlacedAtNode(HxGiTriangleForIntersectTest* triangle, int container, Leaf* leaf) override;
  void finalizeCalculations() override;

  // Places the container's triangles with testing on; the box is not used.
  void detectCollisions(int64_t container, const HxGeExtents3d& box);
  // Empties the list and appends the indices of the containers found, ascending.
  void getCollisions(HxList<int64_t>& out) const;
  // False (and 0) for an index past the records; else the record's flag and distance.
  bool getCollisionDistance(int64_t index, double& distance) const;
  void clearContainersToBeTested() { m_tested.clear(); }
  // Tests one pair; true when it counts.
  bool collideTriangles(int64_t containerA, uint64_t triangleA, int64_t containerB, uint64_t triangleB, size_t slot,
                        const HxGeTol& tol);

  uint8_t m_options = 0;
  double m_clearanceDistance = 0.0;

private:
  bool keepsTesting() const { return m_options & kKeepTesting; }

  std::vector<DetectedCollision> m_detected;
};
