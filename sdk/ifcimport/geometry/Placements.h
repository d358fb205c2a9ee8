#pragma once

#include "geometry/MeshTypes.h"
#include "io/IfcRecordTable.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace ifcimport {

// Points, directions, axis placements and transformation operators of a model.
class Placements
{
public:
  explicit Placements(const IfcRecordTable& table) : m_table(table) {}

  // Each of these reads null as unset (the origin, the fallback, the identity), and refuses a
  // record of another kind, or one that names a record the file does not hold, with a
  // GeometryError: read as unset, it would put the item elsewhere than the file says.
  Vec3 point(const IfcRecord* cartesianPoint) const;
  // The points of a cartesian point list (2D or 3D).
  Polyline3 pointList(const IfcRecord* list) const;
  Vec3 direction(const IfcRecord* direction, Vec3 fallback) const;
  // An axis placement (2D or 3D, or of one axis).
  Transform axisPlacement(const IfcRecord* placement) const;
  // An axis placement of one axis, as a point on the axis and its direction (the fallback
  // where it gives none).
  std::pair<Vec3, Vec3> axisOfRevolution(const IfcRecord& axis, Vec3 fallback) const;
  // A cartesian transformation operator (2D, 3D, uniform or not).
  Transform transformationOperator(const IfcRecord* op) const;

  // The same of the record an attribute of `owner` names, which the owner cannot be placed
  // without: unset where it names none, and one the file lacks or could not read refused as
  // the owner's, with a GeometryError.
  Vec3 point(const IfcRecord& owner, std::size_t index) const { return point(named(owner, index)); }
  Polyline3 pointList(const IfcRecord& owner, std::size_t index) const { return pointList(named(owner, index)); }
  Vec3 direction(const IfcRecord& owner, std::size_t index, Vec3 fallback) const
  {
    return direction(named(owner, index), fallback);
  }
  Transform axisPlacement(const IfcRecord& owner, std::size_t index) const
  {
    return axisPlacement(named(owner, index));
  }
  Transform transformationOperator(const IfcRecord& owner, std::size_t index) const
  {
    return transformationOperator(named(owner, index));
  }
  // The record an attribute of `owner` names, of whatever kind (the readers above refuse
  // another kind themselves); null where it names none. One the file lacks or could not read
  // is refused with a GeometryError on the owner.
  const IfcRecord* named(const IfcRecord& owner, std::size_t index) const;
  // The same of one reference of attribute `index` (an item of its list), as the list is walked.
  const IfcRecord* named(const IfcRecord& owner, std::size_t index, const IfcReference& reference) const;
  // The records a list attribute names (or a list nested in it), each refused as `named`
  // refuses it.
  std::vector<const IfcRecord*> namedList(const IfcRecord& owner, std::size_t index) const
  {
    return namedList(owner, index, owner.arg(index));
  }
  std::vector<const IfcRecord*> namedList(const IfcRecord& owner, std::size_t index, const IfcValue& list) const;
  // The world transform of a product's object placement (local or grid), cached.
  Transform objectPlacement(const IfcRecord* placement);

  // Refuses with a GeometryError a record whose attributes (and the items of its lists,
  // where asked) name a record the file does not hold: one it lacks, or one it could not
  // read, which would read as unset.
  void requireHeld(const IfcRecord& record, bool inLists = false) const;

  const IfcRecordTable& table() const { return m_table; }
  // The model's plane angle unit in radians, for placements along alignments.
  void setAngleUnit(double angleUnit) { m_angleUnit = angleUnit; }

private:
  Transform resolve(const IfcRecord* placement, int depth);
  Transform gridPlacement(const IfcRecord* placement, int depth);
  Transform linearPlacement(const IfcRecord& placement);
  Vec3 gridIntersection(const IfcRecord* intersection, const Transform& gridFrame);
  const IfcRecord* gridOf(const IfcRecord* axis);

  const IfcRecordTable& m_table;
  std::unordered_map<std::uint64_t, Transform> m_cache;
  std::unordered_map<std::uint64_t, const IfcRecord*> m_gridOfAxis;
  bool m_gridsIndexed = false;
  double m_angleUnit = 1.0;
};

} // namespace ifcimport
