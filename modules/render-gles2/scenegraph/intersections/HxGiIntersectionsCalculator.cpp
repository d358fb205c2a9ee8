// Triangle pairs of one container against the containers under test, found through the
// triangle space tree.
#include "intersections/HxGiIntersectionsCalculator.h"

#include "ge/HxGeClipUtils.h"
#include "kit/HxError.h"

namespace {
// An axis thinner than 1e-10 grows by 0.01 at both ends, so a triangle lying in z = 5 gets a box
// from z = 4.99 to 5.01. Only the box changes; the points and the plane stay exact.
constexpr double kThin = 1e-10;
constexpr double kThinWidening = 0.01;

// Axes thinner than 1e-10 get some volume, so triangles in an axis plane still meet others.
HxGeExtents3d widenedThinAxes(const HxGeExtents3d& box)
{
  HxGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // The pointers to members let one loop body handle x, y and z; axes that already have thickness
  // keep their limits.
  for (double HxGePoint3d::*axis : {&HxGePoint3d::x, &HxGePoint3d::y, &HxGePoint3d::z})
    if (hi.*axis - lo.*axis < kThin) {
      lo.*axis -= kThinWidening;
      hi.*axis += kThinWidening;
    }
  HxGeExtents3d widened;
  widened.set(lo, hi);
  return widened;
}

// Top levels built at once: 3 cycles (512 leaves) for triangles, 2 (64) for points.
constexpr int kTriangleTreeDepth = 3, kPointsTreeDepth = 2;
constexpr uint64_t kTriangleLeafCapacity = 100, kPointsLeafCapacity = 50;
} // namespace

// The id is the triangle's position in its container. takePair adds it to a slot offset and
// triangleAt indexes with it, so it has to match the vector position.
HxGiTriangleForIntersectTest::HxGiTriangleForIntersectTest(const HxGePoint3d& a, const HxGePoint3d& b,
                                                           const HxGePoint3d& c, uint64_t index)
    : id(index)
{
  setData(a, b, c, true);
}

void HxGiTriangleForIntersectTest::setData(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c,
                                           bool recomputeExtents)
{
  points[0] = a;
  points[1] = b;
  points[2] = c;
  if (recomputeExtents) {
    HxGeExtents3d box(a, b);
    box.addPoint(c);
    extents = widenedThinAxes(box);
  }
  // The stored normal and distance belong to the previous points; without this reset ensurePlane
  // would keep returning them.
  planeComputed = false;
}

// Replaces the box alone. The cached plane stays valid because it depends on the points, not on
// the box.
void HxGiTriangleForIntersectTest::rewriteExtents(const HxGeExtents3d& box)
{
  extents = widenedThinAxes(box);
}

void HxGiTriangleForIntersectTest::ensurePlane()
{
  if (planeComputed)
    return;
  HxGeClipUtils::getPlaneFromTriangle(points, normal, distance);
  planeComputed = true;
}

HxGiIntersectionsCalculator::HxGiIntersectionsCalculator()
{
  // The tree reports placements through this callback, and notifyObjectPlacedAtNode is where pairs
  // get tested.
  m_triangleTree.setCallback(this);
}

HxGiIntersectionsCalculator::~HxGiIntersectionsCalculator()
{
  // The slots hold their points and edges as raw owning pointers, so destroying the vectors alone
  // would leak them.
  releaseSlots();
}

// The comparisons are strict, so a gap of exactly the tolerance still counts as meeting. With p =
// 0.5 and a ending at x = 1, a box b starting at 1.5 meets it (1.0 > 1 is false), while one
// starting at 1.75 misses (1.25 > 1).
bool HxGiIntersectionsCalculator::boxesMiss(const HxGeExtents3d& a, const HxGeExtents3d& b, double p)
{
  const HxGePoint3d &alo = a.minPoint(), &ahi = a.maxPoint(), &blo = b.minPoint(), &bhi = b.maxPoint();
  return blo.x - p > ahi.x || alo.x > bhi.x + p || blo.y - p > ahi.y || alo.y > bhi.y + p || blo.z - p > ahi.z ||
         alo.z > bhi.z + p;
}

void HxGiIntersectionsCalculator::resetTriangleTree()
{
  m_triangleTree.reset();
  m_triangleTree.setCallback(this);
}

void HxGiIntersectionsCalculator::initializeCalculations(const HxGeExtents3d& box, int64_t count)
{
  // The tree goes first because its leaves point into the containers that may be dropped below.
  resetTriangleTree();
  // The tree gets one object list per expected container, and a container's index doubles as its
  // list number. A count of zero or less gives no lists.
  const int lists = count > 0 ? int(count) : 0;
  m_triangleTree.buildRoot(box, lists, kTriangleTreeDepth, kTriangleLeafCapacity);
  // A count of -1 gives all storage back and reserves nothing; the tree root has been built by
  // then all the same.
  if (count == -1) {
    freeVector(m_containers);
    freeVector(m_tested);
    freeVector(m_slotOffsets);
    return;
  }
  // A count of 4 makes room for 5 entries: a vector holding 7 is cut to 5, one holding 3 keeps
  // them. Container indices therefore start at 0 only if the containers were emptied before, as
  // finalizeCalculations does.
  const size_t room = size_t(lists) + 1;
  for (auto* v : {&m_tested}) {
    if (v->size() > room)
      v->resize(room);
    v->reserve(room);
  }
  if (m_containers.size() > room)
    m_containers.resize(room);
  m_containers.reserve(room);
  if (m_slotOffsets.size() > room)
    m_slotOffsets.resize(room);
  m_slotOffsets.reserve(room);
}

void HxGiIntersectionsCalculator::finalizeCalculations()
{
  // Both trees are reset before the triangles and points they refer to are freed, so no leaf is
  // left holding a dangling pointer.
  resetTriangleTree();
  m_pointsTree.reset();
  releaseSlots();
  m_chains.clear();
  freeVector(m_containers);
  freeVector(m_pairFlags);
  freeVector(m_setPairFlags);
  freeVector(m_slotOffsets);
  freeVector(m_tested);
}

// With m_tested emptied, the next object's partners are numbered from slot 0 again. The pair flags
// may stay, since the next testing pass assigns them afresh.
void HxGiIntersectionsCalculator::intermediatefinalizeCalculations()
{
  m_pointsTree.reset();
  releaseSlots();
  m_tested.clear();
  m_slotOffsets.clear();
}

int64_t HxGiIntersectionsCalculator::appendTriangleContainer(std::unique_ptr<HxGiTriangleContainer> container)
{
  // A null argument becomes an empty container, so the returned index can be passed to
  // addTriangleToContainer at once.
  m_containers.push_back(container ? std::move(container) : std::make_unique<HxGiTriangleContainer>());
  return int64_t(m_containers.size()) - 1;
}

// Fill a container before it is placed in the tree: the tree keeps the addresses of the triangles,
// and a growing vector may move them. Adding further containers is harmless, because each vector
// sits behind its own pointer.
int64_t HxGiIntersectionsCalculator::addTriangleToContainer(int64_t container, const HxGePoint3d& a,
                                                            const HxGePoint3d& b, const HxGePoint3d& c)
{
  if (container < 0 || size_t(container) >= m_containers.size() || !m_containers[size_t(container)])
    throw HxError_InvalidIndex();
  HxGiTriangleContainer& triangles = *m_containers[size_t(container)];
  triangles.emplace_back(a, b, c, triangles.size());
  return int64_t(triangles.size()) - 1;
}

int64_t HxGiIntersectionsCalculator::addContainerToBeTested(int64_t container)
{
  // Slots must be added before the testing pass, which derives the flag offsets from this list,
  // and before computeIntersections sizes m_slots from it.
  m_tested.push_back(container);
  return int64_t(m_tested.size()) - 1;
}

void HxGiIntersectionsCalculator::processTrianglesIntoSpaceTree(int64_t container, bool testing)
{
  if (container < 0 || size_t(container) >= m_containers.size() || !m_containers[size_t(container)])
    return;
  m_testing = testing;
  if (testing) {
    // The flags of all slots share one array, with each slot's block starting where the previous
    // one ends. Partners of 10, 4 and 7 triangles get offsets 0, 10 and 14 and 21 flags in total,
    // so triangle 2 of slot 1 owns flag 12.
    m_slotOffsets.assign(m_tested.size(), 0);
    uint64_t total = 0;
    for (size_t slot = 0; slot < m_tested.size(); ++slot) {
      const int64_t tested = m_tested[slot];
      if (tested < 0 || size_t(tested) >= m_containers.size())
        throw HxError_InvalidIndex();
      m_slotOffsets[slot] = total;
      if (m_containers[size_t(tested)])
        total += m_containers[size_t(tested)]->size();
    }
    m_pairFlags.assign(total, 0);
    m_setPairFlags.clear();
  }
  const int list = int(container);
  // One triangle can land in several leaves, each reported separately while processObject runs.
  // The flags must survive that whole call and be cleared before the next triangle.
  for (HxGiTriangleForIntersectTest& triangle : *m_containers[size_t(container)]) {
    m_triangleTree.processObject(&triangle, list, false, HxGeContext::gTol);
    // Only the flags this triangle set need clearing for the next one.
    for (uint64_t flag : m_setPairFlags)
      m_pairFlags[flag] = 0;
    m_setPairFlags.clear();
  }
  m_testing = false;
}

// Runs once for each leaf the triangle lands in. Partners are found through the leaf's own lists,
// so their triangles must be in the tree before the tested object is placed.
bool HxGiIntersectionsCalculator::notifyObjectPlacedAtNode(HxGiTriangleForIntersectTest* triangle, int container,
                                                           Leaf* leaf)
{
  if (!testsPlacement())
    return true;
  const double p = HxGeContext::gTol.equalPoint();
  for (size_t slot = 0; slot < m_tested.size(); ++slot) {
    const int64_t partner = m_tested[slot];
    // Skipping the triangle's own container keeps a surface from being cut by itself. A null list
    // means the partner has nothing in this leaf.
    const auto* list = partner == container ? nullptr : leaf->objectList(int(partner));
    if (!list)
      continue;
    // Most neighbours in a leaf miss the triangle's box: such a pair would miss again in
    // any other leaf, so it needs no mark.
    for (const HxGiTriangleForIntersectTest* other : *list)
      if (!boxesMiss(triangle->extents, other->extents, p))
        intersectTriangles(container, triangle->id, partner, other->id, slot, m_tolerance);
  }
  return true;
}

HxGiTriangleForIntersectTest& HxGiIntersectionsCalculator::triangleAt(int64_t container, uint64_t index)
{
  if (container < 0 || size_t(container) >= m_containers.size() || !m_containers[size_t(container)])
    throw HxError_InvalidIndex();
  HxGiTriangleContainer& triangles = *m_containers[size_t(container)];
  if (index >= triangles.size())
    throw HxError_InvalidIndex();
  return triangles[index];
}

bool HxGiIntersectionsCalculator::takePair(int64_t containerA, uint64_t triangleA, int64_t containerB,
                                           uint64_t triangleB, size_t slot)
{
  // These two calls serve only as index checks; they throw before a bad index can reach the flag
  // array.
  triangleAt(containerA, triangleA);
  triangleAt(containerB, triangleB);
  if (slot >= m_slotOffsets.size())
    throw HxError_InvalidIndex();
  // The key holds the slot and the partner's triangle but not triangleA, which is enough because
  // the flags are cleared after each placed triangle.
  const uint64_t flag = m_slotOffsets[slot] + triangleB;
  if (flag >= m_pairFlags.size())
    throw HxError_InvalidIndex();
  if (m_pairFlags[flag])
    return false;
  m_pairFlags[flag] = 1;
  // Remembering the flag makes the later clearing cost as much as the pairs tested, not as much as
  // all partner triangles.
  m_setPairFlags.push_back(flag);
  return true;
}

void HxGiIntersectionsCalculator::intersectTriangles(int64_t containerA, uint64_t triangleA, int64_t containerB,
                                                     uint64_t triangleB, size_t slot, const HxGeTol& tol)
{
  // Two triangles that share several leaves meet once per leaf; the first meeting takes the pair
  // and later ones stop here, so a segment is not recorded twice for one pair.
  if (!takePair(containerA, triangleA, containerB, triangleB, slot))
    return;
  HxGiTriangleForIntersectTest& a = triangleAt(containerA, triangleA);
  HxGiTriangleForIntersectTest& b = triangleAt(containerB, triangleB);
  // notifyObjectPlacedAtNode makes the same check beforehand; this one serves callers that come
  // here directly.
  if (boxesMiss(a.extents, b.extents, HxGeContext::gTol.equalPoint()))
    return;
  // The planes stay cached in the triangles, so one that meets many partners computes its plane
  // once.
  a.ensurePlane();
  b.ensurePlane();
  HxGePoint3d p1, p2;
  const int code = HxGeClipUtils::getIntersectionOfTriangles3d(a.points, b.points, tol, p1, p2, a.normal, a.distance,
                                                               b.normal, b.distance);
  // A crossing is recorded as primary and a segment along an edge as secondary; other results
  // leave no segment.
  if (code == HxGeClipUtils::kCrossing || code == HxGeClipUtils::kAlongAnEdge)
    recordSegment(slot, p1, p2, code == HxGeClipUtils::kCrossing);
}

void HxGiIntersectionsCalculator::computeIntersections(int64_t container, const HxGeExtents3d& box)
{
  m_pointsTree.reset();
  // Every crossing lies on the container's triangles: a box that leaves some of them out
  // would keep their points from merging.
  HxGeExtents3d pointsBox = box;
  if (container >= 0 && size_t(container) < m_containers.size() && m_containers[size_t(container)])
    for (const HxGiTriangleForIntersectTest& t : *m_containers[size_t(container)])
      pointsBox.addExt(t.extents);
  // One list per slot keeps the points of different partners apart, even where they coincide.
  m_pointsTree.buildRoot(pointsBox, int(m_tested.size()), kPointsTreeDepth, kPointsLeafCapacity);
  releaseSlots();
  // The slots must exist before the triangles are placed, because recordSegment throws on a slot
  // beyond m_slots.
  m_slots.resize(m_tested.size());
  processTrianglesIntoSpaceTree(container, true);
}

// Leaves the caller's box untouched when it returns false.
bool HxGiIntersectionsCalculator::getSpaceTreeRootExtents(HxGeExtents3d& box) const
{
  const auto* root = m_triangleTree.root();
  if (!root || !root->extents.isValidExtents())
    return false;
  box = root->extents;
  return true;
}

// Offers a new point to the tree in find mode. With 3 points in the slot the candidate gets index
// 3; if it equals point 1 it is deleted and point 1 is returned, otherwise it joins the slot at
// position 3. A point's index is thus its position in the vector.
HxGiExtents3dSpacePoint* HxGiIntersectionsCalculator::mergedPoint(size_t slot, const HxGePoint3d& p, bool& existed)
{
  std::vector<HxGiExtents3dSpacePoint*>& points = m_slots[slot].points;
  auto* fresh = new HxGiExtents3dSpacePoint(points.size(), p);
  HxGiExtentsSpaceObject* found = nullptr;
  try {
    found = m_pointsTree.processObject(fresh, int(slot), true, HxGeContext::gTol);
  } catch (...) {
    // The slot does not own the point yet, so it has to be freed here.
    delete fresh;
    throw;
  }
  existed = found != nullptr;
  if (!found) {
    points.push_back(fresh);
    return fresh;
  }
  delete fresh;
  // The downcast holds because this method alone fills m_pointsTree, and with this type.
  auto* equal = static_cast<HxGiExtents3dSpacePoint*>(found);
  if (equal->index >= points.size())
    throw HxError_InvalidIndex();
  return equal;
}

void HxGiIntersectionsCalculator::recordSegment(size_t slot, const HxGePoint3d& p1, const HxGePoint3d& p2, bool primary)
{
  if (slot >= m_slots.size())
    throw HxError_InvalidIndex();
  Slot& s = m_slots[slot];
  bool existed1 = false, existed2 = false;
  HxGiExtents3dSpacePoint& a = *mergedPoint(slot, p1, existed1);
  HxGiExtents3dSpacePoint& b = *mergedPoint(slot, p2, existed2);
  // An edge between the two points can exist only if both were there before. Say points 2 and 5
  // are first joined by a secondary edge: a second find turns it primary, and a third finds it
  // among the primary edges and is dropped.
  if (existed1 && existed2) {
    bool joined = false;
    for (uint64_t e : a.primaryEdges)
      if (e < s.edges.size() && s.edges[e] && s.edges[e]->otherEnd(a.index) == b.index)
        joined = true;
    for (uint64_t e : a.secondaryEdges) {
      if (e >= s.edges.size() || !s.edges[e] || s.edges[e]->otherEnd(a.index) != b.index)
        continue;
      HxGiEdgeForIntersectTest& edge = *s.edges[e];
      if (!edge.secondary)
        return;
      // Found twice: the line of an edge both surfaces share.
      edge.primary = true;
      edge.secondary = false;
      for (HxGiExtents3dSpacePoint* end : {&a, &b}) {
        // This erases from the set the outer loop is walking, so the method has to return
        // afterwards instead of continuing the loop.
        end->secondaryEdges.erase(e);
        end->primaryEdges.insert(e);
      }
      return; // the one edge stands for both finds
    }
    if (joined)
      return;
  }
  auto* edge = new HxGiEdgeForIntersectTest(a.index, b.index, primary);
  s.edges.push_back(edge);
  // The points' edge sets store this index and look it up in s.edges, so it must equal the edge's
  // position there.
  edge->index = s.edges.size() - 1;
  for (HxGiExtents3dSpacePoint* end : {&a, &b})
    (primary ? end->primaryEdges : end->secondaryEdges).insert(edge->index);
}

size_t HxGiIntersectionsCalculator::processPathCalculation(size_t slot)
{
  if (slot >= m_slots.size())
    throw HxError_InvalidIndex();
  // The chains refer to the slot's points, which must outlive the reading; the edges may be freed
  // as soon as this returns.
  m_chains.clear();
  return HxGiExtents3dSpaceUtils::calculateChainPolylinesFromEdges(m_slots[slot].points, m_slots[slot].edges, m_chains);
}

// The points keep the indices of the freed edges, so recording more segments in the slot
// afterwards would confuse old edges with new ones.
void HxGiIntersectionsCalculator::removeEdgeInfo(size_t slot)
{
  if (slot >= m_slots.size())
    return;
  for (HxGiEdgeForIntersectTest* e : m_slots[slot].edges)
    delete e;
  m_slots[slot].edges.clear();
}

// Drops the chains whichever slot they came from, so read them first. The points tree still refers
// to the freed points until its next reset; record nothing in the slot before that.
void HxGiIntersectionsCalculator::removePointInfo(size_t slot)
{
  if (slot >= m_slots.size())
    return;
  m_chains.clear(); // they point at the slot's points
  for (HxGiExtents3dSpacePoint* p : m_slots[slot].points)
    delete p;
  m_slots[slot].points.clear();
}

void HxGiIntersectionsCalculator::releaseSlots()
{
  for (size_t slot = 0; slot < m_slots.size(); ++slot) {
    removeEdgeInfo(slot);
    removePointInfo(slot);
  }
  m_slots.clear();
}
