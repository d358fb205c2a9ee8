#pragma once
// The matrix operations the camera and the builders need beyond the geometry kit's:
// full 4x4 inversion, per-axis scaling, rotation about an axis through a point.

#include "ge/HxGeMatrix3d.h"

namespace HxSrVisMatrixMath {

// The inverse of m; the identity when m is singular.
HxGeMatrix3d inverse(const HxGeMatrix3d& m);
HxGeMatrix3d scaling(double sx, double sy, double sz);
// Rotation by angle (radians, right-handed) about the line through center along axis.
HxGeMatrix3d rotation(double angle, const HxGeVector3d& axis, const HxGePoint3d& center = HxGePoint3d::kOrigin);
// The unit vector of v, or fallback when v is shorter than tolerance.
HxGeVector3d unitOr(const HxGeVector3d& v, const HxGeVector3d& fallback, double tolerance = 1e-300);

} // namespace HxSrVisMatrixMath
