#pragma once

#include "geometry/Curves.h"
#include "geometry/GeometryError.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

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
  // What was said of the profiles read since last asked: those whose curves cross or
  // overlap, swept as the area they enclose an odd number of times.
  std::vector<GeometryError> takeTold() const;
  // Those whose curves cross too often to be sorted out, swept as they run, said once for each
  // profile, of those `drawn` takes: the others are not said, until they are read again.
  std::vector<GeometryError> takeToldAsTheyRun(const std::function<bool(std::uint64_t profile)>& drawn) const;
  // How many profiles read so far, those read again included, had curves that cross too
  // often to be sorted out, and so still cross as they are swept; and which, from a count on.
  std::size_t crossingAsTheyRun() const { return m_crossing.size(); }
  std::vector<std::uint64_t> crossingSince(std::size_t count) const;
  // Forgets which profiles were read crossing, once a product is made.
  void forgetCrossing() const { m_crossing.clear(); }

private:
  // The regions of a profile of curves as the area their loops enclose an odd number of
  // times, where their loops cross or overlap, and said so.
  void sweptAsBound(const IfcRecord& profile, std::vector<Region>& regions) const;
  void tellAsTheyRun(std::uint64_t profile) const;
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
  mutable std::vector<GeometryError> m_told;
  mutable std::unordered_set<std::uint64_t> m_toldCrossing; // the profiles said to cross
  // The profiles swept as their curves run: those that neither cross nor overlap, and those
  // that cross too often to be sorted out.
  mutable std::unordered_set<std::uint64_t> m_sweptAsGiven;
  // The profiles whose curves cross or overlap, by the regions they bound an odd number of times.
  mutable std::unordered_map<std::uint64_t, std::vector<Region>> m_boundRegions;
  mutable std::unordered_set<std::uint64_t> m_unsorted; // those whose curves cross too often
  mutable std::vector<std::uint64_t> m_crossing;        // each read of one, in turn
  mutable std::vector<GeometryError> m_toldAsTheyRun;
  mutable std::unordered_set<std::uint64_t> m_saidAsTheyRun; // told, or to be told
};

} // namespace ifcimport
