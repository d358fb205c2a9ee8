/*
 * Stores a knot sequence and reads from it the parameter range that a curve of a given degree
 * covers.
 */
#include "ge/HxGeKnotVector.h"

double HxGeKnotVector::globalKnotTolerance = 1e-9;

// A negative count is taken as zero and gives an empty vector.
HxGeKnotVector::HxGeKnotVector(int count, const double* knots, double tol)
  : m_knots(knots, knots + (count > 0 ? count : 0)), m_tol(tol)
{
}

double HxGeKnotVector::startParam(int degree) const
{
  return degree < length() ? m_knots[degree] : 0.0;
}

double HxGeKnotVector::endParam(int degree) const
{
  // Mirrors startParam from the other end: 8 knots of degree 3 start at index 3 and end at index
  // 4.
  const int i = length() - degree - 1;
  return i >= 0 && i < length() ? m_knots[i] : 0.0;
}

bool HxGeKnotVector::isNonDecreasing() const
{
  for (std::size_t i = 1; i < m_knots.size(); ++i)
    if (m_knots[i] < m_knots[i - 1])
      return false;
  return true;
}
