#include "lumiste/HxSkGeometryData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/geom/SnapPoints.h"

using namespace lumiste;

HxSkGeometryData::HxSkGeometryData(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

GeometryRecord& HxSkGeometryData::record() const
{
  return requireRecord(data().store.geometries, handle());
}

HxSkGeometryDataId HxSkGeometryData::getId() const { return makeId<HxSkGeometryDataId>(handle()); }
HxSkGeometryData::GeometryTypes HxSkGeometryData::getType() const { return GeometryTypes(record().type); }
HxSkEntityId HxSkGeometryData::getOwnerEntity() const { return makeId<HxSkEntityId>(record().entity); }
HxSkColorDef HxSkGeometryData::getColor() const { return toColorDef(record().color); }
HxGeExtents3d HxSkGeometryData::getExtents() const { return extentsOf(record()); }
std::vector<HxGePoint3d> HxSkGeometryData::points() const { return toGePoints(record().points); }

void HxSkGeometryData::setColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().color = toColorValue(color);
}

bool HxSkGeometryData::getVisibility() const
{
  return record().visible;
}

void HxSkGeometryData::setVisibility(bool visible)
{
  assertWriteEnabled();
  record().visible = visible;
}

double HxSkGeometryData::getTransparency() const { return record().transparency; }

void HxSkGeometryData::setTransparency(double transparency)
{
  assertWriteEnabled();
  if (!(transparency >= 0.0 && transparency <= 1.0))
    fail(eHxSkInvalidInput);
  record().transparency = transparency;
}

void HxSkGeometryData::replace(GeometryRecord&& geometry)
{
  assertWriteEnabled();
  GeometryRecord& current = record();
  geometry.entity = current.entity;
  geometry.color = current.color;
  geometry.pointSize = current.pointSize;
  geometry.transparency = current.transparency;
  current = checkedGeometry(std::move(geometry));
}

void HxSkGeometryData::noteChange() const
{
  HxSkObject::noteChange();
  if (const GeometryRecord* g = data().store.geometries.find(handle()))
    data().noteChange(g->entity);
}

std::vector<HxSkGeometryData::SnapMode> HxSkGeometryData::getSnapModes() const
{
  std::vector<SnapMode> modes;
  for (SnapKind kind : snapKindsOf(record()))
    modes.push_back(SnapMode(kind));
  return modes;
}

std::vector<HxGePoint3d> HxSkGeometryData::getSnapPoints(SnapMode mode, const HxGePoint3d& pick, double radius) const
{
  if (mode < kSnapVertex || mode > kSnapEdge)
    return {};
  return toGePoints(snapPointsOf(record(), SnapKind(mode), Vec3{pick.x, pick.y, pick.z}, radius));
}
