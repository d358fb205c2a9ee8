#pragma once

#include "ge/HxGeKnotVector.h"
#include "ge/HxGeNurbsEval.h"

#include <vector>

// Degree, knots, control points and weights of a B-spline curve, shared by the
// planar and the spatial curve.
template <class P>
class HxGeNurbsData
{
public:
  HxGeNurbsData() = default;
  template <class PointArray, class WeightArray>
  HxGeNurbsData(int degree, const HxGeKnotVector& knots, const PointArray& controlPoints, const WeightArray& weights,
                bool isPeriodic)
      : m_degree(degree), m_knots(knots), m_periodic(isPeriodic)
  {
    for (unsigned i = 0; i < static_cast<unsigned>(controlPoints.size()); ++i)
      m_points.push_back(controlPoints[i]);
    for (unsigned i = 0; i < static_cast<unsigned>(weights.size()); ++i)
      m_weights.push_back(weights[i]);
    m_valid = HxGeNurbsBasis::isConsistent(m_degree, m_knots, numControlPoints()) &&
              (m_weights.empty() || m_weights.size() == m_points.size());
  }

  // True when degree, knots, control points and weights describe a curve.
  bool isValid() const { return m_valid; }
  int degree() const { return m_degree; }
  bool isPeriodic() const { return m_periodic; }
  bool isRational() const { return !m_weights.empty(); }
  int numControlPoints() const { return static_cast<int>(m_points.size()); }
  P controlPointAt(int i) const { return m_points[i]; }
  double weightAt(int i) const { return isRational() ? m_weights[i] : 1.0; }
  int numKnots() const { return m_knots.length(); }
  double knotAt(int i) const { return m_knots[i]; }
  const HxGeKnotVector& knots() const { return m_knots; }

protected:
  // Checked once, as the curve is made: its data do not change after.
  P point(double t) const
  {
    return m_valid ? HxGeNurbsEval::pointOfConsistentCurve(m_degree, m_knots, m_points, m_weights, t) : P();
  }
  double firstParam() const { return m_knots.startParam(m_degree); }
  double lastParam() const { return m_knots.endParam(m_degree); }

private:
  int m_degree = 0;
  HxGeKnotVector m_knots;
  std::vector<P> m_points;
  std::vector<double> m_weights;
  bool m_periodic = false;
  bool m_valid = false;
};
