// Fitting a light's shadow projection to the scene.
#include "lights/HxSrRndShadowProjection.h"

#include <algorithm>
#include <cmath>

#include "lights/HxSrRndLight.h"
#include "persistence/HxSrVisRenditionDefs.h"

namespace {
constexpr double kPi = 3.141592653589793;

HxGeVector3d normalized(const HxGeVector3d& v, const HxGeVector3d& fallback)
{
  double length = v.length();
  return length > 1e-300 ? v * (1.0 / length) : fallback;
}

// The first box when it is valid, else the second.
const HxGeExtents3d& chosenBox(const HxSrVisExtentsDef& extents)
{
  return extents.extents[0].isValidExtents() ? extents.extents[0] : extents.extents[1];
}

HxGeExtents3d emptyBox()
{
  return HxGeExtents3d();
}

struct Vec3f
{
  float x, y, z;
  Vec3f operator-(const Vec3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3f cross(const Vec3f& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float dot(const Vec3f& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3f unit(float tolerance) const
  {
    float l = std::sqrt(dot(*this));
    return l < tolerance ? Vec3f{0, 0, 0} : Vec3f{x / l, y / l, z / l};
  }
};

// Widens (low, high) by the points' distances along the direction (used as given).
void registerCubeCorner(double& low, double& high, const HxGeVector3d& direction, const HxGeVector3d points[8])
{
  for (int i = 0; i < 8; ++i) {
    const double dot = direction.dotProduct(points[i]);
    low = std::min(low, dot);
    high = std::max(high, dot);
  }
}
} // namespace

void HxSrRndLightBasis::makeBasis0(const HxGeVector3d& direction)
{
  axes[2] = normalized(direction, HxGeVector3d(0, 0, 1));
  axes[0] = normalized(axes[2].perpVector(), HxGeVector3d(1, 0, 0));
  axes[1] = normalized(axes[2].crossProduct(axes[0]), HxGeVector3d(0, 1, 0));
}

void HxSrRndLightBasis::makeBasis(const HxGeVector3d& direction, const HxGeVector3d& up)
{
  axes[2] = normalized(direction, HxGeVector3d(0, 0, 1));
  axes[1] = normalized(up, HxGeVector3d(0, 1, 0));
  axes[0] = normalized(axes[1].crossProduct(axes[2]), HxGeVector3d(1, 0, 0));
}

template <class T>
HxSrVisMatrix4x4Impl<T> HxSrVisMatrix4x4Impl<T>::operator*(const HxSrVisMatrix4x4Impl& o) const
{
  HxSrVisMatrix4x4Impl r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      T sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += at(row, k) * o.at(k, column);
      r.at(row, column) = sum;
    }
  return r;
}

template <class T>
HxSrVisMatrix4x4Impl<T> HxSrVisMatrix4x4Impl<T>::lookAtMatrix(const HxGePoint3d& eyePoint,
                                                              const HxGePoint3d& targetPoint,
                                                              const HxGeVector3d& upVector, T tolerance)
{
  const Vec3f eye{float(eyePoint.x), float(eyePoint.y), float(eyePoint.z)};
  const Vec3f target{float(targetPoint.x), float(targetPoint.y), float(targetPoint.z)};
  const Vec3f up{float(upVector.x), float(upVector.y), float(upVector.z)};
  Vec3f f = eye - target;
  Vec3f s = f.cross(up);
  Vec3f u = s.cross(f);
  f = f.unit(tolerance), s = s.unit(tolerance), u = u.unit(tolerance);
  HxSrVisMatrix4x4Impl r;
  const Vec3f rows[3] = {{-s.x, -s.y, -s.z}, {-u.x, -u.y, -u.z}, f};
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = rows[row].x;
    r.at(row, 1) = rows[row].y;
    r.at(row, 2) = rows[row].z;
  }
  r.at(0, 3) = s.dot(eye);
  r.at(1, 3) = u.dot(eye);
  r.at(2, 3) = -f.dot(eye);
  r.at(3, 3) = 1;
  return r;
}

template struct HxSrVisMatrix4x4Impl<float>;

HxGeExtents3d& hxSrRndComputeAABBProjection(HxGeExtents3d& box, const HxGeExtents3d& scene,
                                            const HxSrVisViewBasis& basis)
{
  if (!scene.isValidExtents())
    return box;
  const HxGePoint3d& lo = scene.minPoint();
  const HxGePoint3d& hi = scene.maxPoint();
  for (int corner = 0; corner < 8; ++corner) {
    HxGeVector3d d((corner & 1 ? hi.x : lo.x) - basis.origin.x, (corner & 2 ? hi.y : lo.y) - basis.origin.y,
                   (corner & 4 ? hi.z : lo.z) - basis.origin.z);
    box.addPoint(HxGePoint3d(basis.axes[0].dotProduct(d), basis.axes[1].dotProduct(d), basis.axes[2].dotProduct(d)));
  }
  return box;
}

double hxSrRndSetupOrthogonalLightProjection(const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                                             HxSrVisViewBasis& basis, HxSrVisMatrix4x4Impl<float>* matrix,
                                             HxSrVisViewParamsDef* view)
{
  const float* b = light.block;
  basis.makeBasis0(HxGeVector3d(b[4], b[5], b[6]));
  const HxGeExtents3d& scene = chosenBox(extents);
  const HxGePoint3d& lo = scene.minPoint();
  const HxGePoint3d& hi = scene.maxPoint();
  basis.origin = HxGePoint3d((hi.x - lo.x) * 0.5 + lo.x, (hi.y - lo.y) * 0.5 + lo.y, (hi.z - lo.z) * 0.5 + lo.z);
  HxGeExtents3d box = emptyBox();
  hxSrRndComputeAABBProjection(box, scene, basis);
  const double l = box.minPoint().x, r = box.maxPoint().x, bottom = box.minPoint().y, t = box.maxPoint().y;
  const double n = box.minPoint().z, f = box.maxPoint().z;
  const HxGePoint3d target(basis.origin.x + basis.axes[2].x, basis.origin.y + basis.axes[2].y,
                           basis.origin.z + basis.axes[2].z);
  if (matrix) {
    HxSrVisMatrix4x4Impl<float> p;
    p.at(0, 0) = float(2 / (r - l));
    p.at(1, 1) = float(2 / (bottom - t));
    p.at(2, 2) = float(-2 / (f - n));
    p.at(3, 3) = 1;
    *matrix = p * HxSrVisMatrix4x4Impl<float>::lookAtMatrix(basis.origin, target, basis.axes[1], 1e-8f);
  }
  if (view) {
    for (int i = 0; i < 3; ++i)
      view->axes[i] = basis.axes[i];
    view->origin = HxGePoint3d(basis.origin.x - basis.axes[2].x, basis.origin.y - basis.axes[2].y,
                               basis.origin.z - basis.axes[2].z);
    view->firstFlag = false;
    view->values[0] = r - l;
    view->values[1] = t - bottom;
    view->values[2] = 42.0;
    view->secondPoint = basis.origin;
    view->secondFlag = true;
    view->thirdValue = n;
    view->thirdFlag = true;
    view->lastValue = f;
  }
  return f;
}

double hxSrRndSetupPerspectiveLightProjection(const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                                              HxSrVisViewBasis& basis, HxSrVisMatrix4x4Impl<float>* matrix,
                                              HxSrVisViewParamsDef* view, int face)
{
  static const double kFaces[6][2][3] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, -1, 0}},
                                         {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
  const float* b = light.block;
  const HxGePoint3d position(b[0], b[1], b[2]);
  auto through = [&position](const double* d) {
    HxGePoint3d ahead(position.x + d[0], position.y + d[1], position.z + d[2]);
    return HxGeVector3d(ahead.x - position.x, ahead.y - position.y, ahead.z - position.z);
  };
  double fov;
  if (face < 0) {
    const double direction[3] = {b[4], b[5], b[6]};
    basis.makeBasis0(through(direction));
    fov = 2 * (double(b[7]) * kPi / 180);
  } else {
    const auto& f = kFaces[std::min(face, 5)];
    basis.makeBasis(through(f[0]), HxGeVector3d(f[1][0], f[1][1], f[1][2]));
    fov = kPi / 2;
  }
  basis.origin = position;
  HxGeExtents3d box = emptyBox();
  hxSrRndComputeAABBProjection(box, chosenBox(extents), basis);
  double nearest = box.minPoint().z, farthest = box.maxPoint().z;
  if (face >= 0 && box.isValidExtents()) {
    // The range covers the distances along the face's corner rays too.
    HxGeVector3d corners[8];
    for (int corner = 0; corner < 8; ++corner)
      corners[corner] = HxGeVector3d(corner & 1 ? box.maxPoint().x : box.minPoint().x,
                                     corner & 2 ? box.maxPoint().y : box.minPoint().y,
                                     corner & 4 ? box.maxPoint().z : box.minPoint().z);
    const double k = 0.5773502691896258;
    for (int diagonal = 0; diagonal < 8; ++diagonal)
      registerCubeCorner(nearest, farthest,
                         HxGeVector3d(diagonal & 1 ? k : -k, diagonal & 2 ? k : -k, diagonal & 4 ? k : -k), corners);
  }
  const double h = farthest * 0.02;
  nearest = std::max({nearest, h, 0.001});
  if (light.attenuationLimitsEnabled()) {
    nearest = std::max(nearest, double(light.extended[12]));
    farthest = std::min(farthest, double(light.extended[13]));
  }
  if (nearest >= farthest)
    farthest = 2 * nearest;
  if (matrix) {
    HxSrVisMatrix4x4Impl<float> p;
    const float n = float(nearest), f = float(farthest), half = float(fov / 2);
    if (std::fabs(n - f) < 0.001f || std::fabs(std::sin(half)) < 0.001f) {
      for (int i = 0; i < 4; ++i)
        p.at(i, i) = 1;
    } else {
      const float c = std::cos(half) / std::sin(half), q = f / (f - n);
      p.at(0, 0) = c;
      p.at(1, 1) = c;
      p.at(2, 2) = q;
      p.at(2, 3) = -q * n;
      p.at(3, 2) = 1;
    }
    const HxGePoint3d target(position.x - basis.axes[2].x, position.y - basis.axes[2].y, position.z - basis.axes[2].z);
    *matrix = p * HxSrVisMatrix4x4Impl<float>::lookAtMatrix(position, target, -basis.axes[1], 1e-8f);
  }
  if (view) {
    const double width = 2 * h * std::tan(fov / 2);
    view->firstFlag = true;
    view->values[0] = view->values[1] = width;
    view->values[2] = 36.0;
    for (int i = 0; i < 3; ++i)
      view->axes[i] = basis.axes[i];
    const double back = width * std::sqrt(2.0);
    view->origin = HxGePoint3d(position.x - basis.axes[2].x * back, position.y - basis.axes[2].y * back,
                               position.z - basis.axes[2].z * back);
    view->secondPoint = position;
    view->secondFlag = true;
    view->thirdValue = -nearest;
    view->thirdFlag = true;
    view->lastValue = -farthest;
  }
  return farthest;
}
