#include "geometry/SolidTessellationCeiling.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>

namespace ifcimport {

namespace {

// Triangles per unit of a curved face's diagonal over the deviation, as measured on spheres
// and cones (a sphere of radius R takes about 10 R / deviation).
constexpr double kTrianglesPerSpan = 3.0;

double diagonalOf(const TopoDS_Face& face)
{
  Bnd_Box box;
  BRepBndLib::Add(face, box);
  if (box.IsVoid())
    return 0.0;
  return std::sqrt(box.SquareExtent());
}

// The triangles the deviation decides on one face. A plane's follow its outline, which the
// deviation changes only along curved edges; a face curved one way is cut across its curve
// only, the square root of its span; any other face in both directions.
double trianglesOf(const TopoDS_Face& face, double deviation)
{
  const double span = diagonalOf(face) / deviation;
  switch (BRepAdaptor_Surface(face, false).GetType()) {
  case GeomAbs_Plane: return 0.0;
  case GeomAbs_Cylinder:
  case GeomAbs_SurfaceOfExtrusion: return kTrianglesPerSpan * std::sqrt(span);
  default: return kTrianglesPerSpan * span;
  }
}

// Doublings of the deviation past which a shape counts as cut as coarsely as it can be.
constexpr int kMaxCoarsenings = 64;

} // namespace

double estimatedTriangles(const TopoDS_Shape& shape, double deviation)
{
  double triangles = 0.0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    triangles += trianglesOf(TopoDS::Face(faces.Current()), deviation);
  return triangles;
}

double deviationWithinCeiling(const TopoDS_Shape& shape, double deviation)
{
  const double triangles = estimatedTriangles(shape, deviation);
  if (!(triangles > double(kMaxSolidTriangles)))
    return deviation;
  // Doubly curved faces take triangles in proportion to 1 / deviation: scale by the excess,
  // and once more where the faces cut once along weigh in.
  double coarser = deviation * triangles / double(kMaxSolidTriangles);
  for (int i = 0; i < kMaxCoarsenings && estimatedTriangles(shape, coarser) > double(kMaxSolidTriangles); ++i)
    coarser *= 2.0;
  return coarser;
}

} // namespace ifcimport
