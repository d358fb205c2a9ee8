/*
 * Builds, combines, applies and inverts 4x4 transforms whose first three columns are the images of
 * the axes and whose fourth holds the translation. The builders start from the identity and
 * overwrite the cells they need. Since setTranslation leaves the 3x3 part alone, scaling and
 * rotation use it to add the offset that holds their centre still. Points take the translation
 * and, where w calls for it, a division; vectors take the 3x3 part alone.
 */
#include "ge/HxGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

const HxGeMatrix3d HxGeMatrix3d::kIdentity;

HxGeMatrix3d::HxGeMatrix3d()
{
  setToIdentity();
}

HxGeMatrix3d& HxGeMatrix3d::setToIdentity()
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m_e[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

bool HxGeMatrix3d::isIdentity() const
{
  // Compares exactly: a matrix that is off by rounding is not the identity here, though isEqualTo
  // may accept it.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m_e[r][c] != (r == c ? 1.0 : 0.0))
        return false;
  return true;
}

bool HxGeMatrix3d::isEqualTo(const HxGeMatrix3d& m, const HxGeTol& tol) const
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(m_e[r][c] - m.m_e[r][c]) > tol.equalPoint())
        return false;
  return true;
}

// On column vectors m acts first and this matrix second: translation(v) * scaling(2.0) scales,
// then moves.
HxGeMatrix3d HxGeMatrix3d::operator*(const HxGeMatrix3d& m) const
{
  HxGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
    {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k)
        sum += m_e[r][k] * m.m_e[k][c];
      out.m_e[r][c] = sum;
    }
  return out;
}

HxGeMatrix3d& HxGeMatrix3d::setCoordSystem(const HxGePoint3d& origin, const HxGeVector3d& xAxis,
                                           const HxGeVector3d& yAxis, const HxGeVector3d& zAxis)
{
  setToIdentity();
  const HxGeVector3d axes[3] = {xAxis, yAxis, zAxis};
  for (int c = 0; c < 3; ++c)
  {
    m_e[0][c] = axes[c].x;
    m_e[1][c] = axes[c].y;
    m_e[2][c] = axes[c].z;
  }
  m_e[0][3] = origin.x;
  m_e[1][3] = origin.y;
  m_e[2][3] = origin.z;
  return *this;
}

// Replaces the last column rather than adding to it, so a second call discards the first offset.
HxGeMatrix3d& HxGeMatrix3d::setTranslation(const HxGeVector3d& v)
{
  m_e[0][3] = v.x;
  m_e[1][3] = v.y;
  m_e[2][3] = v.z;
  return *this;
}

HxGeMatrix3d HxGeMatrix3d::planeToWorld(const HxGeVector3d& normal)
{
  const HxGeVector3d z = normal.normal();
  const HxGeVector3d x = z.perpVector().normal();
  HxGeMatrix3d m;
  // Taking z cross x, in that order, makes the frame right-handed.
  return m.setCoordSystem(HxGePoint3d::kOrigin, x, z.crossProduct(x).normal(), z);
}

HxGeMatrix3d HxGeMatrix3d::translation(const HxGeVector3d& v)
{
  HxGeMatrix3d m;
  return m.setTranslation(v);
}

HxGeMatrix3d HxGeMatrix3d::scaling(double s, const HxGePoint3d& center)
{
  HxGeMatrix3d m;
  for (int i = 0; i < 3; ++i)
    m.m_e[i][i] = s;
  // A point p goes to s * p + (1 - s) * center, which maps the centre to itself: with s = 3 and a
  // centre at x = 2 the offset is -4, and 3 * 2 - 4 = 2.
  m.setTranslation(center.asVector() * (1.0 - s));
  return m;
}

HxGePoint3d HxGeMatrix3d::transformPoint(const HxGePoint3d& p) const
{
  const double in[4] = {p.x, p.y, p.z, 1.0};
  double out[4] = {0.0, 0.0, 0.0, 0.0};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k)
      out[r] += m_e[r][k] * in[k];
  // An affine matrix leaves w at 1 and needs no division. A w of 0 cannot be divided by, so the
  // coordinates are then returned as they are.
  if (out[3] != 0.0 && out[3] != 1.0)
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
  return {out[0], out[1], out[2]};
}

HxGeVector3d HxGeMatrix3d::transformVector(const HxGeVector3d& v) const
{
  const double in[3] = {v.x, v.y, v.z};
  double out[3] = {0.0, 0.0, 0.0};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      out[r] += m_e[r][k] * in[k];
  return {out[0], out[1], out[2]};
}

HxGeMatrix3d HxGeMatrix3d::rotation(double angle, const HxGeVector3d& axis, const HxGePoint3d& center)
{
  // The terms below hold only for a unit axis. A quarter turn about z has c = 0 and s = 1, so
  // column 0 becomes (0, 1, 0): x turns onto y.
  const HxGeVector3d u = axis.normal();
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  HxGeMatrix3d m;
  m.m_e[0][0] = t * u.x * u.x + c;
  m.m_e[0][1] = t * u.x * u.y - s * u.z;
  m.m_e[0][2] = t * u.x * u.z + s * u.y;
  m.m_e[1][0] = t * u.x * u.y + s * u.z;
  m.m_e[1][1] = t * u.y * u.y + c;
  m.m_e[1][2] = t * u.y * u.z - s * u.x;
  m.m_e[2][0] = t * u.x * u.z - s * u.y;
  m.m_e[2][1] = t * u.y * u.z + s * u.x;
  m.m_e[2][2] = t * u.z * u.z + c;
  // Keep the centre fixed: translate by centre - R * centre.
  const HxGeVector3d moved = m.transformVector(center.asVector());
  m.setTranslation(center.asVector() - moved);
  return m;
}

HxGeMatrix3d HxGeMatrix3d::inverse() const
{
  HxGeMatrix3d out;
  return inverse(out, 1e-300) ? out : HxGeMatrix3d();
}

bool HxGeMatrix3d::inverse(HxGeMatrix3d& out, double tol) const
{
  // The left half starts as this matrix and the right half as the identity; the row steps that
  // reduce the left half to the identity turn the right half into the inverse.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
    {
      a[r][c] = m_e[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col)
  {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
        pivot = r;
    // The negated comparison also rejects a pivot that is NaN, which a plain "<= tol" would let
    // through.
    if (!(std::fabs(a[pivot][col]) > tol))
      return false;
    if (pivot != col)
      for (int c = 0; c < 8; ++c)
        std::swap(a[pivot][c], a[col][c]);
    const double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c)
      a[col][c] *= inv;
    for (int r = 0; r < 4; ++r)
    {
      if (r == col || a[r][col] == 0.0)
        continue;
      // Kept in a copy because the loop overwrites a[r][col] when c reaches col, while later
      // columns still need the factor.
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c)
        a[r][c] -= f * a[col][c];
    }
  }
  // All the work was done in a, so out may be this very matrix, and it is written only once every
  // pivot has passed.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out.m_e[r][c] = a[r][c + 4];
  return true;
}

double HxGeMatrix3d::scale() const
{
  return std::max({getCsXAxis().length(), getCsYAxis().length(), getCsZAxis().length()});
}
