/*
 * Edits polylines, polygons and circles, each kept as one geometry record. New points or a new
 * circle go into a freshly built record, which takes over settings of the old one and then goes to
 * replace. Thickness, normal and fill are changed in place after the write check, and numbers are
 * tested before anything is written, so a refused value leaves the record as it was.
 */
#include "lumiste/HxSkPolylineData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

namespace {

void requireFinite(double value)
{
  if (!std::isfinite(value))
    fail(eHxSkInvalidInput);
}

} // namespace

void HxSkPolylineData::setPoints(const std::vector<HxGePoint3d>& points)
{
  GeometryRecord g = makePolyline(points);
  // The shape carries both thickness and normal; the fill lies outside it and needs its own line.
  g.shape = record().shape;
  g.filled = record().filled;
  replace(std::move(g));
}

double HxSkPolylineData::getThickness(bool& filled) const
{
  filled = record().filled;
  return record().shape->thickness;
}

void HxSkPolylineData::setThickness(double thickness, bool filled)
{
  assertWriteEnabled();
  requireFinite(thickness);
  record().shape.edit().thickness = thickness;
  record().filled = filled;
}

HxGeVector3d HxSkPolylineData::getNormal() const
{
  const Vec3& n = record().shape->curveNormal;
  return HxGeVector3d(n.x, n.y, n.z);
}

void HxSkPolylineData::setNormal(const HxGeVector3d& normal)
{
  assertWriteEnabled();
  // One test covers three coordinates, since a NaN or an infinity carries through the sum, and
  // opposite infinities add up to NaN.
  requireFinite(normal.x + normal.y + normal.z);
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0)
    fail(eHxSkInvalidInput);
  // Stored as given, not scaled to unit length: (0, 0, 5) reads back as (0, 0, 5).
  record().shape.edit().curveNormal = Vec3{normal.x, normal.y, normal.z};
}

void HxSkPolygonData::setPoints(const std::vector<HxGePoint3d>& points)
{
  GeometryRecord g = makePolyline(points);
  // makePolyline is shared with polylines, so the type must be set before the record is handed on.
  g.type = GeometryType::Polygon;
  g.filled = record().filled;
  g.inverseNormal = record().inverseNormal;
  replace(std::move(g));
}

bool HxSkPolygonData::getFilled() const
{
  return record().filled;
}

void HxSkPolygonData::setFilled(bool filled)
{
  assertWriteEnabled();
  record().filled = filled;
}

bool HxSkPolygonData::getUseInverseNormal() const
{
  return record().inverseNormal;
}

void HxSkPolygonData::setUseInverseNormal(bool inverse)
{
  assertWriteEnabled();
  record().inverseNormal = inverse;
}

HxGePoint3d HxSkCircleData::getCenter() const
{
  return toGe(record().points.front());
}

HxGeVector3d HxSkCircleData::getNormal() const
{
  // A circle keeps its centre as the first point and its normal as the first entry of the normals,
  // not in curveNormal as a polyline does.
  const Vec3& n = record().normals.front();
  return HxGeVector3d(n.x, n.y, n.z);
}

double HxSkCircleData::getRadius() const
{
  return record().shape->radius;
}

void HxSkCircleData::set(const HxGePoint3d& center, const HxGeVector3d& normal, double radius)
{
  GeometryRecord g = makeCircle(center, normal, radius);
  // Until replace runs, record() is still the old circle, so thickness and fill are read from it
  // first.
  g.shape.edit().thickness = record().shape->thickness;
  g.filled = record().filled;
  replace(std::move(g));
}

double HxSkCircleData::getThickness() const
{
  return record().shape->thickness;
}

void HxSkCircleData::setThickness(double thickness)
{
  assertWriteEnabled();
  requireFinite(thickness);
  record().shape.edit().thickness = thickness;
}

bool HxSkCircleData::getFilled() const
{
  return record().filled;
}

void HxSkCircleData::setFilled(bool filled)
{
  assertWriteEnabled();
  record().filled = filled;
}
