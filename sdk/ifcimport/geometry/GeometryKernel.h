#pragma once

#include "geometry/GeometryError.h"
#include "geometry/MeshTypes.h"
#include "io/IfcRecordTable.h"

#include <memory>

namespace ifcimport {

// A kernel's exact solid, opaque to all but that kernel.
struct SolidShape;

// The geometry of one representation item: surfaces as triangles (or a kernel's exact
// solid until it is tessellated), curves as polylines.
struct ItemGeometry
{
  std::uint64_t styleItem = 0; // the item whose style colours it
  std::uint64_t partOf = 0;    // the surface model it is a shell of, whose style it takes otherwise
  // The mapped items that placed it, the innermost first, whose styles it takes otherwise.
  std::vector<std::uint64_t> mappedBy;
  int faceColor = -1; // a face of the style item whose colour of a colour map it takes
  Mesh mesh;
  std::vector<Polyline3> lines;
  std::shared_ptr<SolidShape> solid;

  bool isEmpty() const { return mesh.isEmpty() && lines.empty() && !solid; }
};

// A modeler of the import: turns representation items into geometry in world coordinates,
// cuts openings, and leaves triangles at the end. One instance serves one thread.
class GeometryKernel
{
public:
  virtual ~GeometryKernel() = default;

  // Starts the geometry of another product (by its instance): what was kept for the last one
  // (shared items built once, the work done) is let go.
  virtual void beginProduct(std::uint64_t product) {}

  // The geometry of an item, mapped items opened into their own items. Throws GeometryError.
  virtual void addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out) = 0;
  // Cuts the openings' solids out of the host's. Throws GeometryError.
  virtual void subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings) = 0;
  // Leaves every item as triangles and polylines.
  virtual void finish(std::vector<ItemGeometry>& items) {}
  // The parts left out of the items added since last asked (a face of a B-rep that could
  // not be made), with their instance and reason; the rest of each item was added.
  virtual std::vector<GeometryError> takeLeftOut() { return {}; }
  // The kernel a product is made by again where this one fails on it in a way of its own (an
  // exception of its library, memory it ran out of); null where there is none.
  virtual GeometryKernel* fallback() { return nullptr; }
};

} // namespace ifcimport
