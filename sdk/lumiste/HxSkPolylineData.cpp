#include "lumiste/HxSkPolylineData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

void HxSkPolylineData::setPoints(const std::vector<HxGePoint3d>& points)
{
  replace(makePolyline(points));
}

void HxSkPolygonData::setPoints(const std::vector<HxGePoint3d>& points)
{
  GeometryRecord g = makePolyline(points);
  g.type = GeometryType::Polygon;
  g.filled = record().filled;
  g.transparency = record().transparency;
  replace(std::move(g));
}

bool HxSkPolygonData::getFilled() const { return record().filled; }

void HxSkPolygonData::setFilled(bool filled)
{
  assertWriteEnabled();
  record().filled = filled;
}

HxGePoint3d HxSkCircleData::getCenter() const { return toGe(record().points.front()); }

HxGeVector3d HxSkCircleData::getNormal() const
{
  const Vec3& n = record().normals.front();
  return HxGeVector3d(n.x, n.y, n.z);
}

double HxSkCircleData::getRadius() const { return record().radius; }

void HxSkCircleData::set(const HxGePoint3d& center, const HxGeVector3d& normal, double radius)
{
  replace(makeCircle(center, normal, radius));
}
