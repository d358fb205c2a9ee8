/*
 * Converts between the geometry types callers use and the plain records the scene store keeps, in
 * both directions. The make functions fill a record by type, and checkedGeometry is the gate that
 * turns down an inconsistent one. The rest derive something from stored records: the matrix of a
 * block insert, a moved copy, the corners of a raster image or points along a NURBS curve. The
 * last two answer with an empty result, not an error, when there is nothing to draw.
 */
#include "lumiste/detail/GeometryConversion.h"

#include "lumiste/detail/Reporting.h"
#include "lumiste/geom/NurbsCurve.h"
#include "lumiste/store/GeometryCheck.h"
#include "lumiste/store/SceneStore.h"

#include <algorithm>
#include <cmath>

namespace lumiste {
namespace {

GeometryRecord withPoints(GeometryType type, const std::vector<HxGePoint3d>& points)
{
  GeometryRecord g;
  g.type = type;
  g.points = PointArray::of(points);
  return g;
}

} // namespace

GeometryRecord checkedGeometry(GeometryRecord&& geometry)
{
  if (!isGeometryConsistent(geometry))
    fail(eHxSkInvalidInput);
  // The parameter has a name, so the move is asked for explicitly to hand the record on without
  // copying its arrays.
  return std::move(geometry);
}

GeometryRecord makeShell(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces)
{
  GeometryRecord g = withPoints(GeometryType::Shell, vertices);
  g.faces = faces;
  return g;
}

GeometryRecord makeMesh(std::uint32_t rows, std::uint32_t columns, const std::vector<HxGePoint3d>& vertices)
{
  GeometryRecord g = withPoints(GeometryType::Mesh, vertices);
  g.shape.edit().rows = rows;
  g.shape.edit().columns = columns;
  return g;
}

GeometryRecord makePolyline(const std::vector<HxGePoint3d>& points)
{
  return withPoints(GeometryType::Polyline, points);
}

GeometryRecord makeCircle(const HxGePoint3d& center, const HxGeVector3d& normal, double radius)
{
  // Written as a negated comparison so that a NaN radius is refused along with negative ones; a
  // radius of 0 passes. The zero-length test must come before normal() below, which needs a
  // direction.
  if (normal.isZeroLength() || !(radius >= 0.0))
    fail(eHxSkInvalidInput);
  GeometryRecord g = withPoints(GeometryType::Circle, {center});
  const HxGeVector3d n = normal.normal();
  g.normals.push_back(Vec3{n.x, n.y, n.z});
  g.shape.edit().radius = radius;
  return g;
}

GeometryRecord makePointCloud(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors)
{
  GeometryRecord g = withPoints(GeometryType::PointCloud, points);
  for (const HxSkRGBColor& c : colors)
    g.colors.push_back(c.packed());
  return g;
}

GeometryRecord makeColoredShape(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces,
                                const std::vector<HxSkRGBColor>& colors)
{
  GeometryRecord g = makePointCloud(vertices, colors);
  // A coloured shape is stored as a point cloud is, points and packed colours, with faces added;
  // only the type tells them apart.
  g.type = GeometryType::ColoredShape;
  g.faces = faces;
  return g;
}

GeometryRecord makeGrid(const HxGePoint3d& origin, const HxGePoint3d& firstAxis, const HxGePoint3d& secondAxis,
                        std::int32_t firstCount, std::int32_t secondCount, std::int32_t type, std::int32_t style)
{
  // The order matters to readers of the record: origin, then the first axis point, then the
  // second.
  GeometryRecord g = withPoints(GeometryType::Grid, {origin, firstAxis, secondAxis});
  g.shape.edit().grid.firstCount = firstCount;
  g.shape.edit().grid.secondCount = secondCount;
  g.shape.edit().grid.type = type;
  g.shape.edit().grid.style = style;
  return g;
}

std::vector<HxGePoint3d> toGePoints(const std::vector<Vec3>& points)
{
  std::vector<HxGePoint3d> out;
  out.reserve(points.size());
  for (const Vec3& p : points)
    out.emplace_back(p.x, p.y, p.z);
  return out;
}

std::vector<HxGePoint3d> toGePoints(const PointArray& points)
{
  std::vector<HxGePoint3d> out;
  out.reserve(points.size());
  for (const Vec3& p : points)
    out.emplace_back(p.x, p.y, p.z);
  return out;
}

std::vector<HxGeVector3d> toGeVectors(const std::vector<Vec3>& vectors)
{
  std::vector<HxGeVector3d> out;
  out.reserve(vectors.size());
  for (const Vec3& v : vectors)
    out.emplace_back(v.x, v.y, v.z);
  return out;
}

// Normals are optional but not partial: for 4 points, 0 or 4 normals pass and 3 fail. They are
// kept at the length given, not normalised.
std::vector<Vec3> checkedPointNormals(const std::vector<HxGeVector3d>& normals, std::size_t points)
{
  if (!normals.empty() && normals.size() != points)
    fail(eHxSkInvalidInput);
  std::vector<Vec3> kept;
  kept.reserve(normals.size());
  for (const HxGeVector3d& n : normals) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
      fail(eHxSkInvalidInput);
    kept.push_back(Vec3{n.x, n.y, n.z});
  }
  return kept;
}

// Applies right to left: scale, turn about z, then move into the plane of the normal at the
// insert's position. With an x scale of 2 and a quarter turn, (1, 0, 0) becomes (2, 0, 0), then
// (0, 2, 0), and ends 2 units from the position along the plane's y axis.
HxGeMatrix3d blockTransformOf(const InsertParams& insert)
{
  HxGeMatrix3d scaling;
  scaling(0, 0) = insert.scale.x;
  scaling(1, 1) = insert.scale.y;
  scaling(2, 2) = insert.scale.z;
  // The plane of the normal: its x axis chosen the same way for any normal.
  const HxGeVector3d zAxis = HxGeVector3d(insert.normal.x, insert.normal.y, insert.normal.z).normal();
  const HxGeVector3d xAxis = zAxis.perpVector().normal();
  HxGeMatrix3d plane;
  // The position enters only here, in the last step, so the scale and rotation do not displace it.
  plane.setCoordSystem(HxGePoint3d(insert.position.x, insert.position.y, insert.position.z), xAxis,
                       zAxis.crossProduct(xAxis), zAxis);
  return plane * HxGeMatrix3d::rotation(insert.rotation, HxGeVector3d(0, 0, 1)) * scaling;
}

GeometryRecord transformedGeometry(const GeometryRecord& geometry, const HxGeMatrix3d& transform)
{
  GeometryRecord moved = geometry;
  moved.points.transform([&](const Vec3& p) {
    const HxGePoint3d q = transform.transformPoint(HxGePoint3d(p.x, p.y, p.z));
    return Vec3{q.x, q.y, q.z};
  });
  // Directions take the linear part alone, without the translation, and are not made unit length
  // again. A raster image keeps its width and height steps per pixel here, so their scaled lengths
  // carry the picture's new size.
  for (Vec3& n : moved.normals) {
    const HxGeVector3d v = transform.transformVector(HxGeVector3d(n.x, n.y, n.z));
    n = Vec3{v.x, v.y, v.z};
  }
  return moved;
}

HxGeMatrix3d toMatrix(const std::array<double, 16>& values)
{
  HxGeMatrix3d matrix;
  // Row by row: value 7 goes to row 1, column 3. toValues uses the same order, so the two undo
  // each other.
  for (int i = 0; i < 16; ++i)
    matrix(i / 4, i % 4) = values[std::size_t(i)];
  return matrix;
}

HxSkMapperDef toMapperDef(const MapperValue& value)
{
  HxSkMapperDef mapper;
  // These casts check nothing; they rely on the ranges toMapperValue enforces when a value is
  // made.
  mapper.setProjection(HxSkMapperDef::Projection(value.projection));
  mapper.setAutoTransform(HxSkMapperDef::AutoTransform(value.autoTransform));
  mapper.setTransform(toMatrix(value.transform));
  mapper.setType(HxSkMapperDef::Type(value.type));
  return mapper;
}

MapperValue toMapperValue(const HxSkMapperDef& mapper)
{
  const int autoTransform = mapper.autoTransform();
  // Checked before the narrowing to 8 bits below, which could fold an out-of-range number into a
  // valid one. The auto transform must be exactly 1, 2 or 4, so a combination such as 3 is
  // refused.
  if (mapper.getType() < HxSkMapperDef::kDefault || mapper.getType() > HxSkMapperDef::kMapper ||
      mapper.projection() < HxSkMapperDef::kPlanar || mapper.projection() > HxSkMapperDef::kSphere ||
      (autoTransform != 1 && autoTransform != 2 && autoTransform != 4))
    fail(eHxSkInvalidInput);
  MapperValue value;
  value.type = std::uint8_t(mapper.getType());
  value.projection = std::uint8_t(mapper.projection());
  value.autoTransform = std::uint8_t(autoTransform);
  value.transform = toValues(mapper.transform());
  return value;
}

std::array<double, 16> toValues(const HxGeMatrix3d& matrix)
{
  std::array<double, 16> values{};
  for (int i = 0; i < 16; ++i)
    values[std::size_t(i)] = matrix(i / 4, i % 4);
  return values;
}

// An empty record means there is no quad: another type of geometry, missing vectors, or an image
// the store does not hold. shapePartsOf tests for that.
GeometryRecord rasterImageQuad(const GeometryRecord& geometry, const SceneStore& store)
{
  GeometryRecord quad;
  if (geometry.type != GeometryType::RasterImage || geometry.points.empty() || geometry.normals.size() != 2)
    return quad;
  const RasterImageRecord* image = store.rasterImages.find(geometry.raster->image);
  if (!image)
    return quad;
  // The image's corners: its origin moved by its pixel size along the width and height.
  const Vec3& o = geometry.points.front();
  const Vec3& w = geometry.normals[0];
  const Vec3& h = geometry.normals[1];
  quad.type = GeometryType::Mesh;
  quad.shape.edit().rows = 2;
  quad.shape.edit().columns = 2;
  // Bit 0 of the corner steps along the width and bit 1 along the height, giving the row-by-row
  // order of a 2 by 2 mesh, not a loop round the edge. For a 640 by 480 image at the origin with
  // steps of 0.01 along x and y, corner 3 is (6.4, 4.8, 0).
  for (int corner = 0; corner < 4; ++corner) {
    const double along = corner & 1 ? image->width : 0.0, up = corner & 2 ? image->height : 0.0;
    quad.points.push_back(
        Vec3{o.x + w.x * along + h.x * up, o.y + w.y * along + h.y * up, o.z + w.z * along + h.z * up});
  }
  return quad;
}

std::vector<HxGePoint3d> nurbsCurvePoints(const GeometryRecord& geometry)
{
  if (geometry.type != GeometryType::Nurbs)
    return {};
  NurbsCurve curve;
  // Data the curve refuses gives no points, and shapePartsOf then reports no parts, so its caller
  // falls back on the control points.
  if (!curve.set(geometry.shape->degree, toGePoints(geometry.points), geometry.shape->values, geometry.shape->knots))
    return {};
  return curve.sample(geometry.shape->arcStart, geometry.shape->arcEnd, NurbsCurve::kStepsPerSpan);
}

} // namespace lumiste
