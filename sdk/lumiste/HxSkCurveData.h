#pragma once

#include "lumiste/HxSkGeometryData.h"

#include "ge/HxGeVector3d.h"

// Curves that carry a thickness (extrusion along their normal) and a fill.
class HxSkThickCurveData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  double getThickness() const;
  // A thickness that is not finite raises HxSkError(eHxSkInvalidInput).
  void setThickness(double thickness);
  bool getFilled() const;
  void setFilled(bool filled);

protected:
  HxGePoint3d pointAt(std::size_t index) const;
  // Replaces one defining point; the geometry is checked as a whole.
  void setPointAt(std::size_t index, const HxGePoint3d& point);
};

// An arc through three points; its wedge form is closed through the centre.
class HxSkThreePointArcData : public HxSkThickCurveData
{
public:
  using HxSkThickCurveData::HxSkThickCurveData;

  HxGePoint3d getStart() const { return pointAt(0); }
  HxGePoint3d getMiddle() const { return pointAt(1); }
  HxGePoint3d getEnd() const { return pointAt(2); }
  void setStart(const HxGePoint3d& point) { setPointAt(0, point); }
  void setMiddle(const HxGePoint3d& point) { setPointAt(1, point); }
  void setEnd(const HxGePoint3d& point) { setPointAt(2, point); }
};

class HxSkCircleArcData : public HxSkThreePointArcData
{
public:
  using HxSkThreePointArcData::HxSkThreePointArcData;
};

class HxSkCircleWedgeData : public HxSkThreePointArcData
{
public:
  using HxSkThreePointArcData::HxSkThreePointArcData;
};

// An ellipse by its centre and the ends of its major and minor axes.
class HxSkEllipseData : public HxSkThickCurveData
{
public:
  using HxSkThickCurveData::HxSkThickCurveData;

  HxGePoint3d getCenter() const { return pointAt(0); }
  HxGePoint3d getMajorPoint() const { return pointAt(1); }
  HxGePoint3d getMinorPoint() const { return pointAt(2); }
  void setCenter(const HxGePoint3d& point) { setPointAt(0, point); }
  void setMajorPoint(const HxGePoint3d& point) { setPointAt(1, point); }
  void setMinorPoint(const HxGePoint3d& point) { setPointAt(2, point); }
};

// The part of an ellipse between two parameters: 0 at the major point, a quarter turn at the
// minor point, in radians.
class HxSkEllipticArcData : public HxSkEllipseData
{
public:
  using HxSkEllipseData::HxSkEllipseData;

  double getStart() const;
  double getEnd() const;
  // Values that are not finite raise HxSkError(eHxSkInvalidInput).
  void setStart(double start);
  void setEnd(double end);
};

// A ray from its first point through its second, or a line through both.
class HxSkInfiniteLineData : public HxSkGeometryData
{
public:
  enum LineType
  {
    kRay = 0,
    kLine = 1
  };

  using HxSkGeometryData::HxSkGeometryData;

  HxGePoint3d getFirstPoint() const;
  HxGePoint3d getSecondPoint() const;
  // Two equal points raise HxSkError(eHxSkInvalidInput).
  void setPoints(const HxGePoint3d& first, const HxGePoint3d& second);
  LineType getLineType() const;
  // A type other than kRay or kLine raises HxSkError(eHxSkInvalidInput).
  void setLineType(int type);
};
