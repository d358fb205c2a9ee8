#include "vectorizer/CurveOutline.h"

#include "ge/HxGeVector3d.h"

#include <algorithm>
#include <cmath>

namespace lumistedevice {
namespace {

constexpr double kTurn = 2.0 * 3.14159265358979323846;

int segmentsFor(double sweep)
{
  return std::max(1, int(std::ceil(std::abs(sweep) / kTurn * kCurveSegmentsPerTurn)));
}

} // namespace

std::vector<HxGePoint3d> threePointArc(const HxGePoint3d& start, const HxGePoint3d& middle, const HxGePoint3d& end,
                                       HxGePoint3d& center)
{
  // The centre from the circumcentre of the triangle of the three points.
  const HxGeVector3d a = start - end, b = middle - end;
  const HxGeVector3d normal = a.crossProduct(b);
  const double denominator = 2.0 * normal.dotProduct(normal);
  if (denominator < 1e-300) {
    center = start + (end - start) * 0.5;
    return {start, end};
  }
  const HxGeVector3d toCenter = (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(normal) * (1.0 / denominator);
  center = end + toCenter;
  // Angles about the normal, from the start, counter-clockwise: the middle lies within the sweep.
  const HxGeVector3d n = normal.normal();
  const HxGeVector3d x = (start - center).normal();
  const HxGeVector3d y = n.crossProduct(x);
  const double radius = start.distanceTo(center);
  auto angleOf = [&](const HxGePoint3d& p) {
    const HxGeVector3d d = p - center;
    const double angle = std::atan2(d.dotProduct(y), d.dotProduct(x));
    return angle < 0.0 ? angle + kTurn : angle;
  };
  // The normal of start, middle, end turns from start through middle to end counter-clockwise.
  const double sweep = angleOf(end);
  const int segments = segmentsFor(sweep);
  std::vector<HxGePoint3d> points;
  points.reserve(std::size_t(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double angle = sweep * k / segments;
    points.push_back(center + (x * std::cos(angle) + y * std::sin(angle)) * radius);
  }
  points.back() = end;
  return points;
}

std::vector<HxGePoint3d> ellipticArc(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                     const HxGePoint3d& minorPoint, double start, double end)
{
  const HxGeVector3d major = majorPoint - center, minor = minorPoint - center;
  // An end at or before the start runs on past a whole turn; no arc goes round more than once.
  double sweep = end - start;
  if (!std::isfinite(sweep))
    return {};
  if (sweep <= 0.0)
    sweep = std::fmod(sweep, kTurn) + kTurn;
  sweep = std::min(sweep, kTurn);
  const int segments = segmentsFor(sweep);
  std::vector<HxGePoint3d> points;
  points.reserve(std::size_t(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double t = start + sweep * k / segments;
    points.push_back(center + major * std::cos(t) + minor * std::sin(t));
  }
  if (sweep == kTurn)
    points.back() = points.front();
  return points;
}

} // namespace lumistedevice
