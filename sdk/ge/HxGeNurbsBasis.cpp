/*
 * Finds which knot interval a parameter falls in and computes the basis values that act there.
 * isConsistent() states the precondition of the other two, which index the knots without checks of
 * their own. The span from findSpan() is then passed to basisFunctions(), whose value j belongs to
 * control point span - degree + j.
 */
#include "ge/HxGeNurbsBasis.h"

namespace HxGeNurbsBasis
{

bool isConsistent(int degree, const HxGeKnotVector& knots, int numControlPoints)
{
  // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. The length is tested before the last
  // line indexes the knots, and the strict comparison there ensures at least one span that is not
  // empty.
  return degree >= 1 && numControlPoints > degree &&
         knots.length() == numControlPoints + degree + 1 && knots.isNonDecreasing() &&
         knots[degree] < knots[numControlPoints];
}

int findSpan(int degree, const HxGeKnotVector& knots, int numControlPoints, double t)
{
  const int n = numControlPoints - 1;
  // Only the span is clamped, not t: a t past either end is evaluated with the polynomial of the
  // end span.
  if (t >= knots[n + 1])
  {
    // The last span that is not empty: knots repeated at the end leave empty ones behind it.
    int span = n;
    while (span > degree && knots[span] >= knots[n + 1])
      --span;
    return span;
  }
  if (t <= knots[degree])
  {
    // Knots repeated at the start leave empty spans, so step on to the first one with width.
    int span = degree;
    while (span < n && knots[span + 1] <= knots[degree])
      ++span;
    return span;
  }
  // Binary search keeping knots[low] <= t < knots[high]. With knots 0 0 0 1 2 2 2, degree 2 and t
  // = 1, low = 2 and high = 4 give mid = 3, which holds t.
  int low = degree;
  int high = n + 1;
  int mid = (low + high) / 2;
  while (t < knots[mid] || t >= knots[mid + 1])
  {
    if (t < knots[mid])
      high = mid;
    else
      low = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

std::vector<double> basisFunctions(int span, int degree, const HxGeKnotVector& knots, double t)
{
  std::vector<double> n(degree + 1, 0.0), left(degree + 1, 0.0), right(degree + 1, 0.0);
  n[0] = 1.0;
  // Raises the degree one step at a time, in place. For knots 0 0 0 1 1 1, span 2 and t = 0.5 the
  // values go from 1 to 0.5, 0.5 and then to 0.25, 0.5, 0.25.
  for (int j = 1; j <= degree; ++j)
  {
    left[j] = t - knots[span + 1 - j];
    right[j] = knots[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r)
    {
      // t cancels out of this sum, leaving a knot difference; where repeated knots make it zero,
      // the term counts as zero.
      const double denom = right[r + 1] + left[j - r];
      const double temp = denom != 0.0 ? n[r] / denom : 0.0;
      n[r] = saved + right[r + 1] * temp;
      // The part of the old value that belongs to the next function, kept because n[r] has just
      // been overwritten.
      saved = left[j - r] * temp;
    }
    n[j] = saved;
  }
  return n;
}

} // namespace HxGeNurbsBasis
