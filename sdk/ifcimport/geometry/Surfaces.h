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
  // Periodic parameters close on themselves every 2 pi.
  virtual bool periodicInU() const { return false; }
  virtual bool periodicInV() const { return false; }
  // Where the surface closes to a point on that side in v (+1 above, -1 below): a sphere's
  // pole. False when it does not.
  virtual bool pole(int side, double& v) const
  {
    (void)side;
    (void)v;
    return false;
  }
};

// A surface seen with its parameters swapped: faces that go about a surface in v are made
// as those that go about one in u. The swap turns the surface's normal over.
class TransposedSurface final : public Surface
{
public:
  explicit TransposedSurface(const Surface& surface) : m_surface(surface) {}
  Vec3 at(Vec2 uv) const override { return m_surface.at({uv.y, uv.x}); }
  Vec2 parameters(Vec3 p) const override
  {
    const Vec2 uv = m_surface.parameters(p);
    return {uv.y, uv.x};
  }
  bool periodicInU() const override { return m_surface.periodicInV(); }
  bool periodicInV() const override { return m_surface.periodicInU(); }

private:
  const Surface& m_surface;
};

// The surface of a record: plane, cylindrical, spherical, toroidal, B-spline (rational or
// not) surface, or a surface of linear extrusion or of revolution of an arbitrary profile's
// curve; GeometryError for the others.
std::unique_ptr<Surface> makeSurface(const IfcRecord& surface, const Curves& curves);

} // namespace ifcimport
