#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

// Affine 4x4 transform, row-major, acting on column vectors.
class HxGeMatrix3d
{
public:
  HxGeMatrix3d();

  static const HxGeMatrix3d kIdentity;

  double operator()(int row, int col) const { return m_e[row][col]; }
  double& operator()(int row, int col) { return m_e[row][col]; }

  bool isIdentity() const;
  // Element by element within the tolerance's point distance.
  bool isEqualTo(const HxGeMatrix3d& m, const HxGeTol& tol = HxGeContext::gTol) const;
  bool operator==(const HxGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const HxGeMatrix3d& m) const { return !isEqualTo(m); }
  HxGeMatrix3d operator*(const HxGeMatrix3d& m) const;
  HxGeMatrix3d& setToIdentity();
  HxGeMatrix3d& setCoordSystem(const HxGePoint3d& origin, const HxGeVector3d& xAxis,
                               const HxGeVector3d& yAxis, const HxGeVector3d& zAxis);
  HxGeMatrix3d& setTranslation(const HxGeVector3d& v);
  static HxGeMatrix3d translation(const HxGeVector3d& v);
  // The frame of the plane with that normal by the arbitrary-axis rule: its x axis the
  // normal's perpVector, its y axis normal x x, its z axis the normal (all of unit length).
  static HxGeMatrix3d planeToWorld(const HxGeVector3d& normal);
  static HxGeMatrix3d scaling(double s, const HxGePoint3d& center = HxGePoint3d::kOrigin);
  // Rotation by angle (radians, right-handed) about the axis through the centre.
  static HxGeMatrix3d rotation(double angle, const HxGeVector3d& axis,
                               const HxGePoint3d& center = HxGePoint3d::kOrigin);
  // The inverse of the full 4x4 matrix; the identity when the matrix is singular.
  HxGeMatrix3d inverse() const;

  HxGePoint3d transformPoint(const HxGePoint3d& p) const;
  HxGeVector3d transformVector(const HxGeVector3d& v) const;

  // The full 4x4 inverse by Gauss-Jordan elimination with partial pivoting. A pivot
  // whose magnitude is at most tol marks the matrix singular: the answer is false and
  // out is left as it was.
  bool inverse(HxGeMatrix3d& out, double tol) const;
  // The largest length of the three axis columns: how far the matrix stretches a
  // unit length at most.
  double scale() const;
  HxGePoint3d getCsOrigin() const { return {m_e[0][3], m_e[1][3], m_e[2][3]}; }
  HxGeVector3d getCsXAxis() const { return {m_e[0][0], m_e[1][0], m_e[2][0]}; }
  HxGeVector3d getCsYAxis() const { return {m_e[0][1], m_e[1][1], m_e[2][1]}; }
  HxGeVector3d getCsZAxis() const { return {m_e[0][2], m_e[1][2], m_e[2][2]}; }

private:
  double m_e[4][4];
};
