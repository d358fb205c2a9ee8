#pragma once

#include "lumiste/HxSkGeometryData.h"

// A NURBS curve by degree, control points, weights and knots, drawn between its start and
// end parameters, with a thickness and a fill as the other curves have.
class HxSkNurbsData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::uint32_t getDegree() const;
  std::vector<HxGePoint3d> getControlPoints() const { return points(); }
  // Empty when every weight is 1.
  std::vector<double> getWeights() const;
  // Empty when the knots are uniform and clamped.
  std::vector<double> getKnots() const;
  void getStartEnd(double& start, double& end) const;
  // A start after the end raises HxSkError(eHxSkInvalidInput).
  void setStartEnd(double start, double end);
  double getThickness(bool& filled) const;
  void setThickness(double thickness, bool filled);
  // The whole curve at once: a degree of 1 or more, at least degree + 1 points, positive
  // weights (none or one per point) and knots (none, or points + degree + 1 that never
  // decrease); else HxSkError(eHxSkInvalidInput).
  void set(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints, const std::vector<double>& weights,
           const std::vector<double>& knots, double start, double end);
};
