#include "geometry/Curves.h"

#include <algorithm>
#include <cmath>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

int arcSegments(double sweep, double facetResolution)
{
  const double resolution = std::clamp(std::isfinite(facetResolution) ? facetResolution : 1.0, 0.01, 10.0);
  const double perCircle = std::clamp(72.0 * std::sqrt(resolution), 16.0, 512.0);
  const double share = std::min(std::fabs(sweep) / (2.0 * kPi), 1.0);
  return std::max(2, int(std::ceil(perCircle * share)));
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

namespace {

// Cox-de Boor basis functions of the span at the parameter.
double basis(int i, int degree, double t, const std::vector<double>& knots)
{
  if (degree == 0) {
    const bool last = t == knots.back() && knots[std::size_t(i + 1)] == knots.back() && knots[std::size_t(i)] < t;
    return (knots[std::size_t(i)] <= t && t < knots[std::size_t(i + 1)]) || last ? 1.0 : 0.0;
  }
  double value = 0.0;
  const double left = knots[std::size_t(i + degree)] - knots[std::size_t(i)];
  if (left > 0.0)
    value += (t - knots[std::size_t(i)]) / left * basis(i, degree - 1, t, knots);
  const double right = knots[std::size_t(i + degree + 1)] - knots[std::size_t(i + 1)];
  if (right > 0.0)
    value += (knots[std::size_t(i + degree + 1)] - t) / right * basis(i + 1, degree - 1, t, knots);
  return value;
}

} // namespace

std::vector<HxGePoint3d> nurbsPoints(int degree, const std::vector<HxGePoint3d>& control,
                                     const std::vector<double>& weights, const std::vector<double>& knots, int count)
{
  std::vector<HxGePoint3d> points;
  const std::size_t n = control.size();
  if (degree < 1 || n < std::size_t(degree) + 1 || knots.size() != n + std::size_t(degree) + 1 || count < 2)
    return points;
  const double first = knots[std::size_t(degree)], last = knots[n];
  if (!(last > first))
    return points;
  for (int s = 0; s < count; ++s) {
    const double t = first + (last - first) * s / (count - 1);
    double x = 0, y = 0, z = 0, w = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double b = basis(int(i), degree, t, knots) * (weights.size() == n ? weights[i] : 1.0);
      x += b * control[i].x;
      y += b * control[i].y;
      z += b * control[i].z;
      w += b;
    }
    if (w > 0.0)
      points.emplace_back(x / w, y / w, z / w);
  }
  return points;
}

} // namespace dxfimport
