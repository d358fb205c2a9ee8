#pragma once

#include "geometry/GeometryError.h"
#include "geometry/Placements.h"
#include "geometry/WorkBudget.h"

namespace ifcimport {

// Curves as polylines: polylines, indexed poly curves with arcs, circles, ellipses, lines,
// trimmed and composite curves, B-spline curves, and alignment curves (horizontal and vertical).
class Curves
{
public:
  Curves(Placements& placements, const Tessellation& tessellation, double angleUnit)
      : m_placements(placements), m_table(placements.table()), m_tessellation(tessellation), m_angleUnit(angleUnit)
  {}

  // The curve's points in its own coordinates; GeometryError when it cannot be made.
  Polyline3 polyline(const IfcRecord& curve) const;
  // The part of the curve between two of its parameters, where either is a finite number:
  // along a circle or an ellipse their angles (the file's angle units), along a polyline the
  // places between its points (point k at k). Where the parameters of other curves are not
  // those of their pieces (a composite curve, a B-spline), the whole curve.
  Polyline3 polylineBetween(const IfcRecord& curve, double start, double end) const;
  // The part of a circle or ellipse from one of its points to another, in the sense of its
  // parameter or against it; the whole of it when the two points are one.
  Polyline3 arcBetween(const IfcRecord& conic, Vec3 from, Vec3 to, bool sense) const;
  // A closed curve as a loop in the plane (z dropped), without the closing point.
  std::vector<Vec2> loop(const IfcRecord& curve) const;

  // Point and unit tangent of an alignment curve at a distance along its horizontal part.
  struct Station
  {
    Vec3 point;
    Vec3 tangent;
  };
  Station alignmentStation(const IfcRecord& alignmentCurve, double distanceAlong) const;

  // The tessellation's segments for an arc of the item; an item that meets the ceiling is
  // noted, to be reported with the geometry that was made.
  unsigned segments(const IfcRecord& item, double radius, double angle) const;
  // The items noted since last asked.
  std::vector<GeometryError> takeCut() const;
  // How many items are noted and not yet asked for.
  std::size_t cutNoted() const { return m_cut.size(); }
  // The items noted from the given one on, and the same notes made again: work shared
  // between products is reported with each.
  std::vector<GeometryError> cutFrom(std::size_t first) const
  {
    return {m_cut.begin() + static_cast<std::ptrdiff_t>(std::min(first, m_cut.size())), m_cut.end()};
  }
  void noteCut(const std::vector<GeometryError>& cut) const { m_cut.insert(m_cut.end(), cut.begin(), cut.end()); }

  // The budget that each curve and profile opened is charged to (none by default).
  void setBudget(WorkBudget* budget) { m_budget = budget; }
  void charge(const IfcRecord& item) const
  {
    if (m_budget)
      m_budget->chargeItem(item.label);
  }

  const Tessellation& tessellation() const { return m_tessellation; }
  const Placements& placements() const { return m_placements; }
  double angleUnit() const { return m_angleUnit; }

private:
  Polyline3 indexedPolyCurve(const IfcRecord& curve) const;
  Polyline3 conic(const IfcRecord& curve, double start, double end, bool sense) const;
  Polyline3 trimmed(const IfcRecord& curve) const;
  Polyline3 composite(const IfcRecord& curve) const;
  Polyline3 alignmentCurve(const IfcRecord& curve) const;
  Polyline3 offsetCurve(const IfcRecord& curve) const;
  double trimParameter(const IfcRecord& curve, std::size_t index, const IfcRecord& basis, double fallback) const;
  struct Line
  {
    Vec3 origin, direction;
  };
  Line lineOf(const IfcRecord& line) const;
  double conicParameter(const IfcRecord& conic, Vec3 point) const;

  Placements& m_placements;
  const IfcRecordTable& m_table;
  Tessellation m_tessellation;
  double m_angleUnit;
  mutable int m_nesting = 0; // of curves within curves
  mutable std::vector<GeometryError> m_cut;
  WorkBudget* m_budget = nullptr;
};

// Appends the piece to the polyline, the point where they join (within the tolerance) once.
void appendJoined(Polyline3& out, const Polyline3& piece, double tolerance = 1e-12);

// Points along a three-point arc, the first point included, the last one included.
Polyline3 arcThrough(Vec3 a, Vec3 b, Vec3 c, const Tessellation& tessellation);

} // namespace ifcimport
