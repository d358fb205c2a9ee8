// Collision records per container from triangle pairs whose boxes meet.
#include "intersections/HxGiCollisionDetector.h"

#include "intersections/HxGiTriangleTests.h"

void HxGiCollisionDetector::detectCollisions(int64_t container, const HxGeExtents3d&) {
  checkContainer(container);
  m_detected.assign(m_containers.size(), DetectedCollision());
  testPairs(container, [](const HxGiIntersectionsCalculator& self, size_t slot) {
    const auto& d = static_cast<const HxGiCollisionDetector&>(self);
    return d.m_detected[size_t(d.m_tested[slot])].detected && !(d.m_options & kKeepTesting);
  });
}

bool HxGiCollisionDetector::intersectTriangles(const HxGiTriangleForIntersectTest& a,
                                               const HxGiTriangleForIntersectTest& b, size_t slot) {
  DetectedCollision& record = m_detected[size_t(m_tested[slot])];
  if (!isTrianglesIntersect(a.points, b.points, HxGeContext::gTol)) return false;
  // Contact without a measured depth counts as depth 0.
  const bool before = record.detected;
  record.detected = true;
  if ((m_options & kRecordDistances) && (!before || 0.0 < record.distance)) record.distance = 0.0;
  return !(m_options & kKeepTesting);
}

void HxGiCollisionDetector::getCollisions(std::vector<int64_t>& out) const {
  out.clear();
  for (size_t i = 0; i < m_detected.size(); ++i)
    if (m_detected[i].detected) out.push_back(int64_t(i));
}

bool HxGiCollisionDetector::getCollisionDistance(int64_t index, double& distance) const {
  distance = 0.0;
  if (index < 0 || size_t(index) >= m_detected.size()) return false;
  distance = m_detected[size_t(index)].distance;
  return m_detected[size_t(index)].detected;
}
