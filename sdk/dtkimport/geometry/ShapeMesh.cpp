#include "geometry/ShapeMesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <map>

namespace dtkimport {
namespace {

// Resolutions past the dialog's range would cut nothing or everything.
constexpr double kFinestResolution = 0.01;
constexpr double kCoarsestResolution = 10.0;

HxGePoint3d placed(const gp_Pnt& p, const gp_Trsf& placement)
{
  const gp_Pnt q = p.Transformed(placement);
  return HxGePoint3d(q.X(), q.Y(), q.Z());
}

// The colour the part's sub-shapes give the face; none: the part's own.
std::optional<MeshColor> faceColor(const TopoDS_Face& face, const SubShapeColors& colors)
{
  if (const MeshColor* own = colors.Seek(face))
    return *own;
  return std::nullopt;
}

void addFace(const TopoDS_Face& face, const gp_Trsf& placement, FaceGroup& group)
{
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  const gp_Trsf toWorld = placement * location.Transformation();
  const auto base = static_cast<std::int32_t>(group.points.size());
  for (int i = 1; i <= triangulation->NbNodes(); ++i)
    group.points.push_back(placed(triangulation->Node(i), toWorld));
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
    int a, b, c;
    triangulation->Triangle(i).Get(a, b, c);
    if (reversed)
      std::swap(b, c);
    group.faces.insert(group.faces.end(), {3, base + a - 1, base + b - 1, base + c - 1});
  }
}

std::vector<HxGePoint3d> curvePoints(const TopoDS_Edge& edge, const gp_Trsf& placement, const Tessellation& t)
{
  std::vector<HxGePoint3d> points;
  if (BRep_Tool::Degenerated(edge))
    return points;
  BRepAdaptor_Curve curve(edge);
  GCPnts_TangentialDeflection cut(curve, t.angularDeflection, std::max(t.linearDeflection, 1e-9));
  for (int i = 1; i <= cut.NbPoints(); ++i)
    points.push_back(placed(cut.Value(i), placement));
  return points;
}

} // namespace

std::size_t ShapeMesh::triangles() const
{
  std::size_t count = 0;
  for (const FaceGroup& g : groups)
    count += g.faces.size() / 4;
  return count;
}

Tessellation tessellationFor(const TopoDS_Shape& shape, double facetResolution)
{
  const double resolution =
      std::isfinite(facetResolution) ? std::clamp(facetResolution, kFinestResolution, kCoarsestResolution) : 1.0;
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  double diagonal = 1.0;
  if (!box.IsVoid() && !box.IsOpen())
    diagonal = std::sqrt(box.SquareExtent());
  Tessellation t;
  t.linearDeflection = std::max(diagonal, 1e-6) * 1e-3 * resolution;
  t.angularDeflection = std::min(0.5 * resolution, 1.0);
  return t;
}

void meshShape(const TopoDS_Shape& shape, const Tessellation& tessellation)
{
  BRepMesh_IncrementalMesh mesher(shape, tessellation.linearDeflection, false, tessellation.angularDeflection, true);
}

ShapeMesh collectMesh(const TopoDS_Shape& shape, const gp_Trsf& placement, const SubShapeColors& colors,
                      const Tessellation& tessellation)
{
  ShapeMesh mesh;
  std::map<std::pair<int, std::uint64_t>, std::size_t> groupOf; // (has colour, colour) -> group
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    ++mesh.faces;
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull() || triangulation->NbTriangles() == 0) {
      ++mesh.unmeshedFaces;
      continue;
    }
    const std::optional<MeshColor> color = faceColor(face, colors);
    const auto key = std::make_pair(
        color ? 1 : 0,
        color ? (std::uint64_t(color->packed) << 8 | std::uint64_t(std::lround(color->transparency * 255))) : 0);
    auto [slot, added] = groupOf.emplace(key, mesh.groups.size());
    if (added)
      mesh.groups.push_back(FaceGroup{color, {}, {}});
    addFace(face, placement, mesh.groups[slot->second]);
  }
  // Wires and edges that bound no face: the curves of wireframe parts.
  for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next()) {
    std::vector<HxGePoint3d> points = curvePoints(TopoDS::Edge(it.Current()), placement, tessellation);
    if (points.size() >= 2)
      mesh.curves.push_back(std::move(points));
  }
  return mesh;
}

} // namespace dtkimport
