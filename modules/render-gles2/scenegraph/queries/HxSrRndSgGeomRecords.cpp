// Plane and oriented-box arithmetic.
#include "queries/HxSrRndSgGeomRecords.h"

#include <cmath>

bool HxSrRndSgPlane::setFromTriangle(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
  // The edges are made unit first, so that a small triangle still gives its plane; only
  // coinciding or collinear points give none.
  constexpr double kZeroEdge = 1e-100;
  HxGeVector3d e1 = b - a, e2 = c - a;
  if (e1.normalizeGetLength(kZeroEdge) <= kZeroEdge || e2.normalizeGetLength(kZeroEdge) <= kZeroEdge)
    return false;
  HxGeVector3d n = e1.crossProduct(e2);
  if (n.isZeroLength()) return false;
  n.normalizeGetLength(0.0);
  set(a, n);
  return true;
}

void HxSrRndSgPlane::transformBy(const HxGeMatrix3d& m) {
  // Two tangents span the plane; their images span the mapped plane, and the image of
  // the normal decides which side stays inner.
  HxGeVector3d helper = std::fabs(normal.x) < 0.9 ? HxGeVector3d::kXAxis : HxGeVector3d::kYAxis;
  HxGeVector3d u = normal.crossProduct(helper);
  HxGeVector3d v = normal.crossProduct(u);
  HxGeVector3d n = m.transformVector(u).crossProduct(m.transformVector(v));
  if (n.dotProduct(m.transformVector(normal)) < 0.0) n = -n;
  n.normalizeGetLength(1e-300);
  set(m.transformPoint(origin), n);
}

void HxSrRndSgOBB::transformBy(const HxGeMatrix3d& m) {
  centre = m.transformPoint(centre);
  for (int i = 0; i < 3; ++i) {
    axis[i] = m.transformVector(axis[i] * half[i]);
    half[i] = axis[i].normalizeGetLength(1e-300);
  }
}
