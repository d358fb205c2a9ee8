// Separating axes for triangle pairs.
#include "intersections/HxGiTriangleTests.h"

#include <algorithm>

namespace {
HxGeVector3d vec(const HxGePoint3d& a, const HxGePoint3d& b) { return b - a; }

// Whether the axis separates the triangles; a zero axis separates nothing.
bool separates(const HxGeVector3d& axis, const HxGePoint3d p[3], const HxGePoint3d q[3]) {
  double p0, p1, q0, q1;
  projectionDistance(axis, p, p0, p1);
  projectionDistance(axis, q, q0, q1);
  // Strict comparisons make touching intervals overlap: for 0..1 and 1..2 neither 0 > 2 nor 1 > 1
  // holds, so the axis does not separate.
  return p0 > q1 || q0 > p1;
}
}  // namespace

// The axis is not normalized, so the results scale with its length; they compare only with
// projections on the same axis.
void projectionDistance(const HxGeVector3d& axis, const HxGePoint3d p[3], double& minimum, double& maximum) {
  const double a = axis.x * p[0].x + axis.y * p[0].y + axis.z * p[0].z;
  const double b = axis.x * p[1].x + axis.y * p[1].y + axis.z * p[1].z;
  const double c = axis.x * p[2].x + axis.y * p[2].y + axis.z * p[2].z;
  minimum = std::min({a, b, c});
  maximum = std::max({a, b, c});
}

int checkPointsPlacement(const HxGeVector3d& n, double d, const HxGePoint3d p[3], const HxGeTol& tol) {
  const double t = tol.equalVector();
  bool above = false, below = false;
  for (int i = 0; i < 3; ++i) {
    // This is a true distance only for a unit normal. Heights 2, 0 and -3 give 2, heights 2, 0 and
    // 0 give 1.
    const double s = n.x * p[i].x + n.y * p[i].y + n.z * p[i].z + d;
    above |= s > t;
    below |= s < -t;
  }
  return (above && below) ? 2 : (above || below) ? 1 : 0;
}

bool isTrianglesIntersect(const HxGePoint3d p[3], const HxGePoint3d q[3], const HxGeTol& tol) {
  const HxGeVector3d ep[3] = {vec(p[0], p[1]), vec(p[1], p[2]), vec(p[2], p[0])};
  const HxGeVector3d eq[3] = {vec(q[0], q[1]), vec(q[1], q[2]), vec(q[2], q[0])};
  const HxGeVector3d np = ep[0].crossProduct(ep[1]), nq = eq[0].crossProduct(eq[1]);
  if (separates(np, p, q)) return false;
  const HxGeVector3d cross = np.crossProduct(nq);
  const double lp = np.dotProduct(np), lq = nq.dotProduct(nq);
  // The squared cross product equals lp * lq * sin² of the angle between the planes, so a
  // tolerance of 1e-10 treats planes within about 1e-5 radians as parallel. A degenerate triangle
  // gives 0 >= 0 and takes this branch.
  if (cross.dotProduct(cross) >= lp * lq * tol.equalVector()) {
    if (separates(nq, p, q)) return false;
    for (const HxGeVector3d& a : eq)
      for (const HxGeVector3d& b : ep)
        if (separates(a.crossProduct(b), p, q)) return false;
    return true;
  }
  // For parallel planes the edge cross products all point along the normal, so the in-plane
  // perpendiculars of the six edges are tried instead.
  for (const HxGeVector3d& e : ep)
    if (separates(np.crossProduct(e), p, q)) return false;
  for (const HxGeVector3d& e : eq)
    if (separates(nq.crossProduct(e), p, q)) return false;
  return true;
}
