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

// A closed polygon through its points, filled when its fill is on.
class HxSkPolygonData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  void setPoints(const std::vector<HxGePoint3d>& points);
  bool getFilled() const;
  void setFilled(bool filled);
  // 0 opaque to 1 clear; other values raise HxSkError(eHxSkInvalidInput).
  double getTransparency() const;
  void setTransparency(double transparency);
};
