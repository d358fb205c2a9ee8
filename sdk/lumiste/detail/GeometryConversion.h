#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkMapperDef.h"
#include "lumiste/store/SceneRecords.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"

#include <array>
#include <vector>

// Geometry records from the public value types. The makers do not check; whoever stores a
// record passes it through checkedGeometry first.
namespace lumiste {

GeometryRecord makeShell(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces);
GeometryRecord makeMesh(std::uint32_t rows, std::uint32_t columns, const std::vector<HxGePoint3d>& vertices);
GeometryRecord makePolyline(const std::vector<HxGePoint3d>& points);
GeometryRecord makePointCloud(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors);
GeometryRecord makeColoredShape(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces,
                                const std::vector<HxSkRGBColor>& colors);

// The record itself when consistent, else HxSkError(eHxSkInvalidInput).
GeometryRecord checkedGeometry(GeometryRecord&& geometry);

std::vector<HxGePoint3d> toGePoints(const std::vector<Vec3>& points);
std::vector<HxGePoint3d> toGePoints(const PointArray& points);
std::vector<HxGeVector3d> toGeVectors(const std::vector<Vec3>& vectors);
// Per-point normals as a geometry keeps them: none, or one finite vector for each of its
// points; HxSkError(eHxSkInvalidInput) for anything else.
std::vector<Vec3> checkedPointNormals(const std::vector<HxGeVector3d>& normals, std::size_t points);
// Block coordinates to the coordinates of the insert's owner: scaled, turned about the normal,
// set on the plane of the normal and moved to the position.
HxGeMatrix3d blockTransformOf(const InsertParams& insert);
// A copy of the geometry moved by the transform: points as points, normals as directions.
GeometryRecord transformedGeometry(const GeometryRecord& geometry, const HxGeMatrix3d& transform);
// A transform as the store keeps it (16 values, row-major) and back.
HxGeMatrix3d toMatrix(const std::array<double, 16>& values);
std::array<double, 16> toValues(const HxGeMatrix3d& matrix);
// A mapper as the store keeps it and back; values outside the mapper's enumerations raise
// HxSkError(eHxSkInvalidInput).
HxSkMapperDef toMapperDef(const MapperValue& value);
MapperValue toMapperValue(const HxSkMapperDef& mapper);
class SceneStore;

// A raster image's placed pixels as a mesh of one cell (its four corners); an empty record
// for another geometry or a missing image.
GeometryRecord rasterImageQuad(const GeometryRecord& geometry, const SceneStore& store);
// The points drawn along a NURBS curve between its start and end; none for another geometry
// or data that makes no curve (whose control points then bound it).
std::vector<HxGePoint3d> nurbsCurvePoints(const GeometryRecord& geometry);
// A circle; a zero normal or a negative radius raises HxSkError(eHxSkInvalidInput).
GeometryRecord makeCircle(const HxGePoint3d& center, const HxGeVector3d& normal, double radius);
// A grid of the given points and counts, with the other grid parameters at their defaults.
GeometryRecord makeGrid(const HxGePoint3d& origin, const HxGePoint3d& firstAxis, const HxGePoint3d& secondAxis,
                        std::int32_t firstCount, std::int32_t secondCount, std::int32_t type, std::int32_t style);

} // namespace lumiste
