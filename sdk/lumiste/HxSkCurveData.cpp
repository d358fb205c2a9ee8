#include "lumiste/HxSkCurveData.h"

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

double HxSkThickCurveData::getThickness() const { return record().shape->thickness; }

void HxSkThickCurveData::setThickness(double thickness)
{
  assertWriteEnabled();
  requireFinite(thickness);
  record().shape.edit().thickness = thickness;
}

bool HxSkThickCurveData::getFilled() const { return record().filled; }

void HxSkThickCurveData::setFilled(bool filled)
{
  assertWriteEnabled();
  record().filled = filled;
}

HxGePoint3d HxSkThickCurveData::pointAt(std::size_t index) const { return toGe(record().points.at(index)); }

void HxSkThickCurveData::setPointAt(std::size_t index, const HxGePoint3d& point)
{
  GeometryRecord g = record();
  g.points.setAt(index, Vec3{point.x, point.y, point.z});
  replace(std::move(g));
}

double HxSkEllipticArcData::getStart() const { return record().shape->arcStart; }
double HxSkEllipticArcData::getEnd() const { return record().shape->arcEnd; }

void HxSkEllipticArcData::setStart(double start)
{
  assertWriteEnabled();
  requireFinite(start);
  record().shape.edit().arcStart = start;
}

void HxSkEllipticArcData::setEnd(double end)
{
  assertWriteEnabled();
  requireFinite(end);
  record().shape.edit().arcEnd = end;
}

HxGePoint3d HxSkInfiniteLineData::getFirstPoint() const { return toGe(record().points.at(0)); }
HxGePoint3d HxSkInfiniteLineData::getSecondPoint() const { return toGe(record().points.at(1)); }

void HxSkInfiniteLineData::setPoints(const HxGePoint3d& first, const HxGePoint3d& second)
{
  GeometryRecord g = record();
  g.points = {Vec3{first.x, first.y, first.z}, Vec3{second.x, second.y, second.z}};
  replace(std::move(g));
}

HxSkInfiniteLineData::LineType HxSkInfiniteLineData::getLineType() const
{
  return static_cast<LineType>(record().shape->lineType);
}

void HxSkInfiniteLineData::setLineType(int type)
{
  assertWriteEnabled();
  if (type != kRay && type != kLine)
    fail(eHxSkInvalidInput);
  record().shape.edit().lineType = static_cast<std::uint8_t>(type);
}
