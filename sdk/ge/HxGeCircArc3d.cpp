/*
 * Builds a circular arc in space from given values or through three points, and evaluates points
 * on it. Angles are measured from the reference vector towards normal x reference vector, so the
 * normal decides which way they grow; an arc built through three points starts at angle 0.
 */
#include "ge/HxGeCircArc3d.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
}

HxGeCircArc3d::HxGeCircArc3d(const HxGePoint3d& center, const HxGeVector3d& normal, const HxGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : m_center(center),
      m_normal(normal.normal()),
      m_refVec(refVec.normal()),
      m_radius(radius),
      m_startAngle(startAngle),
      m_endAngle(endAngle)
{}

bool HxGeCircArc3d::set(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end)
{
  const HxGeVector3d a = point - start;
  const HxGeVector3d b = end - start;
  // Its direction follows the order start, point, end, which makes the arc run counter-clockwise
  // about it. Its squared length is tested before any member is written.
  const HxGeVector3d n = a.crossProduct(b);
  const double n2 = n.dotProduct(n);
  if (n2 <= 1e-20)
    return false;
  // The centre is equally far from the three points, in their plane.
  m_center = start + (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(n) / (2.0 * n2);
  m_normal = n / std::sqrt(n2);
  m_radius = (start - m_center).length();
  m_refVec = (start - m_center).normal();
  m_startAngle = 0.0;
  m_endAngle = m_refVec.angleTo(end - m_center, m_normal);
  return true;
}

bool HxGeCircArc3d::isClosed() const
{
  return std::fabs(std::fabs(m_endAngle - m_startAngle) - kTwoPi) <= 1e-10;
}

HxGePoint3d HxGeCircArc3d::evalPoint(double angle) const
{
  const HxGeVector3d y = m_normal.crossProduct(m_refVec);
  return m_center + m_refVec * (m_radius * std::cos(angle)) + y * (m_radius * std::sin(angle));
}
