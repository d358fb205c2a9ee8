// What geometry and sinks draw of arcs and text when they do not take them themselves.
#include "gi/HxGiGeometry.h"
#include "gi/HxGiGeometrySimplifier.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Points of an elliptic arc, at least 8 per quarter turn.
std::vector<HxGePoint3d> arcPoints(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                   const HxGeVector3d& minorAxis, double startAngle, double endAngle)
{
  // One piece per started pi/16 of sweep: a quarter turn gives 8 pieces, a full turn 32. At least
  // one piece is kept, so an empty sweep does not divide by zero below and yields two equal
  // points.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(endAngle - startAngle) / (M_PI / 16))));
  std::vector<HxGePoint3d> points;
  // Both ends are included, so there is one point more than pieces. The signed difference makes an
  // arc whose end angle is the smaller one run backwards.
  for (int i = 0; i <= pieces; ++i) {
    const double a = startAngle + (endAngle - startAngle) * i / pieces;
    points.push_back(center + majorAxis * std::cos(a) + minorAxis * std::sin(a));
  }
  return points;
}
} // namespace

void HxGiGeometry::ellipArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                            double startAngle, double endAngle)
{
  const std::vector<HxGePoint3d> points = arcPoints(center, majorAxis, minorAxis, startAngle, endAngle);
  // The vector owns the points, so they are valid only during this call.
  polyline(static_cast<int>(points.size()), points.data());
}

void HxGiGeometry::text(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString&,
                        const HxGiTextStyle&)
{}

void HxGiGeometrySimplifier::textProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString&,
                                      const HxGiTextStyle&)
{}
