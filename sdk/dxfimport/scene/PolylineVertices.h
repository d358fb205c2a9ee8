#pragma once

#include "document/DxfRecord.h"

#include <optional>
#include <vector>

// Which of a POLYLINE's VERTEX records draw it. A polyline a program has fitted keeps the
// frame it was fitted to beside the fitted vertices, each kind marked in its vertex flags:
// what is drawn is the fitted curve or surface where the file holds it, else the frame.
namespace dxfimport {

// The vertices of a 2D or 3D polyline, in file order: of a spline-fitted one the vertices
// that are not frame control points, or the frame alone where the file holds no others.
std::vector<const DxfRecord*> polylineVertices(const DxfRecord& polyline);

// A polygon mesh's grid of vertices: rows of `columns` vertices each, row after row, the first
// row or column repeated after the last where the mesh is closed that way.
struct MeshGrid
{
  unsigned rows = 0;
  unsigned columns = 0;
  std::vector<const DxfRecord*> vertices;
};

// The grid a polygon mesh draws: its fitted surface (smooth densities 73 by 74) where the
// file holds that many fitted vertices, else its control frame (counts 71 by 72); none where
// the vertices of either kind do not fill their counts.
std::optional<MeshGrid> polygonMeshGrid(const DxfRecord& polyline);

} // namespace dxfimport
