// Collision records per container from the triangle pairs that share a leaf.
#include "intersections/HxGiCollisionDetector.h"

#include "ge/HxGeClipUtils.h"
#include "kit/HxError.h"

namespace {
// The overlap of two boxes (invalid when they miss).
HxGeExtents3d overlapOf(const HxGeExtents3d& a, const HxGeExtents3d& b)
{
  const HxGePoint3d &alo = a.minPoint(), &ahi = a.maxPoint(), &blo = b.minPoint(), &bhi = b.maxPoint();
  HxGeExtents3d box;
  // On one axis, 0 to 2 and 1 to 3 give 1 to 2. Boxes 0 to 1 and 2 to 3 give a minimum of 2 above
  // a maximum of 1, which is the invalid case.
  box.set({std::max(alo.x, blo.x), std::max(alo.y, blo.y), std::max(alo.z, blo.z)},
          {std::min(ahi.x, bhi.x), std::min(ahi.y, bhi.y), std::min(ahi.z, bhi.z)});
  return box;
}
} // namespace

void HxGiCollisionDetector::detectCollisions(int64_t container, const HxGeExtents3d&)
{
  // The records must exist before the placement starts, because each placement may end in
  // collideTriangles, which throws for a container without a record. Results of an earlier call
  // are dropped here.
  m_detected.assign(m_containers.size(), DetectedCollision());
  processTrianglesIntoSpaceTree(container, true);
}

void HxGiCollisionDetector::finalizeCalculations()
{
  // The records are released too, so results have to be read before this call.
  HxGiIntersectionsCalculator::finalizeCalculations();
  freeVector(m_detected);
}

// Every path that returns answers true: the triangle is filed in the leaf whether or not it hit
// something.
bool HxGiCollisionDetector::notifyObjectPlacedAtNode(HxGiTriangleForIntersectTest* triangle, int container, Leaf* leaf)
{
  if (!testsPlacement())
    return true;
  const double p = HxGeContext::gTol.equalPoint();
  for (size_t slot = 0; slot < m_tested.size(); ++slot) {
    const int64_t partner = m_tested[slot];
    if (partner >= 0 && size_t(partner) < m_detected.size() && m_detected[size_t(partner)].detected && !keepsTesting())
      continue;
    // A container is not tested against itself. For the others, the leaf's list holds the
    // triangles filed there so far.
    const auto* list = partner == container ? nullptr : leaf->objectList(int(partner));
    if (!list)
      continue;
    for (const HxGiTriangleForIntersectTest* other : *list) {
      if (container < 0 || size_t(container) >= m_containers.size() || partner < 0 ||
          size_t(partner) >= m_containers.size())
        throw HxError_InvalidIndex();
      if (m_containers[size_t(container)]->empty() || m_containers[size_t(partner)]->empty())
        continue;
      // The flag's index is the slot's offset plus the triangle id, so offset 100 and id 7 look at
      // flag 107. A slot without an offset gets the array's size, which fails the bound test below
      // and lets the pair go on.
      const uint64_t flag = slot < m_slotOffsets.size() ? m_slotOffsets[slot] + other->id : m_pairFlags.size();
      if (flag < m_pairFlags.size() && m_pairFlags[flag])
        continue;
      if (boxesMiss(triangle->extents, other->extents, p))
        continue;
      // One hit settles this partner unless testing goes on; the outer loop then moves to the next
      // slot.
      if (collideTriangles(container, triangle->id, partner, other->id, slot, m_tolerance) && !keepsTesting())
        break;
    }
  }
  return true;
}

bool HxGiCollisionDetector::collideTriangles(int64_t containerA, uint64_t triangleA, int64_t containerB,
                                             uint64_t triangleB, size_t slot, const HxGeTol& tol)
{
  if (containerB < 0 || size_t(containerB) >= m_detected.size())
    throw HxError_InvalidIndex();
  DetectedCollision& record = m_detected[size_t(containerB)];
  if (record.detected && !keepsTesting())
    return true;
  if (!takePair(containerA, triangleA, containerB, triangleB, slot))
    return false;
  HxGiTriangleForIntersectTest& a = triangleAt(containerA, triangleA);
  HxGiTriangleForIntersectTest& b = triangleAt(containerB, triangleB);
  // Tells a distance kept from an earlier hit from the initial 0.0, which must not win the
  // comparisons below.
  const bool before = record.detected;
  if (before) {
    // Only a pair whose common box could hold something closer or deeper is worth it.
    const HxGeExtents3d common = overlapOf(a.extents, b.extents);
    const HxGeVector3d diagonal = common.maxPoint() - common.minPoint();
    // Squares are compared to spare a root: a recorded distance of -2 against a common box of 1 by
    // 1 by 1 gives 4 > 3, and the pair is dropped.
    if (record.distance * record.distance > diagonal.dotProduct(diagonal))
      return false;
  }
  // The planes are needed from here on, so pairs rejected above do not cost their computation.
  a.ensurePlane();
  b.ensurePlane();
  const double depth =
      HxGeClipUtils::getPenetrationDepthOfTriangles3d(a.points, b.points, a.normal, a.distance, b.normal, b.distance);
  const bool recordDistances = m_options & kRecordDistances;
  if (m_options & kClearance) {
    if (depth < 0) {
      const double gap = HxGeClipUtils::getDistanceOfTriangles3d(a.points, a.normal, b.points, b.normal);
      // The limit itself does not count: with a clearance of 0.5, a gap of 0.3 marks the container
      // and 0.5 does not. The gap is recorded in both cases if distances are wanted.
      const bool marked = gap < m_clearanceDistance;
      if (marked)
        record.detected = true;
      if (recordDistances && (!before || gap < record.distance))
        record.distance = gap;
      return marked;
    }
    record.detected = true;
  } else {
    const bool strict = m_options & kStrictPenetration;
    // A depth of exactly 0 counts unless strict; strict mode wants more than the vector tolerance.
    if ((!strict && depth < 0) || (strict && depth <= tol.equalVector()))
      return false;
    record.detected = true;
  }
  // Depth is stored negated so that smaller means worse: after a depth of 0.2, one of 0.5 replaces
  // -0.2 with -0.5, and any penetration replaces a positive gap.
  if (recordDistances && (!before || -depth < record.distance))
    record.distance = -depth;
  return true;
}

void HxGiCollisionDetector::getCollisions(HxList<int64_t>& out) const
{
  out.clear();
  for (size_t i = 0; i < m_detected.size(); ++i)
    if (m_detected[i].detected)
      out.push_back(int64_t(i));
}

bool HxGiCollisionDetector::getCollisionDistance(int64_t index, double& distance) const
{
  distance = 0.0;
  if (index < 0 || size_t(index) >= m_detected.size())
    return false;
  // In clearance mode this can be a gap that was too wide to count, so the distance may be set
  // while the answer is false.
  distance = m_detected[size_t(index)].distance;
  return m_detected[size_t(index)].detected;
}
