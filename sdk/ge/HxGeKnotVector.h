#pragma once

#include <cstddef>
#include <vector>

// Non-decreasing sequence of knot values with the tolerance under which two knots count as one.
class HxGeKnotVector
{
public:
  static double globalKnotTolerance;

  HxGeKnotVector() = default;
  HxGeKnotVector(int count, const double* knots, double tol = globalKnotTolerance);
  template <class Array>
  explicit HxGeKnotVector(const Array& knots, double tol = globalKnotTolerance)
    : m_tol(tol)
  {
    m_knots.reserve(knots.size());
    for (unsigned i = 0; i < static_cast<unsigned>(knots.size()); ++i)
      m_knots.push_back(knots[i]);
  }

  int length() const { return static_cast<int>(m_knots.size()); }
  bool isEmpty() const { return m_knots.empty(); }
  double operator[](int i) const { return m_knots[i]; }
  double startParam(int degree) const;
  double endParam(int degree) const;
  double tolerance() const { return m_tol; }
  // True when no knot is smaller than the one before it.
  bool isNonDecreasing() const;
  const std::vector<double>& values() const { return m_knots; }

private:
  std::vector<double> m_knots;
  double m_tol = globalKnotTolerance;
};
