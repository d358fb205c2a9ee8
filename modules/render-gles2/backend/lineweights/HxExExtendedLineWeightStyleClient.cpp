#include "HxExExtendedLineWeightStyleClient.h"

#include "ge/HxGeContext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFlatAngle = 1e-10;
constexpr double kPi = 3.14159265358979323846;

// v rotated about the unit axis n by angle a.
HxGeVector3d rotated(const HxGeVector3d& v, const HxGeVector3d& n, double a)
{
  const double c = std::cos(a), s = std::sin(a);
  return v * c + n.crossProduct(v) * s + n * (n.dotProduct(v) * (1 - c));
}

} // namespace

bool HxExExtendedLineWeightStyleClient::planeDirection(const HxGeVector3d& v, HxGeVector3d& direction) const
{
  direction = v - normal * v.dotProduct(normal);
  const double length = direction.length();
  if (length <= HxGeContext::gTol.equalVector())
    return false;
  direction = direction / length;
  return true;
}

bool HxExExtendedLineWeightStyleClient::emit(unsigned count, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2,
                                             std::uint32_t i3)
{
  const std::uint32_t indices[4] = {i0, i1, i2, i3};
  for (unsigned i = 0; i < 4; ++i)
    outputIndices[i] = indices[i];
  return elsPolygonOut(outputPolygon, count);
}

bool HxExExtendedLineWeightStyleClient::circle(const HxGePoint3d& centre, std::uint32_t index)
{
  // The circle takes the vertex data of the polyline vertex it belongs to.
  std::fill(outputIndices, outputIndices + 4, index);
  return elsCircleOut(centre, normal, halfWidth);
}

bool HxExExtendedLineWeightStyleClient::cap(const HxGePoint3d& p, const HxGeVector3d& d, std::uint32_t index)
{
  const double h = halfWidth;
  const HxGeVector3d s = side(d);
  switch (endStyle) {
  case kEndDiamond:
    outputPolygon[0] = p + d * h;
    outputPolygon[1] = p + s * h;
    outputPolygon[2] = p - s * h;
    return emit(3, index, index, index, index);
  case kEndRound: return circle(p, index);
  case kEndSquare:
    outputPolygon[0] = p + d * h + s * h;
    outputPolygon[1] = p + s * h;
    outputPolygon[2] = p - s * h;
    outputPolygon[3] = p + d * h - s * h;
    return emit(4, index, index, index, index);
  default: return true;
  }
}

bool HxExExtendedLineWeightStyleClient::join(const HxGePoint3d& p, const HxGeVector3d& d, const HxGeVector3d& q,
                                             std::uint32_t index)
{
  const double h = halfWidth;
  if (joinStyle == kJoinRound)
    return circle(p, index);
  if (joinStyle != kJoinMiter && joinStyle != kJoinBevel && joinStyle != kJoinDiamond)
    return true;
  const HxGeVector3d c = side(d), previousSide = side(q);
  const double angle = std::atan2(-c.dotProduct(q), c.dotProduct(previousSide));
  if (std::fabs(angle) <= kFlatAngle)
    return true;
  // The join fills the outer side of the turn.
  const double v = angle > 0 ? -1.0 : 1.0;
  outputPolygon[0] = p;
  outputPolygon[1] = p + previousSide * (v * h);
  if (joinStyle == kJoinBevel) {
    outputPolygon[2] = p + c * (v * h);
    return emit(3, index, index, index, index);
  }
  HxGeVector3d r = rotated(previousSide * h, normal, angle < 0 ? angle / 2 : (angle - 2 * kPi) / 2);
  if (joinStyle == kJoinMiter) {
    const double stretch = d.crossProduct(r / h).length();
    if (stretch > kFlatAngle)
      r = r / stretch;
  }
  outputPolygon[2] = p + r;
  outputPolygon[3] = p + c * (v * h);
  return emit(4, index, index, index, index);
}

bool HxExExtendedLineWeightStyleClient::process(const HxGePoint3d* p, unsigned n)
{
  if (!p || n < 2)
    return false;
  const bool closed = n >= 4 && p[0].isEqualTo(p[n - 1]);
  HxGeVector3d previous;
  bool hasPrevious = false;
  // The outward direction at an end: the first non-degenerate segment seen from that end.
  auto outward = [&](bool start, HxGeVector3d& d) {
    for (unsigned k = 0; k + 1 < n; ++k) {
      const unsigned a = start ? k : n - 1 - k, b = start ? k + 1 : n - 2 - k;
      if (planeDirection(p[a] - p[b], d))
        return true;
    }
    return false;
  };
  if (closed) {
    // The last segment leads into the first point.
    hasPrevious = outward(false, previous);
  } else {
    HxGeVector3d d;
    if (!outward(true, d))
      d = normal.perpVector().normal();
    if (!cap(p[0], d, 0))
      return false;
  }
  for (unsigned j = 0; j + 1 < n; ++j) {
    HxGeVector3d d;
    if (!planeDirection(p[j + 1] - p[j], d))
      continue;
    if (hasPrevious && (j >= 1 || closed) && !join(p[j], d, previous, j))
      return false;
    const HxGeVector3d s = side(d) * halfWidth;
    outputPolygon[0] = p[j] + s;
    outputPolygon[1] = p[j + 1] + s;
    outputPolygon[2] = p[j + 1] - s;
    outputPolygon[3] = p[j] - s;
    if (!emit(4, j, j + 1, j + 1, j))
      return false;
    previous = d;
    hasPrevious = true;
  }
  if (closed)
    return true;
  HxGeVector3d d;
  if (!outward(false, d))
    d = normal.perpVector().normal();
  return cap(p[n - 1], d, n - 1);
}
