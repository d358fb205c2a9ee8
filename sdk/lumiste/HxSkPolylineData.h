#pragma once

#include "lumiste/HxSkGeometryData.h"

#include "ge/HxGeVector3d.h"

// A polyline through its points.
class HxSkPolylineData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  // New points keep the thickness, fill and normal.
  void setPoints(const std::vector<HxGePoint3d>& points);
  // The extrusion along its normal and whether the band it sweeps is filled, read and
  // written together. A thickness that is not finite raises HxSkError(eHxSkInvalidInput).
  double getThickness(bool& filled) const;
  void setThickness(double thickness, bool filled);
  // (0, 0, 1) for a new polyline; a zero or not finite normal raises
  // HxSkError(eHxSkInvalidInput).
  HxGeVector3d getNormal() const;
  void setNormal(const HxGeVector3d& normal);
};

// A circle by centre, normal and radius.
class HxSkCircleData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  HxGePoint3d getCenter() const;
  HxGeVector3d getNormal() const;
  double getRadius() const;
  // A zero normal or a negative radius raises HxSkError(eHxSkInvalidInput). The thickness and
  // fill stay.
  void set(const HxGePoint3d& center, const HxGeVector3d& normal, double radius);
  // The extrusion along its normal and whether its disc is filled. A thickness that is not
  // finite raises HxSkError(eHxSkInvalidInput).
  double getThickness() const;
  void setThickness(double thickness);
  bool getFilled() const;
  void setFilled(bool filled);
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
  // Whether its normal points against the one its points' winding gives.
  bool getUseInverseNormal() const;
  void setUseInverseNormal(bool inverse);
};
