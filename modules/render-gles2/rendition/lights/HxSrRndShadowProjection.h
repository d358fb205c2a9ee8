#pragma once
// The projections a light casts its shadow map with: orthographic for a distant light,
// perspective for a spot light and for each cube face of a point light, fitted to the
// scene's extents.

#include "ge/HxGeExtents3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

class HxSrRndLight;
struct HxSrVisExtentsDef;
struct HxSrVisViewParamsDef;

// A light's own basis (the camera's basis is HxSrVisOrthoBasis, in geometry/).
struct HxSrRndLightBasis {
  HxGeVector3d axes[3];
  // z the direction, x its perpendicular, y = z x x; each falls back to the kit's axis.
  void makeBasis0(const HxGeVector3d& direction);
  // z the direction, y the up vector, x = y x z.
  void makeBasis(const HxGeVector3d& direction, const HxGeVector3d& up);
};

struct HxSrVisViewBasis : HxSrRndLightBasis {
  HxGePoint3d origin;
};

// A 4 x 4 matrix stored column after column: (row r, column c) at 4c + r. Points are column
// vectors and A * B applies B first. Built for float (the shaders' precision).
template <class T>
struct HxSrVisMatrix4x4Impl
{
  T m[16] = {};
  T& at(int row, int column) { return m[4 * column + row]; }
  T at(int row, int column) const { return m[4 * column + row]; }
  HxSrVisMatrix4x4Impl operator*(const HxSrVisMatrix4x4Impl& other) const;
  static HxSrVisMatrix4x4Impl lookAtMatrix(const HxGePoint3d& eye, const HxGePoint3d& target, const HxGeVector3d& up,
                                           T tolerance);
};
extern template struct HxSrVisMatrix4x4Impl<float>;

HxGeExtents3d& hxSrRndComputeAABBProjection(HxGeExtents3d& box, const HxGeExtents3d& scene,
                                             const HxSrVisViewBasis& basis);
// Both answer the far distance; the matrix and view parameters are optional.
double hxSrRndSetupOrthogonalLightProjection(const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                                             HxSrVisViewBasis& basis, HxSrVisMatrix4x4Impl<float>* matrix,
                                             HxSrVisViewParamsDef* view);
// Face: negative for a spot light, 0 to 5 for the cube faces of a point light.
double hxSrRndSetupPerspectiveLightProjection(const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                                              HxSrVisViewBasis& basis, HxSrVisMatrix4x4Impl<float>* matrix,
                                              HxSrVisViewParamsDef* view, int face);
