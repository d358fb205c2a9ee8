#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// Triangulates each flat face of a closed mesh once from its outline. The mesh kernel's
// booleans leave a face in the convex pieces its splitting planes cut it into, with corners
// along its straight edges where those planes crossed them; the exact kernel meshes the same
// face from its outer loop and holes alone. Triangles joined along edges in one plane (within
// the tolerance, in model units) make a face; a corner that two faces alone share, on a
// straight line in both, is left out of both. A face whose outline does not triangulate to its
// own area keeps its triangles, and so do the corners it shares, so the surface (its volume
// and box) stays the same and the mesh stays closed where it was.
void mergeFlatFaces(Mesh& mesh, double tolerance);

} // namespace ifcimport
