#pragma once

#include "geometry/MeshTypes.h"

#include <memory>

namespace ifcimport {

struct IfcRecord;
class Curves;

// A surface of an advanced face as a map from its parameters (u, v) to space, with the way
// back for points on it. Elementary surfaces turn about their axis in u (radians, periodic).
class Surface
{
public:
  virtual ~Surface() = default;
  virtual Vec3 at(Vec2 uv) const = 0;
  // The parameters of a point on (or near) the surface.
  virtual Vec2 parameters(Vec3 p) const = 0;
  virtual bool periodicInU() const { return false; }
  // Where the surface closes to a point on that side in v (+1 above, -1 below): a sphere's
  // pole. False when it does not.
  virtual bool pole(int side, double& v) const
  {
    (void)side;
    (void)v;
    return false;
  }
};

// The surface of a record: plane, cylindrical, spherical, toroidal, B-spline (rational or
// not) surface, or a surface of linear extrusion or of revolution of an arbitrary profile's
// curve; GeometryError for the others.
std::unique_ptr<Surface> makeSurface(const IfcRecord& surface, const Curves& curves);

} // namespace ifcimport
