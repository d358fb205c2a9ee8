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

// A circle by centre, normal and radius.
class HxSkCircleData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  HxGePoint3d getCenter() const;
  HxGeVector3d getNormal() const;
  double getRadius() const;
  // A zero normal or a negative radius raises HxSkError(eHxSkInvalidInput).
  void set(const HxGePoint3d& center, const HxGeVector3d& normal, double radius);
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
};
