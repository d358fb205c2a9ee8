#pragma once

#include "geometry/MeshTypes.h"

class TopoDS_Shape;

namespace ifcimport {

// The triangles of a shape whose faces are all planes bounded by straight edges, as prisms
// of polygon profiles and their cuts are: each face's loops are its vertices, so its
// triangles are the polygon's, made without the kernel's mesher, which takes far longer
// for the same triangles. False, with the mesh untouched, for any other shape.
bool tessellatePolygonalFaces(const TopoDS_Shape& shape, Mesh& out);

} // namespace ifcimport
