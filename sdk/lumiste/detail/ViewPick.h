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

// What one geometry gives against a pick rectangle. Faces are counted as the geometry
// numbers them: a shell's faces in order, a mesh's quads row by row, a polyline's segments.
struct GeometryPick
{
  bool crosses = false;         // some part lies in the rectangle
  bool inside = false;          // every point lies in the rectangle
  double nearestDepth = -1e300; // eye Z of the nearest part in the rectangle (larger is nearer)
  std::int32_t nearestFace = -1;
  // The parts below are the geometry's points, not its faces (a point cloud's).
  bool byVertices = false;
  std::vector<std::int32_t> crossingFaces;
  std::vector<std::int32_t> insideFaces;
};

// Tests one geometry; toEye takes world to eye coordinates and eyeToDevice eye coordinates to
// device pixels. The depth is measured at the rectangle's centre where a face covers it.
// A cut, when given, takes away the points below the view's cutting planes: a part whose
// points are all cut away is not hit (a part cut through still is).
GeometryPick pickGeometry(const GeometryRecord& geometry, const HxGeMatrix3d& toEye, const HxGeMatrix3d& eyeToDevice,
                          const PickRect& rect, const CutTest* cut = nullptr);

} // namespace lumiste
