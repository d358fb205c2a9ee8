/*
 * Reads and changes the grid parameters kept in a geometry record. Getters read the record
 * directly, while setters hand a lambda to update, which edits a copy, has it checked and then
 * stores it. The points list holds the origin, the first axis end and the second axis end in that
 * order, and setParams and getParams both depend on it.
 */
#include "lumiste/HxSkGridData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/GridAxes.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

// All the fields that one call changes are checked together, after the callback has finished, so a
// half-made state such as new points with old counts is not judged. An exception thrown by the
// callback also leaves the record unchanged.
void HxSkGridData::update(const std::function<void(GeometryRecord&)>& change)
{
  assertWriteEnabled();
  GeometryRecord changed = record();
  change(changed);
  // Checked on a copy, so that a refused value leaves the grid as it was.
  record() = checkedGeometry(std::move(changed));
}

void HxSkGridData::setParams(const HxGePoint3d& origin, const HxGePoint3d& firstAxis, const HxGePoint3d& secondAxis,
                             std::int32_t firstCount, std::int32_t secondCount, std::int32_t type)
{
  HxGePoint3d first = firstAxis;
  HxGePoint3d second = secondAxis;
  // Works on local copies, so the record receives the resolved axes and getParams later returns
  // those instead of the points passed in.
  resolveGridAxes(data().store, first, second);
  update([&](GeometryRecord& g) {
    g.points = {toVec3(origin), toVec3(first), toVec3(second)};
    g.shape.edit().grid.firstCount = firstCount;
    g.shape.edit().grid.secondCount = secondCount;
    g.shape.edit().grid.type = type;
  });
}

void HxSkGridData::getParams(HxGePoint3d& origin, HxGePoint3d& firstAxis, HxGePoint3d& secondAxis,
                             std::int32_t& firstCount, std::int32_t& secondCount, std::int32_t& type) const
{
  const GeometryRecord& g = record();
  // Relies on the record holding at least three points.
  origin = toGe(g.points[0]);
  firstAxis = toGe(g.points[1]);
  secondAxis = toGe(g.points[2]);
  firstCount = g.shape->grid.firstCount;
  secondCount = g.shape->grid.secondCount;
  type = g.shape->grid.type;
}

std::int32_t HxSkGridData::getStyle() const
{
  return record().shape->grid.style;
}
std::int32_t HxSkGridData::getCrossSize() const
{
  return record().shape->grid.crossSize;
}
double HxSkGridData::getMinCellArea() const
{
  return record().shape->grid.minCellArea;
}

void HxSkGridData::setStyle(std::int32_t style)
{
  update([style](GeometryRecord& g) { g.shape.edit().grid.style = style; });
}

void HxSkGridData::setCrossSize(std::int32_t size)
{
  update([size](GeometryRecord& g) { g.shape.edit().grid.crossSize = size; });
}

void HxSkGridData::setMinCellArea(double area)
{
  update([area](GeometryRecord& g) { g.shape.edit().grid.minCellArea = area; });
}

void HxSkGridData::setMinorGrid(bool enabled, const HxSkColorDef& color, std::int32_t xDivisions,
                                std::int32_t yDivisions)
{
  // One update carries all four values, so a refused one rejects the whole call: with xDivisions 5
  // and yDivisions -1 the old switch and colour stay too.
  update([&](GeometryRecord& g) {
    g.shape.edit().grid.minorGrid = enabled;
    g.shape.edit().grid.minorColor = toColorValue(color);
    g.shape.edit().grid.minorXDiv = xDivisions;
    g.shape.edit().grid.minorYDiv = yDivisions;
  });
}

void HxSkGridData::getMinorGrid(bool& enabled, HxSkColorDef& color, std::int32_t& xDivisions,
                                std::int32_t& yDivisions) const
{
  const GridParams& p = record().shape->grid;
  enabled = p.minorGrid;
  color = toColorDef(p.minorColor);
  xDivisions = p.minorXDiv;
  yDivisions = p.minorYDiv;
}
