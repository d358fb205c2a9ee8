// Triangle pairs of one container against the containers under test.
#include "intersections/HxGiIntersectionsCalculator.h"

#include <algorithm>
#include <cmath>

#include "kit/HxError.h"

namespace {
double dot(const HxGeVector3d& a, const HxGePoint3d& p) { return a.x * p.x + a.y * p.y + a.z * p.z; }

bool boxesMeet(const HxGeExtents3d& a, const HxGeExtents3d& b, double t) {
  return b.minPoint().x - t <= a.maxPoint().x && a.minPoint().x <= b.maxPoint().x + t &&
         b.minPoint().y - t <= a.maxPoint().y && a.minPoint().y <= b.maxPoint().y + t &&
         b.minPoint().z - t <= a.maxPoint().z && a.minPoint().z <= b.maxPoint().z + t;
}

// Where the triangle meets the other plane (signed distances d): its vertices in the
// plane and its edges' crossings.
std::vector<HxGePoint3d> crossings(const HxGePoint3d p[3], const double d[3], double t) {
  std::vector<HxGePoint3d> out;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (std::fabs(d[i]) <= t) out.push_back(p[i]);
    if ((d[i] > t && d[j] < -t) || (d[i] < -t && d[j] > t)) out.push_back(p[i] + (p[j] - p[i]) * (d[i] / (d[i] - d[j])));
  }
  return out;
}

// Whether the point lies on the segment a-b within t.
bool onSegment(const HxGePoint3d& p, const HxGePoint3d& a, const HxGePoint3d& b, double t) {
  const HxGeVector3d ab = b - a, ap = p - a;
  const double len2 = ab.dotProduct(ab);
  if (len2 <= t * t) return ap.length() <= t;
  const double s = std::clamp(ap.dotProduct(ab) / len2, 0.0, 1.0);
  return (p - (a + ab * s)).length() <= t;
}

bool alongAnEdge(const HxGiTriangleForIntersectTest& tri, const HxGePoint3d& p1, const HxGePoint3d& p2, double t) {
  for (int i = 0; i < 3; ++i) {
    const HxGePoint3d &a = tri.points[i], &b = tri.points[(i + 1) % 3];
    if (onSegment(p1, a, b, t) && onSegment(p2, a, b, t)) return true;
  }
  return false;
}
}  // namespace

void HxGiTriangleForIntersectTest::setData(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
  points[0] = a;
  points[1] = b;
  points[2] = c;
  extents = HxGeExtents3d(a, b);
  extents.addPoint(c);
  HxGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  if (hi.x - lo.x < 1e-10) lo.x -= 0.01, hi.x += 0.01;
  if (hi.y - lo.y < 1e-10) lo.y -= 0.01, hi.y += 0.01;
  if (hi.z - lo.z < 1e-10) lo.z -= 0.01, hi.z += 0.01;
  extents.set(lo, hi);
  normal = (b - a).crossProduct(c - a);
  const double len = normal.length();
  if (len > 0) normal = normal / len;
  distance = -dot(normal, a);
}

int64_t HxGiIntersectionsCalculator::appendTriangleContainer() {
  m_containers.emplace_back();
  return int64_t(m_containers.size()) - 1;
}

void HxGiIntersectionsCalculator::checkContainer(int64_t container) const {
  if (container < 0 || size_t(container) >= m_containers.size()) throw HxError_InvalidIndex();
}

int64_t HxGiIntersectionsCalculator::addTriangleToContainer(int64_t container, const HxGePoint3d& a,
                                                            const HxGePoint3d& b, const HxGePoint3d& c) {
  checkContainer(container);
  auto& triangles = m_containers[size_t(container)];
  triangles.emplace_back();
  triangles.back().setData(a, b, c);
  triangles.back().id = triangles.size() - 1;
  return int64_t(triangles.size()) - 1;
}

int64_t HxGiIntersectionsCalculator::addContainerToBeTested(int64_t container) {
  checkContainer(container);
  m_tested.push_back(container);
  return int64_t(m_tested.size()) - 1;
}

void HxGiIntersectionsCalculator::testPairs(int64_t container,
                                            bool (*skipSlot)(const HxGiIntersectionsCalculator&, size_t)) {
  checkContainer(container);
  const double t = HxGeContext::gTol.equalPoint();
  for (const HxGiTriangleForIntersectTest& tri : m_containers[size_t(container)])
    for (size_t slot = 0; slot < m_tested.size(); ++slot) {
      if (m_tested[slot] == container || (skipSlot && skipSlot(*this, slot))) continue;
      for (const HxGiTriangleForIntersectTest& other : m_containers[size_t(m_tested[slot])])
        if (boxesMeet(tri.extents, other.extents, t) && intersectTriangles(tri, other, slot)) break;
    }
}

void HxGiIntersectionsCalculator::computeIntersections(int64_t container, const HxGeExtents3d&) {
  m_slots.clear();
  m_slots.resize(m_tested.size());
  testPairs(container, nullptr);
}

bool HxGiIntersectionsCalculator::intersectTriangles(const HxGiTriangleForIntersectTest& a,
                                                     const HxGiTriangleForIntersectTest& b, size_t slot) {
  HxGePoint3d p1, p2;
  const int code = intersectionOfTriangles(a, b, 1e-10, p1, p2);
  if (code != kNone) recordSegment(slot, p1, p2, code == kPrimary);
  return false;
}

int HxGiIntersectionsCalculator::intersectionOfTriangles(const HxGiTriangleForIntersectTest& a,
                                                         const HxGiTriangleForIntersectTest& b, double t,
                                                         HxGePoint3d& p1, HxGePoint3d& p2) {
  double da[3], db[3];
  for (int i = 0; i < 3; ++i) {
    da[i] = dot(b.normal, a.points[i]) + b.distance;
    db[i] = dot(a.normal, b.points[i]) + a.distance;
  }
  auto oneSide = [t](const double d[3]) {
    return (d[0] > t && d[1] > t && d[2] > t) || (d[0] < -t && d[1] < -t && d[2] < -t);
  };
  auto inPlane = [t](const double d[3]) { return std::fabs(d[0]) <= t && std::fabs(d[1]) <= t && std::fabs(d[2]) <= t; };
  if (oneSide(da) || oneSide(db) || inPlane(da) || inPlane(db)) return kNone;  // apart or coplanar

  const HxGeVector3d dir = a.normal.crossProduct(b.normal);
  const auto ca = crossings(a.points, da, t), cb = crossings(b.points, db, t);
  if (ca.empty() || cb.empty()) return kNone;
  auto span = [&](const std::vector<HxGePoint3d>& pts, HxGePoint3d& lo, HxGePoint3d& hi) {
    lo = hi = pts[0];
    for (const HxGePoint3d& p : pts) {
      if (dot(dir, p) < dot(dir, lo)) lo = p;
      if (dot(dir, p) > dot(dir, hi)) hi = p;
    }
  };
  HxGePoint3d aLo, aHi, bLo, bHi;
  span(ca, aLo, aHi);
  span(cb, bLo, bHi);
  p1 = dot(dir, aLo) > dot(dir, bLo) ? aLo : bLo;
  p2 = dot(dir, aHi) < dot(dir, bHi) ? aHi : bHi;
  if (dot(dir, p2) - dot(dir, p1) <= t * dir.length()) return kNone;  // a point contact or none
  return alongAnEdge(a, p1, p2, t) || alongAnEdge(b, p1, p2, t) ? kSecondary : kPrimary;
}

uint64_t HxGiIntersectionsCalculator::pointIndex(size_t slot, const HxGePoint3d& p, bool& existed) {
  auto& points = m_slots[slot].points;
  for (const auto& q : points)
    if (q->point.isEqualTo(p)) {
      existed = true;
      return q->index;
    }
  existed = false;
  points.emplace_back(new HxGiExtents3dSpacePoint());
  points.back()->index = points.size() - 1;
  points.back()->point = p;
  return points.back()->index;
}

void HxGiIntersectionsCalculator::recordSegment(size_t slot, const HxGePoint3d& p1, const HxGePoint3d& p2,
                                                bool primary) {
  if (slot >= m_slots.size()) throw HxError_InvalidIndex();
  Slot& s = m_slots[slot];
  bool existed1, existed2;
  const uint64_t i1 = pointIndex(slot, p1, existed1), i2 = pointIndex(slot, p2, existed2);
  HxGiExtents3dSpacePoint& a = *s.points[i1];
  HxGiExtents3dSpacePoint& b = *s.points[i2];
  if (existed1 && existed2) {
    bool joined = false;
    for (uint64_t e : a.primaryEdges)
      if (e < s.edges.size() && s.edges[e] && s.edges[e]->otherEnd(i1) == i2) joined = true;
    for (uint64_t e : a.secondaryEdges) {
      if (e >= s.edges.size() || !s.edges[e] || s.edges[e]->otherEnd(i1) != i2) continue;
      HxGiEdgeForIntersectTest& edge = *s.edges[e];
      if (!edge.secondary) return;
      // Found twice: an edge both triangles share the line of.
      edge.primary = true;
      edge.secondary = false;
      for (HxGiExtents3dSpacePoint* end : {&a, &b}) {
        end->secondaryEdges.erase(e);
        end->primaryEdges.insert(e);
      }
      break;
    }
    if (joined) return;
  }
  s.edges.emplace_back(new HxGiEdgeForIntersectTest());
  HxGiEdgeForIntersectTest& edge = *s.edges.back();
  edge.index = s.edges.size() - 1;
  edge.first = i1;
  edge.second = i2;
  edge.primary = primary;
  edge.secondary = !primary;
  for (HxGiExtents3dSpacePoint* end : {&a, &b}) (primary ? end->primaryEdges : end->secondaryEdges).insert(edge.index);
}

size_t HxGiIntersectionsCalculator::processPathCalculation(size_t slot) {
  if (slot >= m_slots.size()) throw HxError_InvalidIndex();
  m_chains.clear();
  Slot& s = m_slots[slot];
  std::vector<HxGiExtents3dSpacePoint*> ends;
  for (auto& p : s.points) {
    if (p->primaryEdges.empty()) p->visited = true;
    if (p->primaryEdges.size() == 1) ends.push_back(p.get());
  }
  auto nextStart = [&]() -> HxGiExtents3dSpacePoint* {
    for (HxGiExtents3dSpacePoint* p : ends)
      if (!p->visited) return p;
    for (auto& p : s.points)
      if (!p->visited) return p.get();
    return nullptr;
  };
  auto firstUnvisitedEdge = [&](const HxGiExtents3dSpacePoint* p) -> HxGiEdgeForIntersectTest* {
    for (uint64_t e : p->primaryEdges)
      if (e < s.edges.size() && s.edges[e] && !s.edges[e]->visited && s.edges[e]->primary) return s.edges[e].get();
    return nullptr;
  };
  while (HxGiExtents3dSpacePoint* start = nextStart()) {
    HxGiEdgeForIntersectTest* edge = firstUnvisitedEdge(start);
    if (!edge) {
      start->visited = true;
      continue;
    }
    HxGiExtents3dSpaceChainPolyline chain;
    chain.vertices.push_back(start);
    HxGiExtents3dSpacePoint* current = start;
    while (edge) {
      const uint64_t other = edge->otherEnd(current->index);
      if (other >= s.points.size()) throw HxError_InvalidIndex();
      HxGiExtents3dSpacePoint* end = s.points[other].get();
      chain.vertices.push_back(end);
      current->visited = end->visited = edge->visited = true;
      current = end;
      edge = firstUnvisitedEdge(current);
    }
    current->visited = true;
    m_chains.push_back(std::move(chain));
  }
  return m_chains.size();
}

void HxGiIntersectionsCalculator::intermediatefinalizeCalculations() {
  m_slots.clear();
  m_tested.clear();
}
