#pragma once

#include "geometry/ShapeMesh.h"

#include <TopoDS_Face.hxx>

namespace dtkimport {

// Open CASCADE triangulates a face's nodes in one step that nothing can interrupt, and on long
// thin faces (a coil's tube, a spring's wire) that step grows much faster than the nodes:
// a coil face of some 13,000 triangles takes a second, one of 300,000 a minute. A face is
// therefore never cut finer than about this many triangles, by the estimate below.
constexpr double kFaceTriangleBudget = 3000.0;

// About how many triangles a cut of the face at the tessellation makes, from its size and
// curvature along each of its directions (the chord height and the angle between facets each
// bound a facet's length; a flat direction needs none). Within a few times the real count,
// usually under it; 0 when the face has no bounds to measure.
double estimatedTriangles(const TopoDS_Face& face, const Tessellation& tessellation);

// The tessellation itself when the face's estimate keeps within the budget, else one coarse
// enough that it does.
Tessellation withinFaceBudget(const TopoDS_Face& face, const Tessellation& tessellation);

} // namespace dtkimport
