#pragma once

#include "geometry/Curves.h"
#include "geometry/Surfaces.h"

#include <memory>
#include <unordered_map>

namespace ifcimport {

// Faces bounded by edge curves on planes, elementary surfaces and B-spline surfaces: the
// bounds are sampled along their curves, laid out in the surface's parameters, triangulated
// there and cut finer until the triangles keep within the deviation of the surface.
class AdvancedFaces
{
public:
  AdvancedFaces(Placements& placements, const Curves& curves)
      : m_placements(placements), m_table(placements.table()), m_curves(curves)
  {}

  // The triangles of a face with a surface (IfcAdvancedFace, IfcFaceSurface), facing the
  // side its sense gives; GeometryError when it cannot be made.
  Mesh face(const IfcRecord& face) const;
  // Lets go of the surfaces kept for the faces made so far.
  void forgetSurfaces() { m_surfaces.clear(); }
  // How often a surface was looked for: what the product made before may answer it.
  std::size_t surfacesLooked() const { return m_surfacesLooked; }
  // The points of a loop: a poly loop, or an edge loop with each edge along its curve.
  Polyline3 loop(const IfcRecord& loop) const;
  // The points of an edge along its curve, from its start vertex to its end vertex.
  Polyline3 edge(const IfcRecord& edge) const;

private:
  const Surface* surfaceOf(const IfcRecord& surface) const;
  Polyline3 alongCurve(const IfcRecord& curve, Vec3 from, Vec3 to, bool sense) const;
  Vec3 vertex(const IfcRecord* vertex, std::uint64_t edgeLabel) const;

  Placements& m_placements;
  const IfcRecordTable& m_table;
  const Curves& m_curves;
  mutable int m_nesting = 0;                                                      // of edges within oriented edges
  mutable std::unordered_map<std::uint64_t, std::unique_ptr<Surface>> m_surfaces; // by their records
  mutable std::size_t m_surfacesLooked = 0;
};

} // namespace ifcimport
