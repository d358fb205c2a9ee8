// Matrix inversion, scaling and rotation.
#include "geometry/HxSrVisMatrixMath.h"

#include <cmath>
#include <utility>

namespace HxSrVisMatrixMath {

// Supplies 4x4 inversion, axis scaling, rotation about a line and vector normalising as free
// functions that keep no state. The inverse runs Gauss-Jordan elimination on m set beside an
// identity, whose half ends up holding the result. Rotation takes its axis through unitOr, so a
// zero axis turns about z instead of dividing by zero.
HxGeMatrix3d inverse(const HxGeMatrix3d& m)
{
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
        pivot = r;
    // The largest remaining entry was chosen, so an exact zero here means the rest of the column
    // is zero too and m has no inverse.
    if (a[pivot][col] == 0.0)
      return HxGeMatrix3d::kIdentity;
    if (pivot != col)
      for (int c = 0; c < 8; ++c)
        std::swap(a[pivot][c], a[col][c]);
    const double scale = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c)
      a[col][c] *= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0.0)
        continue;
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c)
        a[r][c] -= f * a[col][c];
    }
  }
  HxGeMatrix3d result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      result(r, c) = a[r][c + 4];
  return result;
}

HxGeMatrix3d scaling(double sx, double sy, double sz)
{
  HxGeMatrix3d m;
  m(0, 0) = sx;
  m(1, 1) = sy;
  m(2, 2) = sz;
  return m;
}

HxGeMatrix3d rotation(double angle, const HxGeVector3d& axis, const HxGePoint3d& center)
{
  const HxGeVector3d u = unitOr(axis, HxGeVector3d(0, 0, 1));
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  HxGeMatrix3d r;
  r(0, 0) = t * u.x * u.x + c, r(0, 1) = t * u.x * u.y - s * u.z, r(0, 2) = t * u.x * u.z + s * u.y;
  r(1, 0) = t * u.x * u.y + s * u.z, r(1, 1) = t * u.y * u.y + c, r(1, 2) = t * u.y * u.z - s * u.x;
  r(2, 0) = t * u.x * u.z - s * u.y, r(2, 1) = t * u.y * u.z + s * u.x, r(2, 2) = t * u.z * u.z + c;
  const HxGeVector3d toCenter = center.asVector();
  // Read right to left: centre to origin, turn, back. For a quarter turn about z through (1, 0,
  // 0), the point (2, 0, 0) becomes (1, 0, 0), then (0, 1, 0), then (1, 1, 0).
  return HxGeMatrix3d::translation(toCenter) * r * HxGeMatrix3d::translation(-toCenter);
}

HxGeVector3d unitOr(const HxGeVector3d& v, const HxGeVector3d& fallback, double tolerance)
{
  const double length = v.length();
  // Written as a negation so that a NaN length also takes the fallback.
  if (!(length > tolerance))
    return fallback;
  return v / length;
}

} // namespace HxSrVisMatrixMath
