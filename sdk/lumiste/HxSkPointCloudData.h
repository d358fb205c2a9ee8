#pragma once

#include "lumiste/HxSkGeometryData.h"

// A point cloud with optional per-point colours and a point size of 1 to 3 pixels.
class HxSkPointCloudData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  std::vector<HxSkRGBColor> getColors() const;
  std::uint32_t getPointsCount() const;
  std::uint8_t getPointSize() const;
  void setPointSize(std::uint8_t size);
  void setPoints(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors = {});
};
