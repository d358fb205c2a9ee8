/*
 * Decides whether a geometry record's arrays and parameters fit its type. isGeometryConsistent
 * first rejects points or normals that are not finite, then picks a rule by type, built from the
 * small helpers above it. The rules test array sizes before they index into them, and arrays a
 * type has no use for must mostly be empty. Nothing is changed or thrown: the answer is a plain
 * yes or no.
 */
#include "lumiste/store/GeometryCheck.h"

#include <cmath>

namespace lumiste {
namespace {

// Walks runs of a vertex count followed by that many point indices. With 3 points, {3, 0, 1, 2}
// passes: the count 3 fits the 3 values left, each index is below 3, and i moves by 4 to the end.
// An empty list passes.
template <class Faces>
bool faceListValid(const Faces& faces, std::size_t size, std::size_t pointCount)
{
  std::size_t i = 0;
  while (i < size) {
    std::int32_t n = faces[i];
    // The test for n below 3 comes first, so a negative count never reaches the cast. As i is
    // below size, size - i - 1 cannot wrap; {4, 0, 1, 2} fails here because 4 exceeds the 3 values
    // left.
    if (n < 3 || static_cast<std::size_t>(n) > size - i - 1)
      return false;
    for (std::int32_t k = 1; k <= n; ++k) {
      std::int32_t index = faces[i + k];
      if (index < 0 || static_cast<std::size_t>(index) >= pointCount)
        return false;
    }
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

bool shellFacesValid(const FaceArray& faces, std::size_t pointCount)
{
  // A list kept as given is walked as the plain values it is.
  if (const std::int32_t* list = faces.listData())
    return faceListValid(list, faces.size(), pointCount);
  return faceListValid(faces, faces.size(), pointCount);
}

template <class Points>
bool finite(const Points& points)
{
  for (const Vec3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return false;
  return true;
}

// An empty array means the attribute is not given; otherwise there must be one value per point.
bool perPointArray(std::size_t size, std::size_t points)
{
  return size == 0 || size == points;
}

// A colour fills the low 24 bits, so a value with anything in the top byte is refused.
bool packedColors(const std::vector<std::uint32_t>& colors)
{
  for (std::uint32_t c : colors)
    if (c > 0xFFFFFF)
      return false;
  return true;
}

bool gridValid(const GeometryRecord& g)
{
  const GridParams& p = g.shape->grid;
  return g.points.size() == 3 && g.faces.empty() && g.normals.empty() && g.colors.empty() &&
         (p.type == 0 || p.type == 1) && (p.style == 0 || p.style == 1) && p.crossSize >= 0 &&
         std::isfinite(p.minCellArea) && p.minCellArea >= 0.0 && p.minorXDiv >= 0 && p.minorYDiv >= 0;
}

// Exactly `count` defining points and nothing per point or per face.
bool bare(const GeometryRecord& g, std::size_t count)
{
  return g.points.size() == count && g.faces.empty() && g.normals.empty() && g.colors.empty();
}

// A solid's centre and two directions that are not zero.
bool solidFrame(const GeometryRecord& g)
{
  // The directions need not be unit length or perpendicular to pass.
  const auto nonZero = [](const Vec3& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; };
  return g.points.size() == 1 && g.normals.size() == 2 && g.faces.empty() && g.colors.empty() &&
         nonZero(g.normals[0]) && nonZero(g.normals[1]);
}

bool textValid(const GeometryRecord& g)
{
  // Size and width factor must be above zero, while the rotation may be any finite number.
  const TextParams& t = g.text.get();
  return g.points.size() == 2 && g.normals.size() == 1 && g.faces.empty() && g.colors.empty() &&
         t.alignment < kTextAlignmentCount && std::isfinite(t.rotation) && std::isfinite(t.size) && t.size > 0.0 &&
         std::isfinite(t.widthFactor) && t.widthFactor > 0.0 && t.underlined <= 2 && t.overlined <= 2 && t.striked <= 2;
}

// Equal neighbours pass, so repeated knots such as {0, 0, 1, 1} are accepted, while {0, 1, 0} is
// not. An empty list passes.
bool nonDecreasing(const std::vector<double>& values)
{
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!std::isfinite(values[i]) || (i > 0 && values[i] < values[i - 1]))
      return false;
  return true;
}

// With strictly set, the minimum itself is refused: a weight of 0 fails for NURBS curves, while a
// cylinder's value of 0 passes.
bool allAtLeast(const std::vector<double>& values, double minimum, bool strictly)
{
  for (double v : values)
    if (!std::isfinite(v) || v < minimum || (strictly && v == minimum))
      return false;
  return true;
}

// Needs exactly one value per point, unlike the optional arrays that may be left empty.
bool cylinderValid(const GeometryRecord& g)
{
  return g.shape->values.size() == g.points.size() && allAtLeast(g.shape->values, 0.0, false) && g.shape->caps <= 3 &&
         g.faces.empty() && g.normals.empty() && g.colors.empty();
}

// Control points enough for the degree, positive weights one per point, and a knot vector
// of points + degree + 1 values that never decrease.
bool nurbsValid(const GeometryRecord& g)
{
  const std::size_t n = g.points.size();
  // Weights and knots may both be left out. A curve of degree 3 needs at least 4 points, and with
  // 4 points a knot vector, if given, holds 4 + 3 + 1 = 8 values.
  return g.shape->degree >= 1 && n >= std::size_t(g.shape->degree) + 1 && perPointArray(g.shape->values.size(), n) &&
         allAtLeast(g.shape->values, 0.0, true) &&
         (g.shape->knots.empty() || g.shape->knots.size() == n + g.shape->degree + 1) &&
         nonDecreasing(g.shape->knots) && std::isfinite(g.shape->arcStart) && std::isfinite(g.shape->arcEnd) &&
         g.shape->arcStart <= g.shape->arcEnd && std::isfinite(g.shape->thickness) && g.faces.empty() &&
         g.normals.empty() && g.colors.empty();
}

// An origin, width and height directions that are not zero, an even clip boundary and
// adjustments of 0 to 100.
bool rasterValid(const GeometryRecord& g)
{
  const auto nonZero = [](const Vec3& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; };
  const RasterPlacement& r = g.raster.get();
  bool finiteClip = true;
  // The boundary's values are all checked here; an empty boundary passes.
  for (double v : r.clipBoundary)
    finiteClip = finiteClip && std::isfinite(v);
  return g.points.size() == 1 && g.normals.size() == 2 && nonZero(g.normals[0]) && nonZero(g.normals[1]) &&
         g.faces.empty() && g.colors.empty() && r.image != kNullHandle && r.brightness <= 100 && r.contrast <= 100 &&
         r.fade <= 100 && r.clipBoundary.size() % 2 == 0 && finiteClip;
}

} // namespace

bool isGeometryConsistent(const GeometryRecord& g)
{
  // Done once for all types, so the cases below check only the numbers kept outside these two
  // arrays.
  if (!g.points.allFinite() || !finite(g.normals))
    return false;
  switch (g.type) {
  case GeometryType::Shell:
    return shellFacesValid(g.faces, g.points.size()) && perPointArray(g.normals.size(), g.points.size()) &&
           perPointArray(g.colors.size(), g.points.size()) && packedColors(g.colors);
  case GeometryType::Mesh:
    // The product is taken in 64 bits: in 32 bits, 65536 by 65536 would wrap to 0 and match a mesh
    // without points.
    return std::uint64_t(g.shape->rows) * g.shape->columns == g.points.size() && g.faces.empty() &&
           perPointArray(g.normals.size(), g.points.size()) && perPointArray(g.colors.size(), g.points.size()) &&
           packedColors(g.colors);
  case GeometryType::Polyline:
    // The curve normal lies outside the normals array, so it needs its own finite check; a zero
    // normal is refused as it gives no direction.
    return g.faces.empty() && g.normals.empty() && g.colors.empty() && std::isfinite(g.shape->thickness) &&
           finite(std::vector<Vec3>{g.shape->curveNormal}) && !(g.shape->curveNormal == Vec3{});
  case GeometryType::Circle:
    return g.points.size() == 1 && g.normals.size() == 1 && g.faces.empty() && g.colors.empty() &&
           std::isfinite(g.shape->radius) && g.shape->radius >= 0.0 && std::isfinite(g.shape->thickness);
  case GeometryType::CircleWedge:
  case GeometryType::CircularArc:
  case GeometryType::Ellipse: return bare(g, 3) && std::isfinite(g.shape->thickness);
  case GeometryType::EllipticArc:
    return bare(g, 3) && std::isfinite(g.shape->thickness) && std::isfinite(g.shape->arcStart) &&
           std::isfinite(g.shape->arcEnd);
  // bare must come first, as it proves that both points exist before they are compared. Two equal
  // points would give the line no direction.
  case GeometryType::InfiniteLine: return bare(g, 2) && !(g.points[0] == g.points[1]) && g.shape->lineType <= 1;
  case GeometryType::Sphere: return solidFrame(g) && std::isfinite(g.shape->radius) && g.shape->radius >= 0.0;
  case GeometryType::Box:
    return solidFrame(g) && std::isfinite(g.shape->length) && g.shape->length >= 0.0 && std::isfinite(g.shape->width) &&
           g.shape->width >= 0.0 && std::isfinite(g.shape->height) && g.shape->height >= 0.0;
  case GeometryType::Text: return textValid(g);
  case GeometryType::Polygon:
    // A NaN transparency fails too, because comparisons with NaN are false.
    return g.faces.empty() && g.normals.empty() && g.colors.empty() && g.appearance->transparency >= 0.0 &&
           g.appearance->transparency <= 1.0;
  case GeometryType::PointCloud:
    return g.faces.empty() && perPointArray(g.colors.size(), g.points.size()) && packedColors(g.colors) &&
           perPointArray(g.normals.size(), g.points.size());
  case GeometryType::Grid: return gridValid(g);
  case GeometryType::Cylinder: return cylinderValid(g);
  case GeometryType::Nurbs: return nurbsValid(g);
  case GeometryType::ColoredShape:
    // Takes the same face list and optional colours as a shell, but no normals.
    return shellFacesValid(g.faces, g.points.size()) && g.normals.empty() &&
           perPointArray(g.colors.size(), g.points.size()) && packedColors(g.colors);
  case GeometryType::Brep:
    // A resolution of 0 is refused, unlike a sphere's radius, which may be 0.
    return shellFacesValid(g.faces, g.points.size()) && perPointArray(g.normals.size(), g.points.size()) &&
           g.colors.empty() && std::isfinite(g.shape->facetResolution) && g.shape->facetResolution > 0.0;
  case GeometryType::RcsPointCloud:
    return g.faces.empty() && g.normals.empty() && perPointArray(g.colors.size(), g.points.size()) &&
           packedColors(g.colors) && std::isfinite(g.shape->voxelSize) && g.shape->voxelSize > 0.0;
  case GeometryType::RasterImage: return rasterValid(g);
  case GeometryType::SubEntity: return bare(g, 0);
  // Asks only that a block handle is set; whether that block exists is not looked up here.
  case GeometryType::SubInsert: return bare(g, 0) && g.shape->block != kNullHandle;
  case GeometryType::ProgressiveMesh:
    // The level may equal levels but not exceed it.
    return shellFacesValid(g.faces, g.points.size()) && perPointArray(g.normals.size(), g.points.size()) &&
           g.colors.empty() && g.shape->progressive.level <= g.shape->progressive.levels &&
           g.shape->progressive.autoMode <= 3;
  // A type without a rule above is refused, so a new type needs its own case before its records
  // can pass.
  default: return false;
  }
}

} // namespace lumiste
