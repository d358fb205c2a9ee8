#pragma once

#include "ge/HxGeNurbsBasis.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"

#include <vector>

// Rational or polynomial evaluation of a B-spline over control points of any dimension.
namespace HxGeNurbsEval {
template <class P>
struct Coords;
template <>
struct Coords<HxGePoint2d>
{
  static constexpr int kDim = 2;
  static double get(const HxGePoint2d& p, int i) { return i == 0 ? p.x : p.y; }
  static HxGePoint2d make(const double* c) { return {c[0], c[1]}; }
};
template <>
struct Coords<HxGePoint3d>
{
  static constexpr int kDim = 3;
  static double get(const HxGePoint3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }
  static HxGePoint3d make(const double* c) { return {c[0], c[1], c[2]}; }
};

// Adds basis * weight * point into the homogeneous accumulator acc (dimension + 1 values).
template <class P>
void accumulate(double* acc, const P& p, double factor)
{
  for (int i = 0; i < Coords<P>::kDim; ++i)
    acc[i] += factor * Coords<P>::get(p, i);
  acc[Coords<P>::kDim] += factor;
}

template <class P>
P project(const double* acc)
{
  double c[3] = {0.0, 0.0, 0.0};
  const double w = acc[Coords<P>::kDim];
  for (int i = 0; i < Coords<P>::kDim; ++i)
    c[i] = w != 0.0 ? acc[i] / w : acc[i];
  return Coords<P>::make(c);
}

// The point at t of a curve whose degree, knots, points and weights are known to fit:
// a span found by binary search and degree + 1 basis values, whatever the curve's size.
template <class P>
P pointOfConsistentCurve(int degree, const HxGeKnotVector& knots, const std::vector<P>& points,
                         const std::vector<double>& weights, double t)
{
  const int n = static_cast<int>(points.size());
  const int span = HxGeNurbsBasis::findSpan(degree, knots, n, t);
  const std::vector<double> basis = HxGeNurbsBasis::basisFunctions(span, degree, knots, t);
  double acc[4] = {0.0, 0.0, 0.0, 0.0};
  for (int j = 0; j <= degree; ++j) {
    const int k = span - degree + j;
    const double w = weights.empty() ? 1.0 : weights[k];
    accumulate(acc, points[k], basis[j] * w);
  }
  return project<P>(acc);
}

// The same for a curve not checked yet; the origin for one that does not fit. The check
// reads the whole knot vector: a curve evaluated at many points checks once and asks
// pointOfConsistentCurve.
template <class P>
P curvePoint(int degree, const HxGeKnotVector& knots, const std::vector<P>& points, const std::vector<double>& weights,
             double t)
{
  const int n = static_cast<int>(points.size());
  if (!HxGeNurbsBasis::isConsistent(degree, knots, n) || (!weights.empty() && weights.size() != points.size()))
    return P();
  return pointOfConsistentCurve(degree, knots, points, weights, t);
}
} // namespace HxGeNurbsEval
