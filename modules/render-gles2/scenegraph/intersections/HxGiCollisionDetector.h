#pragma once
// For one container of triangles, finds which of the tested containers its triangles
// touch or penetrate. One record per container, not segments.

#include <cstdint>
#include <vector>

#include "ge/HxGeExtents3d.h"

class HxGiCollisionDetector {
 public:
  enum Options : uint8_t { kRecordDistances = 4, kKeepTesting = 8 };
  struct DetectedCollision {
    bool detected = false;
    // The negated depth of the deepest contact found.
    double distance = 0.0;
  };

  // Adds a container of triangles (three corners each); answers its index.
  int64_t addContainer(const std::vector<HxGePoint3d>& corners);
  void addContainerToBeTested(int64_t index);
  void clearContainersToBeTested() { m_tested.clear(); }
  // Tests the container's triangles against every tested container; the box is not used.
  void detectCollisions(int64_t container, const HxGeExtents3d& box);
  // The indices of the containers found, ascending.
  void getCollisions(std::vector<int64_t>& out) const;
  // False (and 0) for an index past the records; else the record's flag and distance.
  bool getCollisionDistance(int64_t index, double& distance) const;

  uint8_t m_options = 0;

 private:
  struct Triangle {
    HxGePoint3d p[3];
    HxGeExtents3d box;
  };
  // Whether the pair touches; records it in b's record.
  bool collideTriangles(const Triangle& t, const Triangle& u, DetectedCollision& record);

  std::vector<std::vector<Triangle>> m_containers;
  std::vector<int64_t> m_tested;
  std::vector<DetectedCollision> m_detected;
};
