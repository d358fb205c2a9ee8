#pragma once

#include "ge/HxGeMatrix3d.h"

// A plane by an origin and two in-plane axes; its normal is their cross product, and points
// on the normal's side are above it.
class HxGePlane
{
public:
  HxGePlane() = default;
  HxGePlane(const HxGePoint3d& origin, const HxGeVector3d& uAxis, const HxGeVector3d& vAxis)
    : m_origin(origin), m_u(uAxis), m_v(vAxis) {}

  const HxGePoint3d& pointOnPlane() const { return m_origin; }
  const HxGeVector3d& uAxis() const { return m_u; }
  const HxGeVector3d& vAxis() const { return m_v; }
  HxGeVector3d normal() const { return m_u.crossProduct(m_v).normal(); }
  // Whether the axes span a plane.
  bool isValid() const { return !m_u.crossProduct(m_v).isZeroLength(); }
  // Distance along the normal: positive above the plane.
  double signedDistanceTo(const HxGePoint3d& p) const { return (p - m_origin).dotProduct(normal()); }

  HxGePlane& transformBy(const HxGeMatrix3d& m)
  {
    m_origin.transformBy(m);
    m_u.transformBy(m);
    m_v.transformBy(m);
    return *this;
  }

private:
  HxGePoint3d m_origin;
  HxGeVector3d m_u{1.0, 0.0, 0.0};
  HxGeVector3d m_v{0.0, 1.0, 0.0};
};
