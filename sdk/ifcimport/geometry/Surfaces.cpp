#include "geometry/Surfaces.h"

#include "geometry/BSpline.h"
#include "geometry/Curves.h"
#include "geometry/GeometryError.h"
#include "geometry/Placements.h"
#include "geometry/RequiredRecords.h"

#include <algorithm>
#include <array>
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
  Vec2 localParameters(Vec3 p) const override { return {std::atan2(p.y, p.x), std::atan2(p.z, std::hypot(p.x, p.y))}; }

  double m_radius;
};

class Torus final : public PlacedSurface
{
public:
  Torus(const Transform& frame, double major, double minor) : PlacedSurface(frame), m_major(major), m_minor(minor) {}
  bool periodicInU() const override { return true; }
  bool periodicInV() const override { return true; }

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
// Where the file says the surface closes on itself in a direction, and it does, that
// parameter turns once in 2 pi, as the elementary surfaces' angles do: a face that runs round
// the surface is then made as one about a cylinder is.
class SplineSurface final : public Surface
{
public:
  explicit SplineSurface(BSplineSurface spline) : m_spline(std::move(spline))
  {
    m_periodic[0] = m_spline.uClosed && closesOnItself(0);
    m_periodic[1] = m_spline.vClosed && closesOnItself(1);
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) {
        const Vec2 knots{lerp(m_spline.u.first(), m_spline.u.last(), i / double(kGrid)),
                         lerp(m_spline.v.first(), m_spline.v.last(), j / double(kGrid))};
        m_samples.push_back({knots, m_spline.at(knots.x, knots.y)});
      }
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j)
        m_blocks[blockOf(i, j)].add(m_samples[std::size_t(i) * (kGrid + 1) + j].point);
  }

  Vec3 at(Vec2 uv) const override { return m_spline.at(knot(0, uv.x), knot(1, uv.y)); }

  Vec2 parameters(Vec3 p) const override
  {
    Vec2 st = nearestSample(p);
    const double ds = range(0) * 1e-6, dt = range(1) * 1e-6;
    for (int step = 0; step < 12; ++step) {
      const Vec3 q = m_spline.at(st.x, st.y);
      const Vec3 su = (m_spline.at(st.x + ds, st.y) - q) * (1.0 / ds),
                 sv = (m_spline.at(st.x, st.y + dt) - q) * (1.0 / dt);
      const double a = dot(su, su), b = dot(su, sv), c = dot(sv, sv);
      const double det = a * c - b * b;
      if (std::fabs(det) < 1e-300)
        break;
      const Vec3 r = p - q;
      const double ru = dot(r, su), rv = dot(r, sv);
      const Vec2 before = st;
      st.x = within(0, st.x + (c * ru - b * rv) / det);
      st.y = within(1, st.y + (a * rv - b * ru) / det);
      // A step that leaves the parameters where they were would be taken again as it was.
      if (st.x == before.x && st.y == before.y)
        break;
    }
    return {parameter(0, st.x), parameter(1, st.y)};
  }

  bool periodicInU() const override { return m_periodic[0]; }
  bool periodicInV() const override { return m_periodic[1]; }

private:
  struct Sample
  {
    Vec2 knots;
    Vec3 point;
  };
  static constexpr int kGrid = 24;                                  // samples along each parameter, less one
  static constexpr int kBlockSide = 5;                              // samples along each parameter of a block of them
  static constexpr int kBlocks = (kGrid + kBlockSide) / kBlockSide; // along each parameter
  static int blockOf(int i, int j) { return i / kBlockSide * kBlocks + j / kBlockSide; }

  // The knots of the first sample nearest the point, as a look at every sample finds it: the
  // blocks of samples nearest first, and none whose box lies farther than the nearest found.
  Vec2 nearestSample(Vec3 p) const
  {
    std::array<std::pair<double, int>, kBlocks * kBlocks> order;
    for (int b = 0; b < kBlocks * kBlocks; ++b) {
      const Box3& box = m_blocks[b];
      const double dx = std::max({box.min.x - p.x, p.x - box.max.x, 0.0});
      const double dy = std::max({box.min.y - p.y, p.y - box.max.y, 0.0});
      const double dz = std::max({box.min.z - p.z, p.z - box.max.z, 0.0});
      const double bound = dx * dx + dy * dy + dz * dz;
      order[b] = {bound >= 0.0 ? bound : -1.0, b}; // no number: looked into first, never passed over
    }
    std::sort(order.begin(), order.end());
    double best = 1e300;
    std::size_t found = 0;
    for (const auto& [bound, b] : order) {
      // A margin far above the rounding of either distance: a block is passed over only
      // where none of its samples can come as near.
      if (bound > best * (1.0 + 1e-6))
        break;
      const int i0 = b / kBlocks * kBlockSide, j0 = b % kBlocks * kBlockSide;
      for (int i = i0; i < std::min(i0 + kBlockSide, kGrid + 1); ++i)
        for (int j = j0; j < std::min(j0 + kBlockSide, kGrid + 1); ++j) {
          const std::size_t k = std::size_t(i) * (kGrid + 1) + j;
          const Vec3 d = m_samples[k].point - p;
          if (const double distance = dot(d, d); distance < best || (distance == best && k < found))
            best = distance, found = k;
        }
    }
    return m_samples[found].knots;
  }
  static double lerp(double a, double b, double t) { return a + (b - a) * t; }

  const KnotVector& knots(int axis) const { return axis == 0 ? m_spline.u : m_spline.v; }
  double range(int axis) const { return knots(axis).last() - knots(axis).first(); }

  // The knot value of a parameter, and back: a periodic parameter is an angle.
  double knot(int axis, double parameter) const
  {
    if (!m_periodic[axis])
      return parameter;
    const double turns = parameter / (2 * kPi);
    return knots(axis).first() + range(axis) * (turns - std::floor(turns));
  }
  double parameter(int axis, double knot) const
  {
    return m_periodic[axis] ? 2 * kPi * (knot - knots(axis).first()) / range(axis) : knot;
  }
  // A knot value kept on the surface: round it where it closes, at its edge where it does not.
  double within(int axis, double knot) const
  {
    const double first = knots(axis).first();
    if (!m_periodic[axis])
      return std::clamp(knot, first, knots(axis).last());
    const double turns = (knot - first) / range(axis);
    return std::isfinite(turns) ? first + range(axis) * (turns - std::floor(turns)) : first;
  }

  // Whether the surface's two edges across the direction (0 u, 1 v) meet, within a millionth
  // of its control points' extent: a flag the surface does not bear out is not trusted.
  bool closesOnItself(int axis) const
  {
    Box3 net;
    for (const auto& row : m_spline.points)
      for (const Vec3& p : row)
        net.add(p);
    const double tolerance = 1e-6 * length(net.size());
    const KnotVector &along = knots(axis), &across = knots(1 - axis);
    constexpr int kChecks = 16;
    for (int i = 0; i <= kChecks; ++i) {
      const double w = lerp(across.first(), across.last(), i / double(kChecks));
      const Vec3 a = axis == 0 ? m_spline.at(along.first(), w) : m_spline.at(w, along.first());
      const Vec3 b = axis == 0 ? m_spline.at(along.last(), w) : m_spline.at(w, along.last());
      if (!(length(a - b) <= tolerance))
        return false;
    }
    return true;
  }

  BSplineSurface m_spline;
  bool m_periodic[2] = {false, false};
  std::vector<Sample> m_samples;
  std::array<Box3, kBlocks * kBlocks> m_blocks; // of the samples' points, block by block
};

// A curve of the plane measured along its length: the curve a swept surface sweeps.
class PlanePath
{
public:
  PlanePath(std::vector<Vec2> points, bool closed) : m_points(std::move(points)), m_closed(closed)
  {
    if (closed)
      m_points.push_back(m_points.front());
    m_lengths.push_back(0.0);
    for (std::size_t i = 1; i < m_points.size(); ++i)
      m_lengths.push_back(m_lengths.back() +
                          std::sqrt(dot(m_points[i] - m_points[i - 1], m_points[i] - m_points[i - 1])));
  }

  double length() const { return m_lengths.back(); }
  bool closed() const { return m_closed; }

  // The point at that length from the start: once more round a closed path, held at the
  // ends of an open one.
  Vec2 at(double s) const
  {
    s = m_closed ? s - length() * std::floor(s / length()) : std::clamp(s, 0.0, length());
    const auto next = std::upper_bound(m_lengths.begin() + 1, m_lengths.end() - 1, s);
    const std::size_t i = static_cast<std::size_t>(next - m_lengths.begin()) - 1;
    const double piece = m_lengths[i + 1] - m_lengths[i];
    return m_points[i] + (m_points[i + 1] - m_points[i]) * (piece > 0.0 ? (s - m_lengths[i]) / piece : 0.0);
  }

  // The length along the path of its point nearest p, and how far that is.
  double nearest(Vec2 p, double& distance) const
  {
    double best = 0.0;
    distance = 1e300;
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
      const Vec2 a = m_points[i], ab = m_points[i + 1] - a;
      const double squared = dot(ab, ab);
      const double t = squared > 0.0 ? std::clamp(dot(p - a, ab) / squared, 0.0, 1.0) : 0.0;
      const Vec2 off = p - (a + ab * t);
      if (const double d = std::sqrt(dot(off, off)); d < distance)
        distance = d, best = m_lengths[i] + t * (m_lengths[i + 1] - m_lengths[i]);
    }
    return best;
  }

private:
  std::vector<Vec2> m_points;
  std::vector<double> m_lengths; // from the start to each point
  bool m_closed;
};

// A curve swept along a direction. u runs along the curve (a closed one turns once in 2 pi,
// so that faces may go about it), v along the direction.
class LinearExtrusion final : public PlacedSurface
{
public:
  LinearExtrusion(const Transform& frame, PlanePath path, Vec3 direction)
      : PlacedSurface(frame),
        m_path(std::move(path)),
        m_direction(direction),
        m_perU(m_path.closed() ? m_path.length() / (2 * kPi) : 1.0)
  {}
  bool periodicInU() const override { return m_path.closed(); }

private:
  Vec3 local(Vec2 uv) const override
  {
    const Vec2 p = m_path.at(uv.x * m_perU);
    return Vec3{p.x, p.y, 0.0} + m_direction * uv.y;
  }
  Vec2 localParameters(Vec3 p) const override
  {
    const double v = p.z / m_direction.z;
    const Vec3 base = p - m_direction * v;
    double distance = 0.0;
    return {m_path.nearest({base.x, base.y}, distance) / m_perU, v};
  }

  PlanePath m_path;
  Vec3 m_direction;
  double m_perU; // length along the curve per unit of u
};

// A curve of the plane turned about an axis in that plane. u is the angle about the axis,
// v runs along the curve (a closed one turns once in 2 pi), which is kept as (height along
// the axis, signed distance from it towards the radial direction).
class Revolution final : public PlacedSurface
{
public:
  Revolution(const Transform& frame, PlanePath path, Vec3 origin, Vec3 axis, Vec3 radial)
      : PlacedSurface(frame),
        m_path(std::move(path)),
        m_origin(origin),
        m_axis(axis),
        m_radial(radial),
        m_side(cross(axis, radial)),
        m_perV(m_path.closed() ? m_path.length() / (2 * kPi) : 1.0)
  {}
  bool periodicInU() const override { return true; }
  bool periodicInV() const override { return m_path.closed(); }
  bool pole(int side, double& v) const override
  {
    v = side > 0 ? m_path.length() : 0.0;
    const bool onAxis = std::fabs(m_path.at(v).y) <= 1e-9 * std::max(1.0, m_path.length());
    v /= m_perV;
    return onAxis && !m_path.closed();
  }

private:
  Vec3 local(Vec2 uv) const override
  {
    const Vec2 p = m_path.at(uv.y * m_perV);
    return m_origin + m_axis * p.x + (m_radial * std::cos(uv.x) + m_side * std::sin(uv.x)) * p.y;
  }
  Vec2 localParameters(Vec3 p) const override
  {
    const Vec3 w = p - m_origin;
    const double height = dot(w, m_axis);
    const Vec3 across = w - m_axis * height;
    const double radius = length(across), angle = std::atan2(dot(across, m_side), dot(across, m_radial));
    // The point lies on the turn of a curve point on the radial side or of one opposite.
    double near = 0.0, far = 0.0;
    const double onSide = m_path.nearest({height, radius}, near), opposite = m_path.nearest({height, -radius}, far);
    return near <= far ? Vec2{angle, onSide / m_perV} : Vec2{angle - kPi, opposite / m_perV};
  }

  PlanePath m_path;
  Vec3 m_origin, m_axis, m_radial, m_side;
  double m_perV; // length along the curve per unit of v
};

// The curve a swept surface sweeps, in the coordinates of its position, from an arbitrary
// open or closed profile.
Polyline3 sweptCurve(const IfcRecord& surface, const Curves& curves, bool& closed)
{
  const IfcRecordTable& table = curves.placements().table();
  const IfcRecord* profile = optionalRecord(table, surface, 0);
  const bool arbitrary =
      profile && (profile->is("IFCARBITRARYOPENPROFILEDEF") || profile->is("IFCARBITRARYCLOSEDPROFILEDEF"));
  const IfcRecord* curve = arbitrary ? optionalRecord(table, *profile, 2) : nullptr;
  if (!curve)
    throw GeometryError(surface.label, "unsupported surface " + std::string(surface.entity) + " of a " +
                                           (profile ? std::string(profile->entity) : std::string("missing")) +
                                           " profile");
  Polyline3 points;
  for (const Vec3& p : curves.polyline(*curve))
    if (points.empty() || length(p - points.back()) > 1e-12)
      points.push_back(p);
  closed = profile->is("IFCARBITRARYCLOSEDPROFILEDEF");
  if (closed && points.size() > 2 && length(points.front() - points.back()) < 1e-9)
    points.pop_back();
  if (points.size() < 2)
    throw GeometryError(surface.label, "the swept curve of the surface has no length");
  return points;
}

std::unique_ptr<Surface> linearExtrusion(const IfcRecord& surface, const Transform& frame, const Curves& curves)
{
  bool closed = false;
  std::vector<Vec2> points;
  for (const Vec3& p : sweptCurve(surface, curves, closed))
    if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > 1e-12)
      points.push_back({p.x, p.y});
  if (points.size() < 2)
    throw GeometryError(surface.label, "the swept curve of the surface has no length");
  PlanePath path(std::move(points), closed);
  const Vec3 direction = normalized(curves.placements().direction(surface, 2, {0.0, 0.0, 1.0}));
  if (std::fabs(direction.z) < 1e-9)
    throw GeometryError(surface.label, "the surface is swept in the plane of its curve");
  return std::make_unique<LinearExtrusion>(frame, std::move(path), direction);
}

// The direction from the axis towards the half-plane through it that holds the curve: that of
// the plane z = 0 of the position where the curve and the axis lie in it, else that of the
// curve's point farthest from the axis. GeometryError when a point of the curve lies farther
// than the tolerance from the plane through the axis and that direction.
Vec3 radialOf(const Polyline3& points, Vec3 origin, Vec3 axis, double tolerance, std::uint64_t label)
{
  Vec3 radial;
  const bool inPlaneZ =
      std::fabs(axis.z) <= 1e-9 && std::fabs(origin.z) <= tolerance &&
      std::all_of(points.begin(), points.end(), [&](const Vec3& p) { return std::fabs(p.z) <= tolerance; });
  if (inPlaneZ)
    radial = normalized(cross(axis, {0.0, 0.0, 1.0}));
  else {
    double farthest = 0.0;
    for (const Vec3& p : points) {
      const Vec3 w = p - origin, across = w - axis * dot(w, axis);
      if (length(across) > farthest) {
        farthest = length(across);
        radial = across * (1.0 / farthest);
      }
    }
    if (!(farthest > tolerance))
      throw GeometryError(label, "the swept curve of the surface of revolution lies on its axis");
  }
  const Vec3 side = cross(axis, radial);
  for (const Vec3& p : points)
    if (std::fabs(dot(p - origin, side)) > tolerance)
      throw GeometryError(label, "the swept curve does not lie in a plane through the axis of revolution");
  return radial;
}

std::unique_ptr<Surface> revolution(const IfcRecord& surface, const Transform& frame, const Curves& curves)
{
  const Placements& placements = curves.placements();
  const IfcRecord& axisPlacement =
      requiredRecord(placements.table(), surface, 2, "the surface of revolution has no axis");
  const Vec3 origin = placements.point(axisPlacement, 0);
  const Vec3 axis = normalized(placements.direction(axisPlacement, 1, {0.0, 0.0, 1.0}));
  bool closed = false;
  const Polyline3 curve = sweptCurve(surface, curves, closed);
  // Exporters write the curve in space rather than in the plane z = 0: it need only lie in a
  // plane through the axis, within the model's precision.
  double extent = 0.0;
  for (const Vec3& p : curve)
    extent = std::max(extent, length(p - origin));
  const double tolerance = std::max(curves.tessellation().precision, 1e-9 * std::max(extent, 1.0));
  const Vec3 radial = radialOf(curve, origin, axis, tolerance, surface.label);
  std::vector<Vec2> points;
  for (const Vec3& p : curve) {
    const Vec3 w = p - origin;
    points.push_back({dot(w, axis), dot(w, radial)});
  }
  return std::make_unique<Revolution>(frame, PlanePath(std::move(points), closed), origin, axis, radial);
}

double positive(const IfcRecord& record, std::size_t index, const char* what)
{
  const double value = realOf(record.arg(index), 0.0);
  if (!(value > 0.0))
    throw GeometryError(record.label, std::string("the surface has no ") + what);
  return value;
}

} // namespace

std::unique_ptr<Surface> makeSurface(const IfcRecord& surface, const Curves& curves)
{
  const Placements& placements = curves.placements();
  if (surface.is("IFCBSPLINESURFACEWITHKNOTS") || surface.is("IFCRATIONALBSPLINESURFACEWITHKNOTS"))
    return std::make_unique<SplineSurface>(bsplineSurface(surface, placements));
  // A swept surface has its curve first, then its position.
  if (surface.is("IFCSURFACEOFLINEAREXTRUSION"))
    return linearExtrusion(surface, placements.axisPlacement(surface, 1), curves);
  if (surface.is("IFCSURFACEOFREVOLUTION"))
    return revolution(surface, placements.axisPlacement(surface, 1), curves);
  const Transform frame = placements.axisPlacement(surface, 0);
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
