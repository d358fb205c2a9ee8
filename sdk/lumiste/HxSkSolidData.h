#pragma once

#include "lumiste/HxSkGeometryData.h"

#include "ge/HxGeVector3d.h"

// A sphere by centre and radius, oriented by its axis and prime meridian.
class HxSkSphereData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  HxGePoint3d getCenter() const;
  void setCenter(const HxGePoint3d& center);
  double getRadius() const;
  // A negative or non-finite radius raises HxSkError(eHxSkInvalidInput).
  void setRadius(double radius);
  void getBasis(HxGeVector3d& axis, HxGeVector3d& primeMeridian) const;
  // Zero vectors raise HxSkError(eHxSkInvalidInput).
  void setBasis(const HxGeVector3d& axis, const HxGeVector3d& primeMeridian);
};

// A box around its centre point: its length runs along the length direction, its height
// along the base normal and its width across both.
class HxSkBoxData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  HxGePoint3d getCenterPoint() const;
  void setCenterPoint(const HxGePoint3d& center);
  // Sizes that are negative or not finite raise HxSkError(eHxSkInvalidInput).
  double getLength() const;
  void setLength(double length);
  double getWidth() const;
  void setWidth(double width);
  double getHeight() const;
  void setHeight(double height);
  HxGeVector3d getBaseNormal() const;
  // A zero vector raises HxSkError(eHxSkInvalidInput).
  void setBaseNormal(const HxGeVector3d& normal);
  HxGeVector3d getLengthDirection() const;
  void setLengthDirection(const HxGeVector3d& direction);

private:
  // Replaces the record by a copy with the edit applied, checked as a whole.
  template <class Edit>
  void edit(Edit&& change);
};

// A cylinder through its points, with a radius at each point, open or closed at its ends.
class HxSkCylinderData : public HxSkGeometryData
{
public:
  enum Capping { kNone = 0, kFirst = 1, kSecond = 2, kBoth = 3 };

  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  std::vector<double> getRadii() const;
  Capping getCaps() const;
  // A value outside Capping raises HxSkError(eHxSkInvalidInput).
  void setCaps(int caps);
  // One radius per point, none negative; else HxSkError(eHxSkInvalidInput).
  void set(const std::vector<HxGePoint3d>& points, const std::vector<double>& radii);
};
