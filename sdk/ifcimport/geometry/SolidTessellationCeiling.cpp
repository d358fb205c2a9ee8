#include "geometry/SolidTessellationCeiling.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>

namespace ifcimport {

namespace {

constexpr double kPiRadians = 3.14159265358979323846;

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
// A plane's box is not asked for: most faces are planes, and the box of a face not meshed yet
// reads its curves.
double trianglesOf(const TopoDS_Face& face, double deviation)
{
  const GeomAbs_SurfaceType type = BRepAdaptor_Surface(face, false).GetType();
  if (type == GeomAbs_Plane)
    return 0.0;
  const double span = diagonalOf(face) / deviation;
  switch (type) {
  case GeomAbs_Cylinder:
  case GeomAbs_SurfaceOfExtrusion: return kTrianglesPerSpan * std::sqrt(span);
  default: return kTrianglesPerSpan * span;
  }
}

// The finest deviation that cuts no arc of a circle or ellipse of the shape in more than
// kMaxSegmentsPerCircle segments per turn: a sliver of a large circle costs only its share.
double circleDeviationFloor(const TopoDS_Shape& shape)
{
  double floor = 0.0;
  for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    if (BRep_Tool::Degenerated(edge))
      continue;
    const BRepAdaptor_Curve curve(edge);
    double radius = 0.0;
    if (curve.GetType() == GeomAbs_Circle)
      radius = curve.Circle().Radius();
    else if (curve.GetType() == GeomAbs_Ellipse)
      radius = curve.Ellipse().MajorRadius();
    else
      continue;
    // An arc of the span cut in n segments deviates by r (1 - cos(span / 2n)).
    const double span = std::min(std::fabs(curve.LastParameter() - curve.FirstParameter()), 2 * kPiRadians);
    floor = std::max(floor, radius * (1.0 - std::cos(span / (2 * kMaxSegmentsPerCircle))));
  }
  return floor;
}

// Doublings of the deviation past which a shape counts as cut as coarsely as it can be.
constexpr int kMaxCoarsenings = 64;

} // namespace

double segmentsPerCircle(double radius, double deviation)
{
  if (!(radius > deviation))
    return 2.0;
  return kPiRadians / std::acos(1.0 - deviation / radius);
}

double estimatedTriangles(const TopoDS_Shape& shape, double deviation)
{
  double triangles = 0.0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    triangles += trianglesOf(TopoDS::Face(faces.Current()), deviation);
  return triangles;
}

double deviationWithinCeiling(const TopoDS_Shape& shape, double deviation)
{
  deviation = std::max(deviation, circleDeviationFloor(shape));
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
