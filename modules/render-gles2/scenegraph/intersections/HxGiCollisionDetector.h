#pragma once
// For one container of triangles, finds which of the containers under test its triangles
// touch or penetrate. One record per container, not segments.

#include <cstdint>
#include <vector>

#include "intersections/HxGiIntersectionsCalculator.h"

class HxGiCollisionDetector : public HxGiIntersectionsCalculator {
 public:
  enum Options : uint8_t { kRecordDistances = 4, kKeepTesting = 8 };
  struct DetectedCollision {
    bool detected = false;
    // The negated depth of the deepest contact found.
    double distance = 0.0;
  };

  // Tests the container's triangles against every container under test; the box is not used.
  void detectCollisions(int64_t container, const HxGeExtents3d& box);
  // The indices of the containers found, ascending.
  void getCollisions(std::vector<int64_t>& out) const;
  // False (and 0) for an index past the records; else the record's flag and distance.
  bool getCollisionDistance(int64_t index, double& distance) const;

  uint8_t m_options = 0;

 protected:
  bool intersectTriangles(const HxGiTriangleForIntersectTest& a, const HxGiTriangleForIntersectTest& b,
                          size_t slot) override;

 private:
  std::vector<DetectedCollision> m_detected;
};
