#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

// A circular arc in space: centre, normal, the reference vector its angles start from
// (in its plane, unit length), radius, and start and end angles counter-clockwise about
// the normal.
class HxGeCircArc3d
{
public:
  HxGeCircArc3d() = default;
  HxGeCircArc3d(const HxGePoint3d& center, const HxGeVector3d& normal, const HxGeVector3d& refVec, double radius,
                double startAngle, double endAngle);

  // The arc from `start` through `point` to `end`; false, the arc unchanged, when the three
  // points lie on one line.
  bool set(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end);

  const HxGePoint3d& center() const { return m_center; }
  const HxGeVector3d& normal() const { return m_normal; }
  const HxGeVector3d& refVec() const { return m_refVec; }
  double radius() const { return m_radius; }
  double startAng() const { return m_startAngle; }
  double endAng() const { return m_endAngle; }
  bool isClosed() const;
  HxGePoint3d evalPoint(double angle) const;

private:
  HxGePoint3d m_center;
  HxGeVector3d m_normal{0.0, 0.0, 1.0};
  HxGeVector3d m_refVec{1.0, 0.0, 0.0};
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
};
