// Closest points and distances between points, segments and triangles.
#include "lumiste/geom/TriangleDistance.h"

#include <algorithm>
#include <cmath>

namespace lumiste {
namespace {

// NaN aside, the result lies in [0, 1], so a point built from it stays between the two ends of its
// segment.
double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// Squared distance between the segments p1-q1 and p2-q2.
double segmentDistanceSquared(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2)
{
  // The segments are p1 + s * d1 and p2 + t * d2 with s and t in [0, 1]. a and e are their squared
  // lengths; the tests against kTiny keep segments of no length out of the divisions by a and e.
  const Vec3 d1 = sub(q1, p1), d2 = sub(q2, p2), r = sub(p1, p2);
  const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  constexpr double kTiny = 1e-300;
  double s = 0.0, t = 0.0;
  if (a <= kTiny && e <= kTiny)
    return dot(r, r);
  if (a <= kTiny)
    t = clamp01(f / e);
  else
  {
    const double c = dot(d1, r);
    if (e <= kTiny)
      s = clamp01(-c / a);
    else
    {
      const double b = dot(d1, d2), denom = a * e - b * b;
      // Parallel segments bring denom down to about 0. Starting from s = 0 is enough then, as t is
      // solved from it and s is solved again if t has to be clamped.
      s = denom > kTiny ? clamp01((b * f - c * e) / denom) : 0.0;
      t = (b * s + f) / e;
      // Once t is moved to an end, s must be solved again for that end. For (0,0)-(4,0) and
      // (2,1)-(3,2), s = 0.25 gives t = -1; with t = 0, s becomes 0.5 and the squared distance 1,
      // where the old s would give 2.
      if (t < 0.0) { t = 0.0; s = clamp01(-c / a); }
      else if (t > 1.0) { t = 1.0; s = clamp01((b - c) / a); }
    }
  }
  return distanceSquared(add(p1, scale(d1, s)), add(p2, scale(d2, t)));
}

// Whether the segment a-b passes through the triangle (its plane crossing lies inside it).
bool segmentCrossesTriangle(const Vec3& a, const Vec3& b, const Triangle& t)
{
  const Vec3 n = cross(sub(t.b, t.a), sub(t.c, t.a));
  const double da = dot(n, sub(a, t.a)), db = dot(n, sub(b, t.a));
  // An end lying on the plane still counts as a crossing. Equal da and db mean a segment parallel
  // to the plane or in it, which must leave here because da - db divides below.
  if ((da > 0.0 && db > 0.0) || (da < 0.0 && db < 0.0) || da == db)
    return false;
  // With da = 1 and db = -3 the plane is met a quarter of the way from a to b.
  const Vec3 hit = add(a, scale(sub(b, a), da / (da - db)));
  const double s1 = dot(n, cross(sub(t.b, t.a), sub(hit, t.a)));
  const double s2 = dot(n, cross(sub(t.c, t.b), sub(hit, t.b)));
  const double s3 = dot(n, cross(sub(t.a, t.c), sub(hit, t.c)));
  return (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
}

bool trianglesCross(const Triangle& s, const Triangle& t)
{
  return segmentCrossesTriangle(s.a, s.b, t) || segmentCrossesTriangle(s.b, s.c, t) ||
         segmentCrossesTriangle(s.c, s.a, t) || segmentCrossesTriangle(t.a, t.b, s) ||
         segmentCrossesTriangle(t.b, t.c, s) || segmentCrossesTriangle(t.c, t.a, s);
}

} // namespace

Vec3 closestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b)
{
  const Vec3 ab = sub(b, a);
  const double len = dot(ab, ab);
  return len > 0.0 ? add(a, scale(ab, clamp01(dot(sub(p, a), ab) / len))) : a;
}

Vec3 closestPointOnTriangle(const Vec3& p, const Triangle& t)
{
  // The dot products d1 to d6 place p relative to each corner along ab and ac. The corner and edge
  // regions are ruled out in turn, so the weights at the end are used only for a p that projects
  // inside.
  const Vec3 ab = sub(t.b, t.a), ac = sub(t.c, t.a), ap = sub(p, t.a);
  const double d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0.0 && d2 <= 0.0) return t.a;
  const Vec3 bp = sub(p, t.b);
  const double d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0.0 && d4 <= d3) return t.b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return add(t.a, scale(ab, d1 / (d1 - d3)));
  const Vec3 cp = sub(p, t.c);
  const double d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0.0 && d5 <= d6) return t.c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return add(t.a, scale(ac, d2 / (d2 - d6)));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
    return add(t.b, scale(sub(t.c, t.b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  // For a(0,0,0), b(4,0,0), c(0,4,0) and p(1,1,5), va = 128 and vb = vc = 64, so b and c weigh a
  // quarter each and the point is (1,1,0).
  const double denom = va + vb + vc;
  if (denom == 0.0) // degenerate: the nearest of its edges
  {
    Vec3 best = closestPointOnSegment(p, t.a, t.b);
    for (const Vec3& q : {closestPointOnSegment(p, t.b, t.c), closestPointOnSegment(p, t.c, t.a)})
      if (distanceSquared(p, q) < distanceSquared(p, best)) best = q;
    return best;
  }
  return add(t.a, add(scale(ab, vb / denom), scale(ac, vc / denom)));
}

double triangleDistance(const Triangle& s, const Triangle& t)
{
  // This has to be asked first: an edge piercing the middle of the other face leaves the edge and
  // vertex distances below above 0. Coplanar triangles don't count as crossing here, but those
  // distances come to 0 where they overlap.
  if (trianglesCross(s, t))
    return 0.0;
  // Apart, the closest pair is an edge pair or a vertex against the other face.
  const Vec3 se[3][2] = {{s.a, s.b}, {s.b, s.c}, {s.c, s.a}};
  const Vec3 te[3][2] = {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}};
  double best = HUGE_VAL;
  for (const auto& e : se)
    for (const auto& f : te)
      best = std::min(best, segmentDistanceSquared(e[0], e[1], f[0], f[1]));
  for (const Vec3& p : {s.a, s.b, s.c})
    best = std::min(best, distanceSquared(p, closestPointOnTriangle(p, t)));
  for (const Vec3& p : {t.a, t.b, t.c})
    best = std::min(best, distanceSquared(p, closestPointOnTriangle(p, s)));
  return std::sqrt(best);
}

} // namespace lumiste
