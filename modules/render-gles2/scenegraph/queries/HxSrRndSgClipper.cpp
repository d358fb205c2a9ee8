// Planar and spherical clipping of points, segments and convex polygons.
#include "queries/HxSrRndSgClipper.h"

#include <cmath>

#include "kit/HxError.h"

void HxSrRndSgClipperShape::setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform*)
{
  m_pVolume = volume;
}

int HxSrRndSgClipperShape::clipPoint(const HxGePoint3d& p) const
{
  return m_pVolume ? m_pVolume->intersectWith(p, HxSrRndSgShape::kInside) : 0;
}

void HxSrRndSgPlanarConvexClipperShape::setShape(const HxSrRndSgVolume* volume,
                                                 const HxSrRndSgQueryTransform* transform)
{
  m_planes.clear();
  for (uint32_t i = 0; volume && i < volume->numPlanes(); ++i) {
    HxSrRndSgPlane& plane = m_planes.append()->plane;
    volume->getPlane(i, plane);
    if (transform)
      transform->transformPlane(plane);
  }
  HxSrRndSgClipperShape::setShape(volume, transform);
}

int HxSrRndSgPlanarConvexClipperShape::clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const
{
  bool cut = false;
  for (const HxSrRndSgClipperContext::Plane* entry = m_planes.first(); entry; entry = entry->next) {
    const HxSrRndSgPlane& plane = entry->plane;
    const double d1 = plane.distance(p1), d2 = plane.distance(p2);
    const bool in1 = d1 >= -m_tolerance, in2 = d2 >= -m_tolerance;
    if (in1 && in2)
      continue;
    if (!in1 && !in2)
      return 0;
    const HxGePoint3d x = p1 + (p2 - p1) * (-d1 / (d2 - d1));
    (in1 ? p2 : p1) = x;
    cut = true;
  }
  return cut ? 1 : 2;
}

int HxSrRndSgPlanarConvexClipperShape::clipPolygon(Polygon& polygon) const
{
  using Vertex = HxSrRndSgClipperContext::Vertex;
  bool cut = false;
  for (const HxSrRndSgClipperContext::Plane* entry = m_planes.first(); entry; entry = entry->next) {
    if (polygon.empty())
      return 0;
    size_t inside = 0, count = 0;
    for (Vertex* v = polygon.first(); v; v = v->next, ++count) {
      v->distance = entry->plane.distance(v->point);
      v->side = v->distance >= -m_tolerance ? 1 : -1;
      inside += v->side > 0;
    }
    if (inside == 0)
      return 0;
    if (inside == count)
      continue;
    // A vertex on the plane between every two neighbours on opposite sides; the walk goes
    // on from the second of them.
    for (Vertex* p = polygon.first(); p;) {
      Vertex* q = p->next ? p->next : polygon.first();
      Vertex* after = p->next;
      if (p->side != q->side) {
        const HxGePoint3d x = p->point + (q->point - p->point) * (-p->distance / (q->distance - p->distance));
        Vertex* made = polygon.insertAfter(p);
        made->point = x;
        made->side = 0;
      }
      p = after;
    }
    for (Vertex* v = polygon.first(); v;) {
      Vertex* next = v->next;
      if (v->side < 0)
        polygon.remove(v);
      v = next;
    }
    cut = true;
  }
  return cut ? 1 : 2;
}

bool HxSrRndSgSphere::lineClip(HxGePoint3d& p1, HxGePoint3d& p2, bool* cut, double tol) const
{
  const HxGeVector3d d = p2 - p1, m = p1 - centre;
  const double a = d.dotProduct(d), b = m.dotProduct(d), c = m.dotProduct(m) - radius * radius;
  const double disc = b * b - a * c;
  if (disc < -tol || a == 0.0)
    return false;
  if (disc > tol) {
    const double root = std::sqrt(disc), t0 = (-b - root) / a, t1 = (root - b) / a;
    if (t0 > 1 || t1 < 0)
      return false;
    const HxGePoint3d start = p1;
    if (t1 < 1) {
      p2 = start + d * t1;
      if (cut)
        *cut = true;
    }
    if (t0 > 0) {
      p1 = start + d * t0;
      if (cut)
        *cut = true;
    }
    return true;
  }
  const double t = -b / a;
  if (!(t > 0 && t < 1))
    return false;
  p1 = p2 = p1 + d * t;
  if (cut)
    *cut = true;
  return true;
}

void HxSrRndSgSphericalClipperShape::setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform* transform)
{
  if (volume && volume->unifiedSphere())
    m_sphere = *volume->unifiedSphere();
  if (transform)
    transform->transformSphere(m_sphere);
  HxSrRndSgClipperShape::setShape(volume, transform);
}

int HxSrRndSgSphericalClipperShape::clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const
{
  bool cut = false;
  if (!m_sphere.lineClip(p1, p2, &cut, m_tolerance))
    return 0;
  return cut ? 1 : 2;
}

int HxSrRndSgSphericalClipperShape::clipPolygon(Polygon& polygon) const
{
  if (polygon.empty())
    return 0;
  throw HxError(HxResult(3));
}

void HxSrRndSgClipper::updateShape(const HxSrRndSgShape* shape, const HxSrRndSgQueryTransform* transform)
{
  const HxSrRndSgShape* basic = shape ? shape->basicShape() : nullptr;
  const auto* volume = basic && basic->shapeType() == HxSrRndSgShape::kVolumeShape
                           ? static_cast<const HxSrRndSgVolume*>(basic)
                           : nullptr;
  if (!volume) {
    m_pClipShape = nullptr;
    return;
  }
  const auto wanted = volume->classify() == HxSrRndSgShape::kBSphere ? HxSrRndSgClipperShape::kSpherical
                                                                     : HxSrRndSgClipperShape::kPlanarConvex;
  if (!m_pClipShape || m_pClipShape->type() != wanted) {
    HxSrRndSgClipperShape* created = wanted == HxSrRndSgClipperShape::kSpherical
                                         ? static_cast<HxSrRndSgClipperShape*>(new HxSrRndSgSphericalClipperShape())
                                         : new HxSrRndSgPlanarConvexClipperShape(&planesPool());
    m_pClipShape = created;
  }
  m_pClipShape->setShape(volume, transform);
}

HxSrRndSgClipper::~HxSrRndSgClipper()
{
  m_pPendingTransform = nullptr;
  m_pPendingShape = nullptr;
  m_pClipShape = nullptr;
}

void HxSrRndSgClipper::preparePending()
{
  if (!m_pPendingShape)
    return;
  updateShape(m_pPendingShape.get(), m_pPendingTransform.get());
  m_pPendingShape = nullptr;
  m_pPendingTransform = nullptr;
}
