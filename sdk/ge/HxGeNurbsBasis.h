#pragma once

#include "ge/HxGeKnotVector.h"

#include <vector>

// B-spline basis evaluation shared by curves and surfaces.
namespace HxGeNurbsBasis
{
  // True when degree, knot count and control point count fit one another.
  bool isConsistent(int degree, const HxGeKnotVector& knots, int numControlPoints);
  // Index of the knot span holding t, clamped to the valid range.
  int findSpan(int degree, const HxGeKnotVector& knots, int numControlPoints, double t);
  // The degree + 1 non-zero basis values at t in the given span.
  std::vector<double> basisFunctions(int span, int degree, const HxGeKnotVector& knots, double t);
}
