/*
 * Measures how two triangles in space relate: the segment where they meet, how deep they overlap
 * and how far apart they are. The intersection test first rejects by signed distances to the other
 * triangle's plane, then cuts both triangles down to intervals on the planes' common line and
 * intersects those. The depth comes from projecting both triangles on candidate separating axes.
 * The distance takes the best of vertex-to-triangle and edge-to-edge pairs, then lets the depth
 * test decide whether the triangles meet. No state is kept between calls, and the plane normals
 * passed in must have unit length for the tolerances to act as lengths.
 */
#include "ge/HxGeClipUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
double signedDistance(const HxGeVector3d& n, double d, const HxGePoint3d& p)
{
  return n.x * p.x + n.y * p.y + n.z * p.z + d;
}

double along(const HxGeVector3d& axis, const HxGePoint3d& p)
{
  return axis.x * p.x + axis.y * p.y + axis.z * p.z;
}

// Where the triangle meets the other plane (signed distances s): its vertices in the plane
// and the crossings of its edges.
std::vector<HxGePoint3d> planeCrossings(const HxGePoint3d p[3], const double s[3], double t)
{
  std::vector<HxGePoint3d> out;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (std::fabs(s[i]) <= t)
      out.push_back(p[i]);
    // Both ends must be farther than t from the plane, on opposite sides. The divisor is then
    // larger than 2t, and a vertex in the plane is not added again by its edges. Distances 2, -1,
    // 3 give crossings 2/3 along the first edge and 1/4 along the second.
    if ((s[i] > t && s[j] < -t) || (s[i] < -t && s[j] > t))
      out.push_back(p[i] + (p[j] - p[i]) * (s[i] / (s[i] - s[j])));
  }
  return out;
}

HxGePoint3d closestOnSegment(const HxGePoint3d& p, const HxGePoint3d& a, const HxGePoint3d& b)
{
  const HxGeVector3d ab = b - a;
  const double len2 = ab.dotProduct(ab);
  if (len2 <= 0.0)
    return a;
  return a + ab * std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0);
}

bool onSegment(const HxGePoint3d& p, const HxGePoint3d& a, const HxGePoint3d& b, double t)
{
  return (p - closestOnSegment(p, a, b)).length() <= t;
}

bool alongAnEdge(const HxGePoint3d tri[3], const HxGePoint3d& p1, const HxGePoint3d& p2, double t)
{
  // Both points must lie on the same edge; points on two different edges bound a segment through
  // the interior.
  for (int i = 0; i < 3; ++i)
    if (onSegment(p1, tri[i], tri[(i + 1) % 3], t) && onSegment(p2, tri[i], tri[(i + 1) % 3], t))
      return true;
  return false;
}

// The point of the triangle closest to p (Voronoi regions of its vertices, edges and face).
HxGePoint3d closestOnTriangle(const HxGePoint3d& p, const HxGePoint3d t[3])
{
  const HxGeVector3d ab = t[1] - t[0], ac = t[2] - t[0], ap = p - t[0];
  const double d1 = ab.dotProduct(ap), d2 = ac.dotProduct(ap);
  if (d1 <= 0 && d2 <= 0)
    return t[0];
  const HxGeVector3d bp = p - t[1];
  const double d3 = ab.dotProduct(bp), d4 = ac.dotProduct(bp);
  if (d3 >= 0 && d4 <= d3)
    return t[1];
  // vc, vb and va are the unscaled barycentric weights of t[2], t[1] and t[0]. A weight at or
  // below zero puts p's projection on or beyond the edge opposite that vertex, and the two dot
  // product tests beside it keep the foot of the perpendicular within that edge.
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0)
    return t[0] + ab * (d1 / (d1 - d3));
  const HxGeVector3d cp = p - t[2];
  const double d5 = ab.dotProduct(cp), d6 = ac.dotProduct(cp);
  if (d6 >= 0 && d5 <= d6)
    return t[2];
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0)
    return t[0] + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return t[1] + (t[2] - t[1]) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double sum = va + vb + vc;
  if (sum == 0.0) // degenerate triangle: its longest edge stands for it
    return closestOnSegment(p, t[0], t[1]);
  return t[0] + ab * (vb / sum) + ac * (vc / sum);
}

// The closest points of segments p0-p1 and q0-q1.
void closestOfSegments(const HxGePoint3d& p0, const HxGePoint3d& p1, const HxGePoint3d& q0, const HxGePoint3d& q1,
                       HxGePoint3d& cp, HxGePoint3d& cq)
{
  const HxGeVector3d d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
  double s = 0, t = 0;
  if (a <= 0 && e <= 0) {
    cp = p0;
    cq = q0;
    return;
  }
  if (a <= 0)
    t = std::clamp(f / e, 0.0, 1.0);
  else {
    const double c = d1.dotProduct(r);
    if (e <= 0)
      s = std::clamp(-c / a, 0.0, 1.0);
    else {
      const double b = d1.dotProduct(d2), denom = a * e - b * b;
      // Parallel segments make denom zero, so s starts at 0 and t is derived from it.
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      // Clamping t moves the point on q, so s must be solved again for that end. For p from
      // (0,0,0) to (4,0,0) and q from (6,1,0) to (6,3,0), t comes out as -0.5, becomes 0, and s is
      // 1: the points are (4,0,0) and (6,1,0).
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  cp = p0 + d1 * s;
  cq = q0 + d2 * t;
}

// The overlap of the two triangles' projections on the axis (negative: a gap).
double overlapOn(const HxGeVector3d& axis, const HxGePoint3d a[3], const HxGePoint3d b[3])
{
  const double a0 = along(axis, a[0]), a1 = along(axis, a[1]), a2 = along(axis, a[2]);
  const double b0 = along(axis, b[0]), b1 = along(axis, b[1]), b2 = along(axis, b[2]);
  const double aMin = std::min({a0, a1, a2}), aMax = std::max({a0, a1, a2});
  const double bMin = std::min({b0, b1, b2}), bMax = std::max({b0, b1, b2});
  // This is the shortest slide along the axis that parts the intervals, not their shared length:
  // [0,10] and [4,5] give 5. [0,3] and [4,5] give -1, a gap of 1.
  return std::min(aMax - bMin, bMax - aMin);
}
} // namespace

void HxGeClipUtils::getPlaneFromTriangle(const HxGePoint3d points[3], HxGeVector3d& normal, double& distance)
{
  normal = (points[1] - points[0]).crossProduct(points[2] - points[0]);
  const double len = normal.length();
  // The zero normal also makes the distance zero, so every point then measures 0 from this plane.
  normal = len > 0 ? normal / len : HxGeVector3d();
  distance = -along(normal, points[0]);
}

int HxGeClipUtils::getIntersectionOfTriangles3d(const HxGePoint3d a[3], const HxGePoint3d b[3], const HxGeTol& tol,
                                                HxGePoint3d& p1, HxGePoint3d& p2, const HxGeVector3d& normalA,
                                                double distanceA, const HxGeVector3d& normalB, double distanceB)
{
  const double t = tol.equalPoint();
  double sa[3], sb[3];
  for (int i = 0; i < 3; ++i) {
    // Each triangle is measured against the other one's plane.
    sa[i] = signedDistance(normalB, distanceB, a[i]);
    sb[i] = signedDistance(normalA, distanceA, b[i]);
  }
  const auto oneSide = [t](const double s[3]) {
    return (s[0] > t && s[1] > t && s[2] > t) || (s[0] < -t && s[1] < -t && s[2] < -t);
  };
  const auto inPlane = [t](const double s[3]) {
    return std::fabs(s[0]) <= t && std::fabs(s[1]) <= t && std::fabs(s[2]) <= t;
  };
  if (oneSide(sa) || oneSide(sb))
    return kNoIntersection;
  // This has to come before dir is used: triangles in one plane have parallel normals, whose cross
  // product gives no line direction. p1 and p2 are left unwritten here.
  if (inPlane(sa) || inPlane(sb))
    return kTouching;

  const HxGeVector3d dir = normalA.crossProduct(normalB);
  const std::vector<HxGePoint3d> ca = planeCrossings(a, sa, t), cb = planeCrossings(b, sb, t);
  if (ca.empty() || cb.empty())
    return kNoIntersection;
  const auto span = [&](const std::vector<HxGePoint3d>& points, HxGePoint3d& lo, HxGePoint3d& hi) {
    lo = hi = points[0];
    for (const HxGePoint3d& p : points) {
      if (along(dir, p) < along(dir, lo))
        lo = p;
      if (along(dir, p) > along(dir, hi))
        hi = p;
    }
  };
  HxGePoint3d aLo, aHi, bLo, bHi;
  span(ca, aLo, aHi);
  span(cb, bLo, bHi);
  // The shared part runs from the larger low end to the smaller high end: [0,5] and [3,8] give 3
  // to 5.
  p1 = along(dir, aLo) > along(dir, bLo) ? aLo : bLo;
  p2 = along(dir, aHi) < along(dir, bHi) ? aHi : bHi;
  // dir is not normalised, so this length is scaled by dir.length() and the tolerance is scaled to
  // match. With planes at 30 degrees, a segment 2 long measures 1.
  const double length = along(dir, p2) - along(dir, p1);
  if (length < -t * dir.length())
    return kNoIntersection;
  if (length <= t * dir.length())
    return kTouching;
  return alongAnEdge(a, p1, p2, t) || alongAnEdge(b, p1, p2, t) ? kAlongAnEdge : kCrossing;
}

double HxGeClipUtils::getPenetrationDepthOfTriangles3d(const HxGePoint3d a[3], const HxGePoint3d b[3],
                                                       const HxGeVector3d& normalA, double, const HxGeVector3d& normalB,
                                                       double)
{
  const HxGeVector3d ea[3] = {a[1] - a[0], a[2] - a[1], a[0] - a[2]};
  const HxGeVector3d eb[3] = {b[1] - b[0], b[2] - b[1], b[0] - b[2]};
  std::vector<HxGeVector3d> axes = {normalA, normalB};
  for (const HxGeVector3d& u : ea)
    for (const HxGeVector3d& v : eb)
      axes.push_back(u.crossProduct(v));
  // In-plane axes separate triangles that lie in one plane.
  for (const HxGeVector3d& u : ea)
    axes.push_back(normalA.crossProduct(u));
  for (const HxGeVector3d& v : eb)
    axes.push_back(normalB.crossProduct(v));

  double depth = std::numeric_limits<double>::max();
  double widestGap = 0.0;
  for (HxGeVector3d axis : axes) {
    const double len = axis.length();
    // Parallel edges give a cross product near zero, which has no usable direction and cannot be
    // divided by its length.
    if (len <= 1e-12)
      continue;
    const double overlap = overlapOn(axis / len, a, b);
    if (overlap < 0)
      widestGap = std::min(widestGap, overlap);
    else
      depth = std::min(depth, overlap);
  }
  // A single separating axis proves the triangles apart, so a gap outweighs any overlap found on
  // other axes.
  if (widestGap < 0)
    return widestGap;
  // The starting value survives only if every axis was skipped, as when both triangles shrink to
  // points.
  return depth == std::numeric_limits<double>::max() ? 0.0 : depth;
}

double HxGeClipUtils::getDistanceOfTriangles3d(const HxGePoint3d a[3], const HxGeVector3d& normalA,
                                               const HxGePoint3d b[3], const HxGeVector3d& normalB,
                                               HxGePoint3d* closestA, HxGePoint3d* closestB)
{
  double best = std::numeric_limits<double>::max();
  const auto consider = [&](const HxGePoint3d& pa, const HxGePoint3d& pb) {
    const double d = (pa - pb).length();
    if (d >= best)
      return;
    best = d;
    if (closestA)
      *closestA = pa;
    if (closestB)
      *closestB = pb;
  };
  // Six vertex-to-triangle pairs and nine edge pairs are compared; on a tie the earlier pair
  // stays.
  for (int i = 0; i < 3; ++i) {
    consider(a[i], closestOnTriangle(a[i], b));
    consider(closestOnTriangle(b[i], a), b[i]);
    for (int j = 0; j < 3; ++j) {
      HxGePoint3d ca, cb;
      closestOfSegments(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3], ca, cb);
      consider(ca, cb);
    }
  }
  // Crossing triangles have no vertex or edge pair at distance 0: ask the overlap test.
  const double distanceA = -along(normalA, a[0]), distanceB = -along(normalB, b[0]);
  if (getPenetrationDepthOfTriangles3d(a, b, normalA, distanceA, normalB, distanceB) >= 0)
    return 0.0;
  return best;
}
