#pragma once

#include "geometry/Curves.h"

namespace ifcimport {

// Profile definitions as planar regions in the profile's coordinates (its position
// applied): parameterized shapes with their fillet and edge radii, arbitrary closed profiles
// with voids, composite, derived and mirrored profiles.
class Profiles
{
public:
  explicit Profiles(const Curves& curves, const Placements& placements)
      : m_curves(curves), m_placements(placements), m_table(placements.table())
  {}

  std::vector<Region> regions(const IfcRecord& profile) const;

private:
  Region parameterized(const IfcRecord& profile) const;
  std::vector<Vec2> ellipse(double a, double b) const;
  // The ellipse as a polygon of n corners.
  std::vector<Vec2> ellipse(double a, double b, unsigned n) const;
  // The outline with each corner rounded to its radius (zero: kept sharp); a radius that
  // does not fit between the corner's sides leaves the corner sharp.
  std::vector<Vec2> filleted(const std::vector<Vec2>& outline, const std::vector<double>& radii) const;

  const Curves& m_curves;
  const Placements& m_placements;
  const IfcRecordTable& m_table;
  mutable int m_nesting = 0; // of profiles within profiles
};

} // namespace ifcimport
