/*
 * Turns arcs, ellipses, bulged polylines and NURBS curves into lists of points. arcSegments sets
 * the number of steps for circular and elliptic arcs; bulgePolyline works out a circle for each
 * bulged segment and has arcPoints walk it. nurbsPoints stands apart and takes its count from the
 * caller. Angles are in radians, and the sign of end minus start gives the direction of travel.
 */
#include "geometry/Curves.h"

#include <algorithm>
#include <cmath>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Steps grow with the square root of the resolution: a whole circle takes 72 at 1, 16 at 0.01 and
// 228 at 10. A quarter circle at 1 takes 18, and even the smallest sweep takes 2.
int arcSegments(double sweep, double facetResolution)
{
  const double resolution = std::clamp(std::isfinite(facetResolution) ? facetResolution : 1.0, 0.01, 10.0);
  const double perCircle = std::clamp(72.0 * std::sqrt(resolution), 16.0, 512.0);
  const double share = std::isfinite(sweep) ? std::min(std::fabs(sweep) / (2.0 * kPi), 1.0) : 1.0;
  return std::max(2, int(std::ceil(perCircle * share)));
}

double normalizedAngle(double angle)
{
  if (!std::isfinite(angle))
    return 0.0;
  const double turn = 2.0 * kPi;
  const double a = std::fmod(angle, turn);
  // A tiny negative angle such as -1e-20 rounds to the whole turn when that is added; it becomes 0
  // so that the result stays below 2π.
  return a < 0.0 ? (a + turn < turn ? a + turn : 0.0) : a;
}

double counterClockwiseSweep(double start, double end)
{
  // The difference is normalized again because it is negative when the arc crosses angle 0: 350 to
  // 10 degrees gives -340, which becomes 20.
  const double sweep = normalizedAngle(normalizedAngle(end) - normalizedAngle(start));
  // A sweep within rounding of nothing is the whole turn that equal angles ask for.
  return sweep <= 1e-12 ? 2.0 * kPi : sweep;
}

std::vector<Point2> arcPoints(const Point2& center, double radius, double start, double end, double facetResolution)
{
  const int n = arcSegments(end - start, facetResolution);
  std::vector<Point2> points;
  points.reserve(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double a = start + (end - start) * i / n;
    points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
  return points;
}

std::vector<Point2> ellipsePoints(const Point2& center, const Point2& major, double ratio, double start, double end,
                                  double facetResolution)
{
  // The major axis turned a quarter counter-clockwise and scaled: (4, 0) with ratio 0.5 gives (0,
  // 2).
  const Point2 minor{-major.y * ratio, major.x * ratio};
  const int n = arcSegments(end - start, facetResolution);
  std::vector<Point2> points;
  points.reserve(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = start + (end - start) * i / n;
    const double c = std::cos(t), s = std::sin(t);
    points.push_back({center.x + major.x * c + minor.x * s, center.y + major.y * c + minor.y * s});
  }
  return points;
}

std::vector<Point2> bulgePolyline(const std::vector<BulgeVertex>& vertices, bool closed, double facetResolution,
                                  std::vector<double>* widths)
{
  std::vector<Point2> points;
  if (vertices.empty())
    return points;
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  points.push_back(vertices.front().point);
  if (widths)
    widths->assign(1, vertices.front().startWidth);
  for (std::size_t i = 0; i < segments; ++i) {
    const BulgeVertex& from = vertices[i];
    const Point2& to = vertices[(i + 1) % vertices.size()].point;
    const double dx = to.x - from.point.x, dy = to.y - from.point.y;
    const double chord = std::hypot(dx, dy);
    std::vector<Point2> segment;
    if (std::fabs(from.bulge) > 1e-12 && chord > 1e-12 && std::isfinite(from.bulge)) {
      // The arc's included angle is four times the bulge's arc tangent; its centre lies off
      // the chord's middle by the sagitta's complement.
      const double angle = 4.0 * std::atan(from.bulge);
      // From (0, 0) to (2, 0) a bulge of 0.4142 gives an angle of 90 degrees, radius 1.414 and
      // offset 1, so the centre is (1, 1), left of the chord. A negative bulge mirrors it to the
      // right; beyond a bulge of 1 or -1 the cosine is negative and the centre changes sides.
      const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
      const double offset = radius * std::cos(angle / 2.0) * (from.bulge > 0 ? 1.0 : -1.0);
      const Point2 mid{(from.point.x + to.x) / 2.0, (from.point.y + to.y) / 2.0};
      const Point2 centre{mid.x - dy / chord * offset, mid.y + dx / chord * offset};
      const double start = std::atan2(from.point.y - centre.y, from.point.x - centre.x);
      segment = arcPoints(centre, std::fabs(radius), start, start + angle, facetResolution);
      segment.back() = to; // the arc ends exactly at the next vertex
    } else {
      segment = {from.point, to};
    }
    // Index 0 is the point the previous segment ended on, already in the list. Where two segments
    // meet, the width is therefore the end width of the earlier one.
    for (std::size_t k = 1; k < segment.size(); ++k) {
      points.push_back(segment[k]);
      if (widths) {
        const double t = double(k) / double(segment.size() - 1);
        widths->push_back(from.startWidth + (from.endWidth - from.startWidth) * t);
      }
    }
  }
  return points;
}

std::vector<HxGePoint3d> nurbsPoints(int degree, const std::vector<HxGePoint3d>& control,
                                     const std::vector<double>& weights, const std::vector<double>& knots, int count)
{
  std::vector<HxGePoint3d> points;
  const std::size_t n = control.size();
  const auto p = std::size_t(degree);
  // A cubic with 4 control points needs 8 knots. A count below 2 would divide by zero in the
  // parameter step below.
  if (degree < 1 || n < p + 1 || knots.size() != n + p + 1 || count < 2)
    return points;
  const double first = knots[p], last = knots[n];
  if (!(last > first))
    return points;
  for (std::size_t i = 0; i + 1 < knots.size(); ++i)
    if (knots[i + 1] < knots[i] || !std::isfinite(knots[i]))
      return points;
  // De Boor's algorithm on points in homogeneous form: degree squared steps per point.
  struct H
  {
    double x, y, z, w;
  };
  std::vector<H> d(p + 1);
  for (int s = 0; s < count; ++s) {
    const double t = first + (last - first) * s / (count - 1);
    // Finds the span with knots[k] <= t < knots[k + 1]. Stopping at n - 1 lets the final step,
    // where t reaches the end knot, still use p + 1 existing control points.
    std::size_t k = p;
    while (k + 1 < n && knots[k + 1] <= t)
      ++k;
    for (std::size_t j = 0; j <= p; ++j) {
      const HxGePoint3d& c = control[j + k - p];
      const double w = weights.size() == n ? weights[j + k - p] : 1.0;
      d[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    // j runs downwards so that d[j - 1] still holds the previous round's value.
    for (std::size_t r = 1; r <= p; ++r)
      for (std::size_t j = p; j >= r; --j) {
        const double left = knots[j + k - p], right = knots[j + 1 + k - r];
        const double a = right > left ? (t - left) / (right - left) : 0.0;
        d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y, (1 - a) * d[j - 1].z + a * d[j].z,
                (1 - a) * d[j - 1].w + a * d[j].w};
      }
    // A point whose weight is not positive is dropped, so the result can hold fewer than count
    // points.
    if (d[p].w > 0.0)
      points.emplace_back(d[p].x / d[p].w, d[p].y / d[p].w, d[p].z / d[p].w);
  }
  return points;
}

} // namespace dxfimport
