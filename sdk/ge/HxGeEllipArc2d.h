#pragma once

#include <cmath>

#include "ge/HxGeCircArc2d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"

// An elliptic arc of the plane: centre, unit axes with their radii, and the parameter range
// (radians from the major axis towards the minor one, the end above the start).
class HxGeEllipArc2d
{
public:
  HxGeEllipArc2d() = default;
  HxGeEllipArc2d(const HxGePoint2d& center, const HxGeVector2d& majorAxis, const HxGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle)
      : m_center(center),
        m_majorAxis(majorAxis),
        m_minorAxis(minorAxis),
        m_majorRadius(majorRadius),
        m_minorRadius(minorRadius),
        m_startAngle(startAngle),
        m_endAngle(endAngle)
  {}
  // The same points as the circular arc. A clockwise arc turns its minor axis over, so that
  // the parameter still rises from start to end.
  explicit HxGeEllipArc2d(const HxGeCircArc2d& arc)
      : m_center(arc.center()), m_majorRadius(arc.radius()), m_minorRadius(arc.radius())
  {
    const bool clockwise = arc.sweep() < 0.0;
    m_minorAxis = HxGeVector2d(0.0, clockwise ? -1.0 : 1.0);
    m_startAngle = clockwise ? -arc.startAng() : arc.startAng();
    m_endAngle = m_startAngle + std::fabs(arc.sweep());
  }

  const HxGePoint2d& center() const { return m_center; }
  const HxGeVector2d& majorAxis() const { return m_majorAxis; }
  const HxGeVector2d& minorAxis() const { return m_minorAxis; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_startAngle; }
  double endAng() const { return m_endAngle; }
  HxGePoint2d evalPoint(double angle) const
  {
    const double a = m_majorRadius * std::cos(angle), b = m_minorRadius * std::sin(angle);
    return HxGePoint2d(m_center.x + m_majorAxis.x * a + m_minorAxis.x * b,
                       m_center.y + m_majorAxis.y * a + m_minorAxis.y * b);
  }

private:
  HxGePoint2d m_center;
  HxGeVector2d m_majorAxis{1, 0};
  HxGeVector2d m_minorAxis{0, 1};
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_startAngle = 0.0;
  double m_endAngle = 2.0 * M_PI;
};
