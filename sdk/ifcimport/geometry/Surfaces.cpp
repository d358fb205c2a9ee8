#include "geometry/Surfaces.h"

#include "geometry/BSpline.h"
#include "geometry/GeometryError.h"
#include "geometry/Placements.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

// A surface given in the frame of its position.
class PlacedSurface : public Surface
{
public:
  explicit PlacedSurface(const Transform& frame) : m_frame(frame), m_toLocal(frame.inverse()) {}
  Vec3 at(Vec2 uv) const final { return m_frame.point(local(uv)); }
  Vec2 parameters(Vec3 p) const final { return localParameters(m_toLocal.point(p)); }

protected:
  virtual Vec3 local(Vec2 uv) const = 0;
  virtual Vec2 localParameters(Vec3 p) const = 0;

private:
  Transform m_frame, m_toLocal;
};

class Plane final : public PlacedSurface
{
public:
  using PlacedSurface::PlacedSurface;

private:
  Vec3 local(Vec2 uv) const override { return {uv.x, uv.y, 0.0}; }
  Vec2 localParameters(Vec3 p) const override { return {p.x, p.y}; }
};

class Cylinder final : public PlacedSurface
{
public:
  Cylinder(const Transform& frame, double radius) : PlacedSurface(frame), m_radius(radius) {}
  bool periodicInU() const override { return true; }

private:
  Vec3 local(Vec2 uv) const override { return {m_radius * std::cos(uv.x), m_radius * std::sin(uv.x), uv.y}; }
  Vec2 localParameters(Vec3 p) const override { return {std::atan2(p.y, p.x), p.z}; }

  double m_radius;
};

class Sphere final : public PlacedSurface
{
public:
  Sphere(const Transform& frame, double radius) : PlacedSurface(frame), m_radius(radius) {}
  bool periodicInU() const override { return true; }
  bool pole(int side, double& v) const override
  {
    v = side > 0 ? kPi / 2 : -kPi / 2;
    return true;
  }

private:
  Vec3 local(Vec2 uv) const override
  {
    return Vec3{std::cos(uv.y) * std::cos(uv.x), std::cos(uv.y) * std::sin(uv.x), std::sin(uv.y)} * m_radius;
  }
  Vec2 localParameters(Vec3 p) const override
  {
    return {std::atan2(p.y, p.x), std::atan2(p.z, std::hypot(p.x, p.y))};
  }

  double m_radius;
};

class Torus final : public PlacedSurface
{
public:
  Torus(const Transform& frame, double major, double minor) : PlacedSurface(frame), m_major(major), m_minor(minor) {}
  bool periodicInU() const override { return true; }

private:
  Vec3 local(Vec2 uv) const override
  {
    const double r = m_major + m_minor * std::cos(uv.y);
    return {r * std::cos(uv.x), r * std::sin(uv.x), m_minor * std::sin(uv.y)};
  }
  Vec2 localParameters(Vec3 p) const override
  {
    return {std::atan2(p.y, p.x), std::atan2(p.z, std::hypot(p.x, p.y) - m_major)};
  }

  double m_major, m_minor;
};

// A B-spline surface; the way back searches a grid of samples, then refines by Newton steps.
class SplineSurface final : public Surface
{
public:
  explicit SplineSurface(BSplineSurface spline) : m_spline(std::move(spline))
  {
    constexpr int kGrid = 24;
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j)
      {
        const Vec2 uv{lerp(m_spline.u.first(), m_spline.u.last(), i / double(kGrid)),
                      lerp(m_spline.v.first(), m_spline.v.last(), j / double(kGrid))};
        m_samples.push_back({uv, at(uv)});
      }
  }

  Vec3 at(Vec2 uv) const override { return m_spline.at(uv.x, uv.y); }

  Vec2 parameters(Vec3 p) const override
  {
    Vec2 uv = m_samples.front().uv;
    double best = 1e300;
    for (const Sample& s : m_samples)
      if (const double d = dot(s.point - p, s.point - p); d < best)
        best = d, uv = s.uv;
    const double du = (m_spline.u.last() - m_spline.u.first()) * 1e-6, dv = (m_spline.v.last() - m_spline.v.first()) * 1e-6;
    for (int step = 0; step < 12; ++step)
    {
      const Vec3 q = at(uv);
      const Vec3 su = (at({uv.x + du, uv.y}) - q) * (1.0 / du), sv = (at({uv.x, uv.y + dv}) - q) * (1.0 / dv);
      const double a = dot(su, su), b = dot(su, sv), c = dot(sv, sv);
      const double det = a * c - b * b;
      if (std::fabs(det) < 1e-300)
        break;
      const Vec3 r = p - q;
      const double ru = dot(r, su), rv = dot(r, sv);
      uv.x = std::clamp(uv.x + (c * ru - b * rv) / det, m_spline.u.first(), m_spline.u.last());
      uv.y = std::clamp(uv.y + (a * rv - b * ru) / det, m_spline.v.first(), m_spline.v.last());
    }
    return uv;
  }

private:
  struct Sample
  {
    Vec2 uv;
    Vec3 point;
  };
  static double lerp(double a, double b, double t) { return a + (b - a) * t; }

  BSplineSurface m_spline;
  std::vector<Sample> m_samples;
};

double positive(const IfcRecord& record, std::size_t index, const char* what)
{
  const double value = realOf(record.arg(index), 0.0);
  if (!(value > 0.0))
    throw GeometryError(record.label, std::string("the surface has no ") + what);
  return value;
}

} // namespace

std::unique_ptr<Surface> makeSurface(const IfcRecord& surface, const Placements& placements, double angleUnit)
{
  if (surface.is("IFCBSPLINESURFACEWITHKNOTS") || surface.is("IFCRATIONALBSPLINESURFACEWITHKNOTS"))
    return std::make_unique<SplineSurface>(bsplineSurface(surface, placements));
  const Transform frame = placements.axisPlacement(placements.table().ref(surface, 0));
  if (surface.is("IFCPLANE"))
    return std::make_unique<Plane>(frame);
  if (surface.is("IFCCYLINDRICALSURFACE"))
    return std::make_unique<Cylinder>(frame, positive(surface, 1, "radius"));
  if (surface.is("IFCSPHERICALSURFACE"))
    return std::make_unique<Sphere>(frame, positive(surface, 1, "radius"));
  if (surface.is("IFCTOROIDALSURFACE"))
    return std::make_unique<Torus>(frame, positive(surface, 1, "major radius"), positive(surface, 2, "minor radius"));
  throw GeometryError(surface.label, "unsupported surface " + std::string(surface.entity));
}

} // namespace ifcimport
