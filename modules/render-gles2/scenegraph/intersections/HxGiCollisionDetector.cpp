// Collision records per container from triangle pairs whose boxes meet.
#include "intersections/HxGiCollisionDetector.h"

#include "ge/HxGeContext.h"
#include "intersections/HxGiTriangleTests.h"
#include "kit/HxError.h"

namespace {
bool boxesMeet(const HxGeExtents3d& a, const HxGeExtents3d& b, double t) {
  return a.minPoint().x <= b.maxPoint().x + t && b.minPoint().x <= a.maxPoint().x + t &&
         a.minPoint().y <= b.maxPoint().y + t && b.minPoint().y <= a.maxPoint().y + t &&
         a.minPoint().z <= b.maxPoint().z + t && b.minPoint().z <= a.maxPoint().z + t;
}
}  // namespace

int64_t HxGiCollisionDetector::addContainer(const std::vector<HxGePoint3d>& corners) {
  std::vector<Triangle> triangles;
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    Triangle t{{corners[i], corners[i + 1], corners[i + 2]}, HxGeExtents3d(corners[i], corners[i + 1])};
    t.box.addPoint(corners[i + 2]);
    triangles.push_back(t);
  }
  m_containers.push_back(std::move(triangles));
  return int64_t(m_containers.size()) - 1;
}

void HxGiCollisionDetector::addContainerToBeTested(int64_t index) {
  if (index < 0 || size_t(index) >= m_containers.size()) throw HxError_InvalidIndex();
  m_tested.push_back(index);
}

void HxGiCollisionDetector::detectCollisions(int64_t container, const HxGeExtents3d&) {
  if (container < 0 || size_t(container) >= m_containers.size()) throw HxError_InvalidIndex();
  m_detected.assign(m_containers.size(), DetectedCollision());
  const double t = HxGeContext::gTol.equalPoint();
  const bool keepTesting = (m_options & kKeepTesting) != 0;
  for (const Triangle& tri : m_containers[size_t(container)])
    for (int64_t b : m_tested) {
      if (b == container) continue;
      DetectedCollision& record = m_detected[size_t(b)];
      if (record.detected && !keepTesting) continue;
      for (const Triangle& other : m_containers[size_t(b)]) {
        if (!boxesMeet(tri.box, other.box, t)) continue;
        if (collideTriangles(tri, other, record) && !keepTesting) break;
      }
    }
}

bool HxGiCollisionDetector::collideTriangles(const Triangle& t, const Triangle& u, DetectedCollision& record) {
  if (!isTrianglesIntersect(t.p, u.p, HxGeContext::gTol)) return false;
  // Contact without a measured depth counts as depth 0.
  const bool before = record.detected;
  record.detected = true;
  if ((m_options & kRecordDistances) && (!before || 0.0 < record.distance)) record.distance = 0.0;
  return true;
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
