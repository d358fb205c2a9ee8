/*
 * Evaluates a rational B-spline curve from its control points, weights and knots. The curve must
 * have been accepted by set before it is evaluated, since spanOf and pointAt index the arrays by
 * the sizes checked there. A refused call leaves the earlier curve in place.
 */
#include "vectorizer/NurbsCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumistedevice {

bool NurbsCurve::set(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints,
                     const std::vector<double>& weights, const std::vector<double>& knots)
{
  const std::size_t n = controlPoints.size();
  if (degree < 1 || n < std::size_t(degree) + 1)
    return false;
  // Written as not greater than zero so that NaN is refused too. Positive weights keep the divisor
  // in pointAt above zero.
  if (!weights.empty()
      && (weights.size() != n || std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0); })))
    return false;
  if (!knots.empty()
      && (knots.size() != n + degree + 1 || !std::is_sorted(knots.begin(), knots.end())
          || !(knots[n] > knots[degree])))
    return false;
  m_degree = degree;
  m_points = controlPoints;
  m_weights = weights.empty() ? std::vector<double>(n, 1.0) : weights;
  m_knots = knots;
  if (m_knots.empty())
  {
    // Clamped: the curve starts at the first control point and ends at the last.
    const std::size_t spans = n - degree;
    // Degree 2 with 5 points has 3 spans and gets 0 0 0 1/3 2/3 1 1 1, which is 5 + 2 + 1 knots.
    m_knots.assign(degree + 1, 0.0);
    for (std::size_t i = 1; i < spans; ++i)
      m_knots.push_back(double(i) / double(spans));
    m_knots.insert(m_knots.end(), degree + 1, 1.0);
  }
  return true;
}

// The span [k_i, k_i+1) that holds t, with the last parameter in the last non-empty span.
std::size_t NurbsCurve::spanOf(double t) const
{
  const std::size_t n = m_points.size();
  if (t >= m_knots[n])
  {
    // Steps back over repeated end knots: with 0 0 0 0.5 1 1 1 1, degree 2 and 5 points, knot 4
    // equals the end, so span 3 is taken.
    std::size_t k = n - 1;
    while (k > m_degree && m_knots[k] >= m_knots[n])
      --k;
    return k;
  }
  const auto upper = std::upper_bound(m_knots.begin() + std::ptrdiff_t(m_degree), m_knots.begin() + std::ptrdiff_t(n), t);
  return std::max(m_degree, std::size_t(upper - m_knots.begin()) - 1);
}

HxGePoint3d NurbsCurve::pointAt(double t) const
{
  t = std::clamp(t, first(), last());
  const std::size_t k = spanOf(t);
  // De Boor's recursion on the weighted points (x w, y w, z w, w).
  std::vector<std::array<double, 4>> d(m_degree + 1);
  for (std::size_t j = 0; j <= m_degree; ++j)
  {
    const HxGePoint3d& p = m_points[k - m_degree + j];
    const double w = m_weights[k - m_degree + j];
    d[j] = {p.x * w, p.y * w, p.z * w, w};
  }
  // Works in place, with j falling so that d[j - 1] still holds the previous round's value.
  for (std::size_t r = 1; r <= m_degree; ++r)
    for (std::size_t j = m_degree; j >= r; --j)
    {
      const std::size_t i = k - m_degree + j;
      const double span = m_knots[i + m_degree + 1 - r] - m_knots[i];
      // Repeated knots make an empty span; zero avoids dividing by it.
      const double alpha = span > 0 ? (t - m_knots[i]) / span : 0.0;
      for (int c = 0; c < 4; ++c)
        d[j][std::size_t(c)] = (1.0 - alpha) * d[j - 1][std::size_t(c)] + alpha * d[j][std::size_t(c)];
    }
  const std::array<double, 4>& h = d[m_degree];
  return HxGePoint3d(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
}

std::vector<HxGePoint3d> NurbsCurve::sample(double start, double end, int stepsPerSpan) const
{
  start = std::clamp(start, first(), last());
  end = std::clamp(end, first(), last());
  if (end < start)
    std::swap(start, end);
  // The strict comparison skips repeated knots. From 0 to 1 with knots at 1/3 and 2/3, 4 steps
  // give 3 pieces and 13 points.
  std::vector<double> breaks{start};
  for (double knot : m_knots)
    if (knot > breaks.back() && knot < end)
      breaks.push_back(knot);
  breaks.push_back(end);
  std::vector<HxGePoint3d> points{pointAt(start)};
  for (std::size_t b = 0; b + 1 < breaks.size(); ++b)
    for (int s = 1; s <= stepsPerSpan; ++s)
      points.push_back(pointAt(breaks[b] + (breaks[b + 1] - breaks[b]) * s / stepsPerSpan));
  return points;
}

} // namespace lumistedevice
