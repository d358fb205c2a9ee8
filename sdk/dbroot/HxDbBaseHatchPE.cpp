// Run-time class of the hatch protocol extension and the evaluation of hatch edges.
#include "dbroot/HxDbBaseHatchPE.h"

#include <algorithm>
#include <cmath>

HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseHatchPE, HxRxObject)

namespace
{
// The arc's sweep from its start angle, positive in its own direction.
double sweep(const HxDbHatchEdge& edge)
{
  double s = edge.endAngle - edge.startAngle;
  if (!edge.counterClockwise)
    s = -s;
  const double full = 2.0 * M_PI;
  s = std::fmod(s, full);
  if (s <= 0.0)
    s += full;
  return s;
}
} // namespace

double HxDbHatchEdge::signedSweep() const { return (counterClockwise ? 1.0 : -1.0) * sweep(*this); }

HxGePoint2d HxDbHatchEdge::pointAt(double fraction) const
{
  switch (kind)
  {
  case kLine:
    return {start.x + (end.x - start.x) * fraction, start.y + (end.y - start.y) * fraction};
  case kCircularArc:
  case kEllipticalArc:
  {
    const double angle = startAngle + signedSweep() * fraction;
    const HxGeVector2d minor = minorAxis();
    return {center.x + majorAxis.x * std::cos(angle) + minor.x * std::sin(angle),
            center.y + majorAxis.y * std::cos(angle) + minor.y * std::sin(angle)};
  }
  case kSpline:
    if (!spline.isValid())
      return spline.numControlPoints() > 0 ? spline.controlPointAt(0) : HxGePoint2d();
    return spline.evalPoint(spline.startParam() + (spline.endParam() - spline.startParam()) * fraction);
  }
  return {};
}

double HxDbHatchEdge::size() const
{
  switch (kind)
  {
  case kLine:
    return start.distanceTo(end);
  case kCircularArc:
  case kEllipticalArc:
    return majorAxis.length() * std::max(1.0, radiusRatio) * sweep(*this);
  case kSpline:
  {
    double length = 0.0;
    for (int i = 1; i < spline.numControlPoints(); ++i)
      length += spline.controlPointAt(i).distanceTo(spline.controlPointAt(i - 1));
    return length;
  }
  }
  return 0.0;
}
