// Half-spaces absorbed one by one into a convex polyhedron's faces.
#include "queries/HxSrRndSgPlanarSectionsBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/HxSrRndSgError.h"
#include "queries/HxSrRndSgShape.h"

namespace {
constexpr double kSideTol = 1e-10;

// The same edge running the other way, made by the other plane.
HxSrRndSgPlanarSectionsBuilder::ApproxSegmentSpec mirror(const HxSrRndSgPlanarSectionsBuilder::ApproxSegmentSpec& g,
                                                         HxSrRndSgPlanarSectionsBuilder::PlaneEntry* partner)
{
  HxSrRndSgPlanarSectionsBuilder::ApproxSegmentSpec m = g;
  m.partner = partner;
  if (g.type == HxSrRndSgPlanarSectionsBuilder::kSegment) {
    m.point = g.point + g.vector;
    m.vector = -g.vector;
  } else if (g.type == HxSrRndSgPlanarSectionsBuilder::kLine) {
    m.vector = -g.vector;
  }
  return m;
}
} // namespace

void hxSrRndSgSetAABBPlane(HxSrRndSgPlane& plane, const HxGeExtents3d& box, int index)
{
  const HxGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  switch (index) {
  case 0: plane.set(lo, HxGeVector3d(0, 0, 1)); break;
  case 1: plane.set(HxGePoint3d(lo.x, lo.y, hi.z), HxGeVector3d(1, 0, 0)); break;
  case 2: plane.set(HxGePoint3d(lo.x, hi.y, lo.z), HxGeVector3d(0, -1, 0)); break;
  case 3: plane.set(hi, HxGeVector3d(0, 0, -1)); break;
  case 4: plane.set(HxGePoint3d(hi.x, hi.y, lo.z), HxGeVector3d(-1, 0, 0)); break;
  case 5: plane.set(HxGePoint3d(hi.x, lo.y, hi.z), HxGeVector3d(0, 1, 0)); break;
  default: hxSrRndSgFail(kSgInvalidIndex);
  }
}

bool HxSrRndSgPlanarSectionsBuilder::approxPlanesIntersect(const HxSrRndSgPlane& a, const HxSrRndSgPlane& b,
                                                           ApproxSegmentSpec& edge, double tolerance)
{
  const HxGeVector3d &n1 = a.normal, &n2 = b.normal;
  const HxGeVector3d c = n1.crossProduct(n2);
  const double cx = c.x * c.x, cy = c.y * c.y, cz = c.z * c.z;
  const double d1 = a.d, d2 = b.d;
  if (cz > cy && cz > tolerance && cz > cx) {
    edge.point = HxGePoint3d((n1.y * d2 - n2.y * d1) / c.z, (n2.x * d1 - n1.x * d2) / c.z, 0);
  } else if (cy > cx && cy > tolerance) {
    edge.point = HxGePoint3d((n1.z * d2 - n2.z * d1) / -c.y, 0, (n2.x * d1 - n1.x * d2) / -c.y);
  } else if (cx > tolerance) {
    edge.point = HxGePoint3d(0, (n1.z * d2 - n2.z * d1) / c.x, (n2.y * d1 - n1.y * d2) / c.x);
  } else {
    return false; // parallel
  }
  edge.type = kLine;
  edge.vector = c / c.length();
  return true;
}

bool HxSrRndSgPlanarSectionsBuilder::applyPlaneToSegmentClip(ApproxSegmentSpec& edge, const HxSrRndSgPlane& plane)
{
  const double h0 = plane.distance(edge.point), h1 = plane.distance(edge.point + edge.vector);
  if (std::fabs(h0 - h1) <= kSideTol)
    return h0 >= -kSideTol;
  const double t = -h0 / (h1 - h0);
  const HxGePoint3d x = edge.point + edge.vector * t;
  const double s = plane.normal.dotProduct(edge.vector);
  switch (edge.type) {
  case kSegment:
    if (t <= 0)
      return s >= 0;
    if (t >= 1)
      return s <= 0;
    if (s >= 0) {
      edge.point = x;
      edge.vector = edge.vector * (1 - t);
    } else {
      edge.vector = edge.vector * t;
    }
    return true;
  case kRay:
    if (s > 0) {
      if (t > 0)
        edge.point = x;
      return true;
    }
    if (t <= 0)
      return false;
    edge.type = kSegment;
    edge.vector = edge.vector * t;
    return true;
  case kLine:
    edge.type = kRay;
    edge.point = x;
    edge.vector = edge.vector * double((s > 0) - (s < 0));
    return true;
  default: return false;
  }
}

bool HxSrRndSgPlanarSectionsBuilder::applyPlaneByPlaneClip(PlaneEntry& entry, const PlaneEntry* plane)
{
  auto& edges = entry.edges;
  edges.erase(std::remove_if(edges.begin(), edges.end(),
                             [&](ApproxSegmentSpec& e) {
                               return e.partner != plane && !applyPlaneToSegmentClip(e, plane->plane);
                             }),
              edges.end());
  return !edges.empty();
}

void HxSrRndSgPlanarSectionsBuilder::utilizePlane(PlaneEntry* entry, bool destroy)
{
  entry->edges.clear();
  entry->fan.reset();
  if (!destroy) {
    m_utilizedPlanes.push_back(entry);
    return;
  }
  auto owned = std::find_if(m_entries.begin(), m_entries.end(),
                            [entry](const std::unique_ptr<PlaneEntry>& e) { return e.get() == entry; });
  if (owned != m_entries.end())
    m_entries.erase(owned);
}

void HxSrRndSgPlanarSectionsBuilder::removeStructural(size_t index)
{
  PlaneEntry* entry = m_planes[index];
  m_planes.erase(m_planes.begin() + std::ptrdiff_t(index));
  utilizePlane(entry, false);
}

void HxSrRndSgPlanarSectionsBuilder::utilizePlane(size_t index)
{
  if (index >= m_planes.size())
    hxSrRndSgFail(kSgInvalidIndex);
  removeStructural(index);
}

HxSrRndSgPlanarSectionsBuilder::PlaneEntry*
HxSrRndSgPlanarSectionsBuilder::processClipByPlane(const HxSrRndSgPlane& plane)
{
  // A plane outside a parallel accepted one is dropped before it changes anything: found
  // in the walk below, faces removed earlier in it would be lost for a plane not kept.
  ApproxSegmentSpec unused;
  for (const PlaneEntry* s : m_planes) {
    if (approxPlanesIntersect(plane, s->plane, unused, 1e-8) || s->plane.distance(plane.origin) >= -kSideTol)
      continue;
    // Facing away from an accepted plane that keeps its origin out, the new plane leaves
    // nothing of the polyhedron; facing the same way, it is implied by that plane.
    if (plane.normal.dotProduct(s->plane.normal) < 0.0)
      while (!m_planes.empty())
        removeStructural(m_planes.size() - 1);
    return nullptr;
  }
  m_entries.emplace_back(new PlaneEntry());
  PlaneEntry* e = m_entries.back().get();
  e->plane = plane;
  for (size_t i = 0; i < m_planes.size();) {
    PlaneEntry* s = m_planes[i];
    ApproxSegmentSpec line;
    if (approxPlanesIntersect(e->plane, s->plane, line, 1e-8)) {
      line.partner = s;
      bool kept = true;
      for (PlaneEntry* clip : m_clipPlanes)
        if (!(kept = applyPlaneToSegmentClip(line, clip->plane)))
          break;
      if (kept)
        e->edges.push_back(line);
      ++i;
      continue;
    }
    if (e->plane.distance(s->plane.origin) < -kSideTol)
      removeStructural(i); // the old plane lies outside the new one
    else
      ++i;
  }
  for (const ApproxSegmentSpec& g : e->edges) {
    PlaneEntry* s = g.partner;
    s->edges.push_back(mirror(g, e));
    s->fan.reset();
    for (PlaneEntry* other : m_planes) {
      if (other == s || applyPlaneToSegmentClip(s->edges.back(), other->plane))
        continue;
      s->edges.pop_back();
      if (s->edges.empty()) {
        auto it = std::find(m_planes.begin(), m_planes.end(), s);
        if (it != m_planes.end())
          removeStructural(size_t(it - m_planes.begin()));
      }
      break;
    }
  }
  for (size_t i = 0; i < m_planes.size();) {
    PlaneEntry* s = m_planes[i];
    if (s->edges.empty()) {
      ++i;
      continue;
    }
    s->fan.reset();
    if (applyPlaneByPlaneClip(*s, e))
      ++i;
    else
      removeStructural(i);
  }
  return e;
}

void HxSrRndSgPlanarSectionsBuilder::appendStructuralPlane(const HxSrRndSgPlane& plane)
{
  PlaneEntry* e = processClipByPlane(plane);
  if (!e)
    return;
  if (!e->edges.empty())
    for (PlaneEntry* s : m_planes)
      if (!applyPlaneByPlaneClip(*e, s)) {
        utilizePlane(e, false);
        return;
      }
  m_planes.push_back(e);
}

void HxSrRndSgPlanarSectionsBuilder::applyClipPlane(const HxSrRndSgPlane& plane)
{
  PlaneEntry* e = processClipByPlane(plane);
  if (!e)
    return;
  e->edges.clear();
  m_clipPlanes.push_back(e);
}

void HxSrRndSgPlanarSectionsBuilder::forEachPlane(const HxSrRndSgVolume* volume,
                                                  void (HxSrRndSgPlanarSectionsBuilder::*apply)(const HxSrRndSgPlane&))
{
  if (!volume)
    return;
  HxSrRndSgPlane plane;
  for (uint32_t i = 0; i < volume->numPlanes(); ++i) {
    volume->getPlane(i, plane);
    (this->*apply)(plane);
  }
}

void HxSrRndSgPlanarSectionsBuilder::forEachPlane(const HxGeExtents3d& box,
                                                  void (HxSrRndSgPlanarSectionsBuilder::*apply)(const HxSrRndSgPlane&))
{
  if (!box.isValidExtents())
    return;
  HxSrRndSgPlane plane;
  for (int i = 0; i < 6; ++i) {
    hxSrRndSgSetAABBPlane(plane, box, i);
    (this->*apply)(plane);
  }
}

void HxSrRndSgPlanarSectionsBuilder::clipByShape(const HxSrRndSgVolume* volume)
{
  forEachPlane(volume, &HxSrRndSgPlanarSectionsBuilder::applyClipPlane);
}
void HxSrRndSgPlanarSectionsBuilder::clipByExtents(const HxGeExtents3d& box)
{
  forEachPlane(box, &HxSrRndSgPlanarSectionsBuilder::applyClipPlane);
}
void HxSrRndSgPlanarSectionsBuilder::buildFromShape(const HxSrRndSgVolume* volume)
{
  forEachPlane(volume, &HxSrRndSgPlanarSectionsBuilder::appendStructuralPlane);
}
void HxSrRndSgPlanarSectionsBuilder::buildFromExtents(const HxGeExtents3d& box)
{
  forEachPlane(box, &HxSrRndSgPlanarSectionsBuilder::appendStructuralPlane);
}

void HxSrRndSgPlanarSectionsBuilder::clearClipPlanes()
{
  for (PlaneEntry* e : m_clipPlanes)
    utilizePlane(e, false);
  m_clipPlanes.clear();
}

void HxSrRndSgPlanarSectionsBuilder::clear()
{
  while (!m_planes.empty())
    removeStructural(m_planes.size() - 1);
  clearClipPlanes();
  for (PlaneEntry* e : m_utilizedPlanes)
    utilizePlane(e, true);
  m_utilizedPlanes.clear();
  m_entries.clear(); // any entry left in no list
}

int HxSrRndSgPlanarSectionsBuilder::clipLinearPrimitive(int type, const HxGePoint3d& point,
                                                        const HxGeVector3d& vector) const
{
  const ApproxSegmentSpec original{type, point, vector, nullptr};
  ApproxSegmentSpec work = original;
  for (const PlaneEntry* s : m_planes)
    if (!applyPlaneToSegmentClip(work, s->plane))
      return -1;
  return isSegmentsSame(work, original) ? 0 : 1;
}

bool HxSrRndSgPlanarSectionsBuilder::isSegmentsSame(const ApproxSegmentSpec& a, const ApproxSegmentSpec& b)
{
  return a.type == b.type && a.point.isEqualTo(b.point) && a.vector.x == b.vector.x && a.vector.y == b.vector.y &&
         a.vector.z == b.vector.z;
}

void HxSrRndSgPlanarSectionsBuilder::transformBy(const HxGeMatrix3d& m)
{
  for (const auto& entry : m_entries) {
    entry->plane.transformBy(m);
    for (ApproxSegmentSpec& e : entry->edges) {
      e.point.transformBy(m);
      e.vector.transformBy(m);
    }
    if (!entry->fan)
      continue;
    for (HxGePoint3d& p : entry->fan->vertices)
      p.transformBy(m);
    entry->fan->normal.transformBy(m);
  }
}

void HxSrRndSgPlanarSectionsBuilder::fastCopy(HxSrRndSgPlanarSectionsBuilder& target) const
{
  target.clear();
  std::vector<std::pair<const PlaneEntry*, PlaneEntry*>> copies;
  auto copyList = [&](const std::vector<PlaneEntry*>& from, std::vector<PlaneEntry*>& to) {
    for (const PlaneEntry* e : from) {
      target.m_entries.emplace_back(new PlaneEntry());
      target.m_entries.back()->plane = e->plane;
      to.push_back(target.m_entries.back().get());
      copies.emplace_back(e, to.back());
    }
  };
  copyList(m_planes, target.m_planes);
  copyList(m_clipPlanes, target.m_clipPlanes);
  copyList(m_utilizedPlanes, target.m_utilizedPlanes);
  auto copyOf = [&](const PlaneEntry* e) -> PlaneEntry* {
    for (const auto& c : copies)
      if (c.first == e)
        return c.second;
    return nullptr;
  };
  for (const auto& [from, to] : copies)
    for (const ApproxSegmentSpec& e : from->edges)
      to->edges.push_back({e.type, e.point, e.vector, copyOf(e.partner)});
}

int HxSrRndSgPlanarSectionsBuilder::fastCompare(const HxSrRndSgPlanarSectionsBuilder& other) const
{
  if (other.m_planes.empty() || m_planes.empty())
    return -1;
  const size_t n = std::min(m_planes.size(), other.m_planes.size());
  bool anyWithEdges = false, differs = false;
  for (size_t i = 0; i < n; ++i) {
    const auto &mine = m_planes[i]->edges, &theirs = other.m_planes[i]->edges;
    if (theirs.empty()) {
      differs |= mine.empty();
      continue;
    }
    anyWithEdges = true;
    if (differs)
      continue;
    if (mine.size() != theirs.size()) {
      differs = true;
      continue;
    }
    for (size_t k = 0; k < mine.size() && !differs; ++k)
      differs = !isSegmentsSame(mine[k], theirs[k]);
  }
  if (!anyWithEdges)
    return -1;
  if (differs)
    return 1;
  return m_planes.size() != other.m_planes.size() ? 1 : 0;
}
