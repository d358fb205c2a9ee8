#pragma once

#include <cmath>

#include "ge/HxGeContext.h"
#include "ge/HxGeExtents3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

// An elliptic arc in space: centre, unit axes with their radii, and the parameter range
// (radians from the major axis towards the minor one).
class HxGeEllipArc3d
{
public:
  HxGeEllipArc3d() = default;
  HxGeEllipArc3d(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle)
      : m_center(center),
        m_majorAxis(majorAxis),
        m_minorAxis(minorAxis),
        m_majorRadius(majorRadius),
        m_minorRadius(minorRadius),
        m_startAngle(startAngle),
        m_endAngle(endAngle)
  {}

  const HxGePoint3d& center() const { return m_center; }
  const HxGeVector3d& majorAxis() const { return m_majorAxis; }
  const HxGeVector3d& minorAxis() const { return m_minorAxis; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_startAngle; }
  double endAng() const { return m_endAngle; }
  HxGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis); }

  bool isCircular(const HxGeTol& tol = HxGeContext::gTol) const
  {
    return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
  }
  bool isClosed(const HxGeTol& tol = HxGeContext::gTol) const
  {
    return std::fabs(std::fabs(m_endAngle - m_startAngle) - 2.0 * M_PI) <= tol.equalVector();
  }
  HxGePoint3d evalPoint(double angle) const
  {
    return m_center + m_majorAxis * (m_majorRadius * std::cos(angle)) + m_minorAxis * (m_minorRadius * std::sin(angle));
  }
  // The box of the arc's points: its end points and, in each coordinate, the turning points
  // of the parameter range.
  HxGeExtents3d getGeomExtents() const
  {
    const double low = std::min(m_startAngle, m_endAngle), high = std::max(m_startAngle, m_endAngle);
    HxGeExtents3d extents(evalPoint(low), evalPoint(high));
    const HxGeVector3d a = m_majorAxis * m_majorRadius, b = m_minorAxis * m_minorRadius;
    // Past one turn the points repeat.
    const double end = std::min(high, low + 2.0 * M_PI);
    for (const double turn : {std::atan2(b.x, a.x), std::atan2(b.y, a.y), std::atan2(b.z, a.z)})
      for (double t = turn + M_PI * std::ceil((low - turn) / M_PI); t <= end; t += M_PI)
        extents.addPoint(evalPoint(t));
    return extents;
  }
  // The same points, run the other way round the normal: the minor axis turns over and the
  // angles mirror, so the normal flips.
  void reverseParam()
  {
    m_minorAxis = -m_minorAxis;
    const double start = m_startAngle;
    m_startAngle = -m_endAngle;
    m_endAngle = -start;
  }

private:
  HxGePoint3d m_center;
  HxGeVector3d m_majorAxis{1, 0, 0};
  HxGeVector3d m_minorAxis{0, 1, 0};
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_startAngle = 0.0;
  double m_endAngle = 2.0 * M_PI;
};
