#pragma once

#include "geometry/Profiles.h"

#include <functional>

namespace ifcimport {

// The geometry of one representation item: surfaces as triangles, curves as polylines.
struct ItemGeometry
{
  std::uint64_t styleItem = 0; // the item whose style colours it
  std::uint64_t mappedBy = 0;  // the mapped item that placed it, whose style it takes otherwise
  Mesh mesh;
  std::vector<Polyline3> lines;
};

// The mesh kernel: representation items to triangles and polylines, in the coordinates of
// their representation. Booleans, clipping and openings are done on meshes.
class MeshKernel
{
public:
  MeshKernel(Placements& placements, const Tessellation& tessellation, double angleUnit)
    : m_placements(placements), m_table(placements.table()), m_curves(placements, tessellation, angleUnit),
      m_profiles(m_curves, placements)
  {
  }

  // The geometry of an item, mapped items opened into their own items. Throws GeometryError.
  void addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out);
  // The closed solid of an item, for booleans and openings; GeometryError otherwise.
  Mesh solid(const IfcRecord& item);
  // Cuts the opening out of the host's meshes.
  static void subtract(std::vector<ItemGeometry>& host, const Mesh& opening);

  const Curves& curves() const { return m_curves; }

private:
  Mesh extrusion(const IfcRecord& item);
  Mesh revolution(const IfcRecord& item);
  Mesh sweptDisk(const IfcRecord& item);
  Mesh sectionedSolid(const IfcRecord& item);
  Mesh triangulatedFaceSet(const IfcRecord& item);
  Mesh polygonalFaceSet(const IfcRecord& item);
  Mesh faceSet(const std::vector<const IfcRecord*>& faces);
  Mesh boolean(const IfcRecord& item);
  Mesh halfSpace(const IfcRecord& item, const Box3& around);
  Mesh primitive(const IfcRecord& item);
  Polyline3 loopPoints(const IfcRecord& loop);

  Placements& m_placements;
  const IfcRecordTable& m_table;
  Curves m_curves;
  Profiles m_profiles;
};

// Meshes of the kernel's shapes, in their own coordinates.
Mesh extrudeRegion(const Region& region, Vec3 direction, double depth);
Mesh boxMesh(Vec3 min, Vec3 max);

} // namespace ifcimport
