#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

// The mesh kernel's own small geometry types: points, rigid-or-scaled transforms, triangle
// meshes and two-dimensional loops.
namespace ifcimport {

struct Vec2
{
  double x = 0.0, y = 0.0;
};

struct Vec3
{
  double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s)
{
  return {a.x * s, a.y * s};
}
inline double cross(Vec2 a, Vec2 b)
{
  return a.x * b.y - a.y * b.x;
}
inline double dot(Vec2 a, Vec2 b)
{
  return a.x * b.x + a.y * b.y;
}

inline Vec3 operator+(Vec3 a, Vec3 b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s)
{
  return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator-(Vec3 a)
{
  return {-a.x, -a.y, -a.z};
}
inline double dot(Vec3 a, Vec3 b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a)
{
  return std::sqrt(dot(a, a));
}
// The unit vector of a, or a itself when it has no length.
inline Vec3 normalized(Vec3 a)
{
  const double l = length(a);
  return l > 0.0 ? a * (1.0 / l) : a;
}

// An affine transform: three axis columns and a translation.
struct Transform
{
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin{0, 0, 0};

  Vec3 point(Vec3 p) const { return origin + x * p.x + y * p.y + z * p.z; }
  Vec3 vector(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
  double determinant() const { return dot(x, cross(y, z)); }
  Transform operator*(const Transform& inner) const
  {
    return {vector(inner.x), vector(inner.y), vector(inner.z), point(inner.origin)};
  }
  // The inverse; the identity for a singular transform.
  Transform inverse() const;
};

struct Box3
{
  Vec3 min{1e300, 1e300, 1e300}, max{-1e300, -1e300, -1e300};

  bool isEmpty() const { return min.x > max.x; }
  void add(Vec3 p);
  void add(const Box3& b);
  bool overlaps(const Box3& b, double tolerance) const;
  Vec3 size() const { return isEmpty() ? Vec3{} : max - min; }
};

// A triangle mesh; triangles are counter-clockwise seen from outside a solid.
struct Mesh
{
  std::vector<Vec3> points;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  // Swept from a profile whose curves cross too often to be sorted out, as they run: its
  // faces cross one another, and no boolean tells its inside in good time.
  bool crossesItself = false;

  bool isEmpty() const { return triangles.empty(); }
  void append(const Mesh& other);
  void transform(const Transform& t);
  Box3 bounds() const;
  // The enclosed volume of a closed mesh (signed by orientation).
  double volume() const;
  // Removes the points no triangle uses: they would still count in a shell's extents.
  void dropUnusedPoints();
};

// A closed planar region: an outer loop and its holes, counter-clockwise outside and
// clockwise holes once normalised.
struct Region
{
  std::vector<Vec2> outer;
  std::vector<std::vector<Vec2>> holes;
};

using Polyline3 = std::vector<Vec3>;

double signedArea(const std::vector<Vec2>& loop);
// Drops repeated and closing points, and points where a loop turns straight back along itself,
// within the precision (model units), and orients the loops.
void normalizeRegion(Region& region, double precision = 1e-12);

// How finely curves are cut: the chord deviation and the segment counts for a full circle.
struct Tessellation
{
  double deviation = 0.5;
  unsigned minPerCircle = 8;
  unsigned maxPerCircle = 128;
  // Ends of a curve's segments closer than this are one point (model units).
  double precision = 1e-12;

  // However long a curve or sweep, one item gets no more segments than this along it.
  static constexpr unsigned kMaxSegments = 1u << 16;

  // Segments for an arc of the radius spanning the angle (radians), at least one and at
  // most kMaxSegments.
  unsigned segments(double radius, double angle) const;
  // Whether that arc meets the ceiling, so that it is cut more coarsely than the deviation asks.
  bool isCut(double radius, double angle) const;
  // Segments for the arc that keep it within the deviation whatever the per-circle ceiling
  // (never fewer than `segments` gives, at most kMaxSegments): a sweep about a far axis turns
  // through a sliver of a circle many metres round.
  unsigned segmentsWithinDeviation(double radius, double angle) const;
};

constexpr double kPi = 3.14159265358979323846;

} // namespace ifcimport
