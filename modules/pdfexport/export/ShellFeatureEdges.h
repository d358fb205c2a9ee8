#pragma once

#include "ge/HxGePoint3d.h"

#include <utility>
#include <vector>

namespace SX_PDF_2D_EXPORT {

// The edges that draw a shell as lines: its outline (edges of one face only), the edges
// where two faces meet at more than the crease angle, and, where the faces agree on their
// winding, the silhouette edges between a face towards the viewer (+z) and one away from
// it. Edges inside a flat or gently curved surface (the diagonals of a triangulation) are
// left out. Vertices at the same place are one vertex, so faces that repeat their corners
// still share their edges. Faces are (count, indices...) entries; a negative count is a
// hole of the face before it.
std::vector<std::pair<HxGePoint3d, HxGePoint3d>> shellFeatureEdges(int numVertices, const HxGePoint3d* vertices,
                                                                   int faceListSize, const int* faceList,
                                                                   double creaseDegrees = 30.0);

} // namespace SX_PDF_2D_EXPORT
