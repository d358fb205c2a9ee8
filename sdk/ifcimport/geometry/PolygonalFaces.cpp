#include "geometry/PolygonalFaces.h"

#include "geometry/NewellNormal.h"
#include "geometry/Triangulator.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>

namespace ifcimport {

namespace {

Vec3 vec(const gp_Pnt& p)
{
  return {p.X(), p.Y(), p.Z()};
}

bool isStraight(const TopoDS_Edge& edge)
{
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull())
    return false;
  if (curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
    curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
  return curve->IsKind(STANDARD_TYPE(Geom_Line));
}

// The wire's corners in its order, or false where an edge is not straight or the edges do
// not make one loop that passes each corner once. The order comes from the edges' vertices
// alone: straight edges need none of the face's parameters, which cost far more to find.
bool loopOf(const TopoDS_Wire& wire, Polyline3& loop)
{
  struct Side
  {
    TopoDS_Vertex from, to;
  };
  std::vector<Side> sides;
  // By the corner itself: a prism's top shares its bottom's corners, moved.
  TopTools_DataMapOfShapeInteger startingAt;
  for (TopoDS_Iterator edges(wire); edges.More(); edges.Next()) {
    if (edges.Value().ShapeType() != TopAbs_EDGE)
      return false;
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Value());
    if (BRep_Tool::Degenerated(edge) || !isStraight(edge))
      return false;
    Side side{TopExp::FirstVertex(edge, true), TopExp::LastVertex(edge, true)};
    if (side.from.IsNull() || side.to.IsNull() || !startingAt.Bind(side.from, static_cast<int>(sides.size())))
      return false;
    sides.push_back(std::move(side));
  }
  std::size_t at = 0;
  for (std::size_t walked = 0; walked < sides.size(); ++walked) {
    if (walked > 0 && at == 0)
      return false; // closed before passing every side
    loop.push_back(vec(BRep_Tool::Pnt(sides[at].from)));
    const int* next = startingAt.Seek(sides[at].to);
    if (!next)
      return false;
    at = static_cast<std::size_t>(*next);
  }
  return at == 0;
}

// A plane face's triangles with their normal out of the solid, or false for another face.
bool addPolygonalFace(const TopoDS_Face& face, Mesh& out)
{
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  if (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
  const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
  if (plane.IsNull())
    return false;
  const TopoDS_Wire outerWire = BRepTools::OuterWire(face);
  if (outerWire.IsNull())
    return false;
  Polyline3 outer;
  std::vector<Polyline3> holes;
  for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE)
      return false;
    const TopoDS_Wire& wire = TopoDS::Wire(wires.Value());
    if (wire.Orientation() == TopAbs_INTERNAL || wire.Orientation() == TopAbs_EXTERNAL)
      return false;
    Polyline3 loop;
    if (!loopOf(wire, loop) || loop.size() < 3)
      return false;
    if (wire.IsSame(outerWire) && outer.empty())
      outer = std::move(loop);
    else
      holes.push_back(std::move(loop));
  }
  if (outer.empty())
    return false;
  // The triangles turn as the outer loop does: it is made to turn about the outward normal.
  gp_Dir axis = plane->Axis().Direction().Transformed(location.Transformation());
  if (face.Orientation() == TopAbs_REVERSED)
    axis.Reverse();
  if (dot(newellNormal(outer), Vec3{axis.X(), axis.Y(), axis.Z()}) < 0.0)
    std::reverse(outer.begin(), outer.end());
  // Ear clipping of a loop that touches itself or a hole may overlap or leave gaps: the
  // triangles must cover the polygon's area exactly, or the kernel's mesher makes the face.
  double area = length(newellNormal(outer)) / 2;
  for (const Polyline3& hole : holes)
    area -= length(newellNormal(hole)) / 2;
  const std::size_t first = out.triangles.size();
  addPlanarFace(out, outer, holes);
  double covered = 0.0;
  for (std::size_t i = first; i < out.triangles.size(); ++i) {
    const auto& t = out.triangles[i];
    covered += length(cross(out.points[t[1]] - out.points[t[0]], out.points[t[2]] - out.points[t[0]])) / 2;
  }
  return std::fabs(covered - area) <= 1e-9 * std::max(area, covered);
}

// A triangle far thinner than long, or flat, as ear clipping leaves by a corner that lies on
// or almost on a side: that corner would be left out of the face's triangles where its
// neighbour's meet it. The kernel's mesher makes none of them.
bool hasSliver(const Mesh& mesh)
{
  for (const auto& t : mesh.triangles) {
    const Vec3 a = mesh.points[t[0]], b = mesh.points[t[1]], c = mesh.points[t[2]];
    const double longest = std::max({length(b - a), length(c - b), length(a - c)});
    if (!(length(cross(b - a, c - a)) >= 1e-6 * longest * longest))
      return true;
  }
  return false;
}

} // namespace

bool tessellatePolygonalFaces(const TopoDS_Shape& shape, Mesh& out)
{
  Mesh mesh;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    if (!addPolygonalFace(TopoDS::Face(faces.Current()), mesh))
      return false;
  if (mesh.triangles.empty() || hasSliver(mesh))
    return false;
  out = std::move(mesh);
  return true;
}

} // namespace ifcimport
