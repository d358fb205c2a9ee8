#pragma once

#include "lumiste/detail/ViewScene.h"
#include "lumiste/store/SceneRecords.h"

#include "ge/HxGeMatrix3d.h"

#include <vector>

// Picking the geometry of a view on the processor: the geometry is taken to device pixels
// and tested against the pick rectangle.
namespace lumiste {

struct PickRect
{
  double xMin, yMin, xMax, yMax;
};

// The parts of a shell or mesh that a pick below the geometry gives.
enum class PickParts : std::uint8_t
{
  Faces,
  Edges,
  Vertices
};

// What one geometry gives against a pick rectangle. Faces are counted as the geometry
// numbers them: a shell's faces in order, a mesh's quads row by row, a polyline's segments.
// Edges are counted face by face, one per side (a mesh quad's sides run from its first
// corner along its row, down its far column, back along the next row and up); vertices as
// the geometry lists them.
struct GeometryPick
{
  bool crosses = false;         // some part lies in the rectangle
  bool inside = false;          // every point lies in the rectangle
  double nearestDepth = -1e300; // eye Z of the nearest part in the rectangle (larger is nearer)
  std::int32_t nearestFace = -1;
  // What the indexes below count: faces (a polyline's segments), edges, or points (always
  // for a point cloud).
  PickParts parts = PickParts::Faces;
  std::vector<std::int32_t> crossingFaces;
  std::vector<std::int32_t> insideFaces;
};

// Tests one geometry; toEye takes world to eye coordinates and eyeToDevice eye coordinates to
// device pixels. The depth is measured at the rectangle's centre where a face covers it.
// A cut, when given, takes away the points below the view's cutting planes: a part whose
// points are all cut away is not hit (a part cut through still is). Shells and meshes give
// the parts asked for; of edges and vertices the one nearest the rectangle's centre on the
// device is the nearest part, the nearer to the eye between equals.
GeometryPick pickGeometry(const GeometryRecord& geometry, const HxGeMatrix3d& toEye, const HxGeMatrix3d& eyeToDevice,
                          const PickRect& rect, const CutTest* cut = nullptr, PickParts parts = PickParts::Faces);

} // namespace lumiste
