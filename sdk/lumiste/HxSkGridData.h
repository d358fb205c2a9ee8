#pragma once

#include "lumiste/HxSkGeometryData.h"

#include <functional>

// A background grid: an origin and two axes, with cells counted along each axis (0 leaves
// the grid unbounded that way), drawn as lines or crosses, quadratic or radial, with an
// optional minor grid inside each cell.
class HxSkGridData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  enum GridType { kQuadratic = 0, kRadial = 1 };
  enum GridStyle { kLines = 0, kCrosses = 1 };

  // The two axis points are the ends of the axes seen from the origin. When both are at the
  // origin the grid takes automatic axes along X and Y, one step long, the step being a
  // power of ten fitted to the size of the rest of the database; reading the parameters
  // back then answers those axes. A type other than quadratic or radial raises
  // HxSkError(eHxSkInvalidInput).
  void setParams(const HxGePoint3d& origin, const HxGePoint3d& firstAxis, const HxGePoint3d& secondAxis,
                 std::int32_t firstCount, std::int32_t secondCount, std::int32_t type);
  void getParams(HxGePoint3d& origin, HxGePoint3d& firstAxis, HxGePoint3d& secondAxis, std::int32_t& firstCount,
                 std::int32_t& secondCount, std::int32_t& type) const;

  std::int32_t getStyle() const;
  void setStyle(std::int32_t style);
  // Size of a cross of the crosses style; a negative size raises HxSkError(eHxSkInvalidInput).
  std::int32_t getCrossSize() const;
  void setCrossSize(std::int32_t size);
  // Cells whose area on screen falls below this are not drawn.
  double getMinCellArea() const;
  void setMinCellArea(double area);
  // Minor lines dividing each cell; negative divisions raise HxSkError(eHxSkInvalidInput).
  void setMinorGrid(bool enabled, const HxSkColorDef& color, std::int32_t xDivisions, std::int32_t yDivisions);
  void getMinorGrid(bool& enabled, HxSkColorDef& color, std::int32_t& xDivisions, std::int32_t& yDivisions) const;

private:
  void update(const std::function<void(lumiste::GeometryRecord&)>& change);
};
