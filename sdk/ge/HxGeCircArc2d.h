#pragma once

#include <cmath>

#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"

// A circular arc of the plane from a start to an end point, given by its bulge: the tangent
// of a quarter of its signed angle (positive anticlockwise), as polyline vertices carry it.
class HxGeCircArc2d
{
public:
  HxGeCircArc2d(const HxGePoint2d& start, const HxGePoint2d& end, double bulge) : m_sweep(4.0 * std::atan(bulge))
  {
    // The centre lies on the chord's perpendicular, as far from its middle as half the chord
    // over the tangent of half the angle.
    const HxGeVector2d chord = end - start;
    const double half = chord.length() / 2.0;
    const HxGeVector2d left{-chord.y / (2.0 * half), chord.x / (2.0 * half)};
    const double offset = half / std::tan(m_sweep / 2.0);
    m_center = HxGePoint2d(start.x + chord.x / 2.0 + left.x * offset, start.y + chord.y / 2.0 + left.y * offset);
    m_radius = start.distanceTo(m_center);
    m_startAngle = std::atan2(start.y - m_center.y, start.x - m_center.x);
  }

  const HxGePoint2d& center() const { return m_center; }
  double radius() const { return m_radius; }
  // The start point's angle about the centre, and the signed angle the arc turns through.
  double startAng() const { return m_startAngle; }
  double sweep() const { return m_sweep; }

private:
  double m_sweep;
  HxGePoint2d m_center;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
};
