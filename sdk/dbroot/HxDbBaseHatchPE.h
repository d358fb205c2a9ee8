#pragma once

#include <vector>

#include "ge/HxGeNurbCurve2d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"
#include "kit/HxRxClass.h"

class HxGiDrawable;

// One edge of a hatch loop in the hatch's plane: a line, a circular or elliptical arc, or
// a spline.
struct HxDbHatchEdge
{
  enum Kind { kLine, kCircularArc, kEllipticalArc, kSpline };

  Kind kind = kLine;
  // A line's ends.
  HxGePoint2d start;
  HxGePoint2d end;
  // An arc: its centre, its major axis (its length is the major radius), the minor radius
  // as a ratio of the major one (1 for a circle) and its angles from the major axis.
  HxGePoint2d center;
  HxGeVector2d majorAxis;
  double radiusRatio = 1.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  bool counterClockwise = true;
  HxGeNurbCurve2d spline;

  // An arc's turn from its start angle to its end, negative when it runs clockwise; a
  // full turn when the two angles meet.
  double signedSweep() const;
  // An arc's minor axis: the major one turned a quarter, scaled by the radius ratio.
  HxGeVector2d minorAxis() const { return {-majorAxis.y * radiusRatio, majorAxis.x * radiusRatio}; }
  // The point at a fraction (0 to 1) of the edge's run.
  HxGePoint2d pointAt(double fraction) const;
  // The largest extent of the edge, to choose how finely it is sampled.
  double size() const;
};

// What a hatch tells its exporters about its boundary, registered as a protocol extension
// of the hatch's drawable class.
class HxDbBaseHatchPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxDbBaseHatchPE);

public:
  // Loop type flags.
  enum LoopType
  {
    kExternal = 0x01,
    kPolyline = 0x02,
    kTextBox = 0x08,
    kOutermost = 0x10,
    kClosingVertex = 0x20,
    kNotDrawn80 = 0x80,
    kNotDrawn100 = 0x100,
  };
  // Hatch styles.
  enum Style { kNormal = 0, kOuter = 1, kIgnore = 2 };

  virtual int numLoops(const HxGiDrawable* pHatch) const = 0;
  virtual int loopType(const HxGiDrawable* pHatch, int loop) const = 0;
  // An edge loop's edges, in order.
  virtual void getLoopEdges(const HxGiDrawable* pHatch, int loop, std::vector<HxDbHatchEdge>& edges) const = 0;
  // A polyline loop's vertices and a bulge per vertex (the tangent of a quarter of the
  // arc's angle to the next vertex; fewer bulges than vertices count as 0).
  virtual void getLoopPolyline(const HxGiDrawable* pHatch, int loop, std::vector<HxGePoint2d>& vertices,
                               std::vector<double>& bulges) const = 0;
  virtual int hatchStyle(const HxGiDrawable* pHatch) const = 0;
  virtual bool isSolidFill(const HxGiDrawable* pHatch) const = 0;
  virtual bool isGradient(const HxGiDrawable* pHatch) const = 0;
};

using HxDbBaseHatchPEPtr = HxSmartPtr<HxDbBaseHatchPE>;
