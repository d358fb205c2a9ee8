#include "geometry/Ocs.h"

#include <cmath>

namespace dxfimport {

HxGeMatrix3d ocsToWorld(const HxGeVector3d& extrusion)
{
  const double length = extrusion.length();
  if (!(length > 1e-12) || !std::isfinite(length))
    return HxGeMatrix3d();
  const HxGeVector3d z = extrusion / length;
  // Near the world Z axis the X axis comes from world Y, elsewhere from world Z.
  constexpr double kNear = 1.0 / 64.0;
  const HxGeVector3d world =
      std::fabs(z.x) < kNear && std::fabs(z.y) < kNear ? HxGeVector3d(0, 1, 0) : HxGeVector3d(0, 0, 1);
  const HxGeVector3d x = world.crossProduct(z).normal();
  const HxGeVector3d y = z.crossProduct(x).normal();
  HxGeMatrix3d m;
  m.setCoordSystem(HxGePoint3d(0, 0, 0), x, y, z);
  return m;
}

} // namespace dxfimport
