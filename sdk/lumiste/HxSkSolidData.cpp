#include "lumiste/HxSkSolidData.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/Reporting.h"

using namespace lumiste;

HxGePoint3d HxSkSphereData::getCenter() const { return toGe(record().points.at(0)); }

void HxSkSphereData::setCenter(const HxGePoint3d& center)
{
  GeometryRecord g = record();
  g.points.setAt(0, toVec3(center));
  replace(std::move(g));
}

double HxSkSphereData::getRadius() const { return record().shape->radius; }

void HxSkSphereData::setRadius(double radius)
{
  GeometryRecord g = record();
  g.shape.edit().radius = radius;
  replace(std::move(g));
}

void HxSkSphereData::getBasis(HxGeVector3d& axis, HxGeVector3d& primeMeridian) const
{
  axis = toGeVector(record().normals.at(0));
  primeMeridian = toGeVector(record().normals.at(1));
}

void HxSkSphereData::setBasis(const HxGeVector3d& axis, const HxGeVector3d& primeMeridian)
{
  GeometryRecord g = record();
  g.normals = {toVec3(axis), toVec3(primeMeridian)};
  replace(std::move(g));
}

template <class Edit>
void HxSkBoxData::edit(Edit&& change)
{
  GeometryRecord g = record();
  change(g);
  replace(std::move(g));
}

HxGePoint3d HxSkBoxData::getCenterPoint() const { return toGe(record().points.at(0)); }
void HxSkBoxData::setCenterPoint(const HxGePoint3d& center)
{
  edit([&](GeometryRecord& g) { g.points.setAt(0, toVec3(center)); });
}

double HxSkBoxData::getLength() const { return record().shape->length; }
void HxSkBoxData::setLength(double length)
{
  edit([&](GeometryRecord& g) { g.shape.edit().length = length; });
}

double HxSkBoxData::getWidth() const { return record().shape->width; }
void HxSkBoxData::setWidth(double width)
{
  edit([&](GeometryRecord& g) { g.shape.edit().width = width; });
}

double HxSkBoxData::getHeight() const { return record().shape->height; }
void HxSkBoxData::setHeight(double height)
{
  edit([&](GeometryRecord& g) { g.shape.edit().height = height; });
}

HxGeVector3d HxSkBoxData::getBaseNormal() const { return toGeVector(record().normals.at(0)); }
void HxSkBoxData::setBaseNormal(const HxGeVector3d& normal)
{
  edit([&](GeometryRecord& g) { g.normals.at(0) = toVec3(normal); });
}

HxGeVector3d HxSkBoxData::getLengthDirection() const { return toGeVector(record().normals.at(1)); }
void HxSkBoxData::setLengthDirection(const HxGeVector3d& direction)
{
  edit([&](GeometryRecord& g) { g.normals.at(1) = toVec3(direction); });
}

std::vector<double> HxSkCylinderData::getRadii() const { return record().shape->values; }
HxSkCylinderData::Capping HxSkCylinderData::getCaps() const { return Capping(record().shape->caps); }

void HxSkCylinderData::setCaps(int caps)
{
  if (caps < kNone || caps > kBoth)
    fail(eHxSkInvalidInput);
  GeometryRecord g = record();
  g.shape.edit().caps = std::uint8_t(caps);
  replace(std::move(g));
}

void HxSkCylinderData::set(const std::vector<HxGePoint3d>& points, const std::vector<double>& radii)
{
  GeometryRecord g = record();
  g.points.clear();
  for (const HxGePoint3d& p : points)
    g.points.push_back(toVec3(p));
  g.shape.edit().values = radii;
  replace(std::move(g));
}
