#pragma once

#include "geometry/MeshTypes.h"

#include <vector>

namespace ifcimport {

// Drops the pieces a cut left of its host that lie wholly within `reach` (model units) of the
// cutters' surfaces: where a host's curved side and an opening's are drawn as two polygons of
// one curve (a wall's arch and the arch cut through it), the cut leaves the host's corners
// beyond the opening's chords as slivers a chord's depth thick, apart from the rest and out to
// the full height of the arch. The mesh's pieces are its sets of triangles joined by corners.
// Nothing is dropped unless another piece stays.
void dropCutSlivers(Mesh& cut, const std::vector<Mesh>& cutters, double reach);

} // namespace ifcimport
