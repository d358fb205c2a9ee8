#pragma once

#include "lumiste/HxSkGeometryData.h"

// A polyline through its points.
class HxSkPolylineData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  void setPoints(const std::vector<HxGePoint3d>& points);
};
