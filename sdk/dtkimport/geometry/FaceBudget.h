#pragma once

#include "geometry/ShapeMesh.h"

#include <TopoDS_Face.hxx>

namespace dtkimport {

// Open CASCADE triangulates a face's nodes in one step that nothing can interrupt, and on long
// thin faces (a coil's tube, a spring's wire) that step grows much faster than the nodes:
// a coil face of some 13,000 triangles takes a second, one of 300,000 a minute. A face is
// therefore never cut finer than about this many triangles, by the estimate below.
constexpr double kFaceTriangleBudget = 3000.0;

// A face whose cut lays this many times more facets along one direction than across it (a
// spring's or a coil's tube, a long fillet) is cut alone, with no facet edge shorter than the
// chord height: cut with the faces beside it, the tiny steps its boundary takes near a seam
// keep the mesher's repair of that boundary going for ever (a 212 KB IGES spring never ended).
constexpr double kThinFaceAspect = 20.0;

// About how many facets a cut of the face at the tessellation lays along each of its
// parameter directions, from its size and curvature there (the chord height and the angle
// between facets each bound a facet's length; a flat direction needs one).
struct FacetEstimate
{
  double alongU = 0.0;
  double alongV = 0.0;

  // Within a few times the real count, usually under it; 0 when the face had no bounds to measure.
  double triangles() const { return 2.0 * alongU * alongV; }
  bool isLongAndThin() const;
};

FacetEstimate estimatedFacets(const TopoDS_Face& face, const Tessellation& tessellation);
double estimatedTriangles(const TopoDS_Face& face, const Tessellation& tessellation);

// The tessellation itself when the face's estimate keeps within the budget, else one coarse
// enough that it does.
Tessellation withinFaceBudget(const TopoDS_Face& face, const Tessellation& tessellation);

} // namespace dtkimport
