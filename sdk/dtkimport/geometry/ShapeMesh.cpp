#include "geometry/ShapeMesh.h"

#include "geometry/FaceBudget.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Precision.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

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
  if (const MeshColor* own = colors.faces.Seek(face))
    return *own;
  return std::nullopt;
}

// The pairs of the face's nodes (1-based, the smaller first) that follow each other along an
// edge of the face; empty for a face whose edges the mesher left no polygon on. Edges drawn
// over the face as curves of their own (`drawnApart`) are left to those.
std::set<std::pair<int, int>> edgeSides(const TopoDS_Face& face, const Handle(Poly_Triangulation) & triangulation,
                                        const TopLoc_Location& location, const TopTools_MapOfShape& drawnApart)
{
  std::set<std::pair<int, int>> sides;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    if (drawnApart.Contains(it.Current()))
      continue;
    const Handle(Poly_PolygonOnTriangulation) polygon =
        BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(it.Current()), triangulation, location);
    if (polygon.IsNull())
      continue;
    for (int i = 1; i < polygon->NbNodes(); ++i) {
      const int a = polygon->Node(i), b = polygon->Node(i + 1);
      sides.emplace(std::min(a, b), std::max(a, b));
    }
  }
  return sides;
}

void addFace(const TopoDS_Face& face, const gp_Trsf& placement, const TopTools_MapOfShape& drawnApart, FaceGroup& group)
{
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  const gp_Trsf toWorld = placement * location.Transformation();
  const auto base = static_cast<std::int32_t>(group.points.size());
  for (int i = 1; i <= triangulation->NbNodes(); ++i)
    group.points.push_back(placed(triangulation->Node(i), toWorld));
  const std::set<std::pair<int, int>> sides = edgeSides(face, triangulation, location, drawnApart);
  // A face without edges leaves the whole group's sides to the shell's own outline.
  const bool edged = !sides.empty() && (group.faces.empty() || !group.edgeVisibilities.empty());
  if (!edged)
    group.edgeVisibilities.clear();
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
    int corners[3];
    triangulation->Triangle(i).Get(corners[0], corners[1], corners[2]);
    if (reversed)
      std::swap(corners[1], corners[2]);
    group.faces.insert(group.faces.end(), {3, base + corners[0] - 1, base + corners[1] - 1, base + corners[2] - 1});
    for (int k = 0; edged && k < 3; ++k) {
      const int a = corners[k], b = corners[(k + 1) % 3];
      group.edgeVisibilities.push_back(sides.count({std::min(a, b), std::max(a, b)}) ? 1 : 2);
    }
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

// Stops the mesher once its time has run out or the import is cancelled; asked from the
// mesher's threads.
class Deadline : public Message_ProgressIndicator
{
public:
  Deadline(double seconds, const MeshCancel& cancelled)
      : m_end(std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds))),
        m_cancelled(cancelled)
  {}

  Standard_Boolean UserBreak() override
  {
    // Nothing may be thrown here: the mesher's own threads ask.
    if (std::chrono::steady_clock::now() >= m_end || (m_cancelled && m_cancelled()))
      m_passed = true;
    return m_passed;
  }
  bool passed() const { return m_passed; }

protected:
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
  std::chrono::steady_clock::time_point m_end;
  const MeshCancel& m_cancelled;
  std::atomic<bool> m_passed{false};
};

bool isMeshed(const TopoDS_Face& face)
{
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  return !triangulation.IsNull() && triangulation->NbTriangles() > 0;
}

// Meshes the shape until the deadline stops it; false when it did.
bool mesh(const TopoDS_Shape& shape, const Tessellation& tessellation, bool inParallel,
          const Handle(Deadline) & deadline)
{
  IMeshTools_Parameters parameters;
  parameters.Deflection = tessellation.linearDeflection;
  parameters.Angle = tessellation.angularDeflection;
  parameters.InParallel = inParallel;
  if (tessellation.shortestFacet > 0.0)
    parameters.MinSize = tessellation.shortestFacet;
  BRepMesh_IncrementalMesh mesher(shape, parameters, deadline->Start());
  return !deadline->passed();
}

void throwIfCancelled(const MeshCancel& cancelled)
{
  if (cancelled && cancelled())
    throw MeshCancelled();
}

// Cuts alone the faces whose cut as asked would pass the face budget (coarser) and the long
// thin ones (with facets no shorter than the chord height), and gathers the others; answers
// whether the deadline let all of those be cut.
bool meshBoundedFaces(const TopoDS_Shape& shape, const Tessellation& tessellation, const Handle(Deadline) & deadline,
                      const MeshCancel& cancelled, MeshOutcome& outcome, TopoDS_Compound& others)
{
  BRep_Builder builder;
  builder.MakeCompound(others);
  int index = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    ++index;
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    Tessellation bounded = withinFaceBudget(face, tessellation);
    const bool coarser = bounded.linearDeflection != tessellation.linearDeflection;
    const bool thin = estimatedFacets(face, tessellation).isLongAndThin();
    if (!coarser && !thin) {
      builder.Add(others, face);
      continue;
    }
    if (coarser)
      outcome.bounded.push_back(index);
    if (thin)
      bounded.shortestFacet = bounded.linearDeflection;
    if (!mesh(face, bounded, false, deadline)) {
      throwIfCancelled(cancelled);
      return false;
    }
  }
  return true;
}

// Whether the shape's own geometry, without the tolerances around its faces and edges, lies
// within a point. Its box widened by them is looked at first: the box of the geometry alone
// takes time on large curved parts, and only a shape no larger than its tolerances can have
// none. Past a thousandth of a millimetre the mesher is given a chord height it takes.
bool liesWithinAPoint(const TopoDS_Shape& shape)
{
  Bnd_Box widened;
  BRepBndLib::Add(shape, widened, false);
  if (widened.IsVoid() || widened.IsOpen())
    return false;
  const double size = std::sqrt(widened.SquareExtent());
  if (size > 1e-3)
    return false;
  double tolerance = 0.0;
  for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
  for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(it.Current())));
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Face(it.Current())));
  if (size > 2.0 * std::sqrt(3.0) * tolerance + Precision::Confusion())
    return false;
  Bnd_Box own;
  BRepBndLib::AddOptimal(shape, own, false, false);
  return !own.IsVoid() && !own.IsOpen() && std::sqrt(own.SquareExtent()) <= Precision::Confusion();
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
  t.linearDeflection = std::max(diagonal * 1e-3 * resolution, Precision::Confusion());
  t.angularDeflection = std::min(0.5 * resolution, 1.0);
  return t;
}

std::string nothingToDraw(const TopoDS_Shape& shape)
{
  const bool faces = TopExp_Explorer(shape, TopAbs_FACE).More();
  bool curves = false;
  for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More() && !faces && !curves; it.Next())
    curves = !BRep_Tool::Degenerated(TopoDS::Edge(it.Current()));
  const std::string none = "it holds no surface to draw";
  if (faces || curves)
    return liesWithinAPoint(shape) ? none + ": its " + (faces ? "faces" : "curves") + " all lie within one point"
                                   : std::string();
  std::size_t points = 0;
  for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
    ++points;
  if (points == 0)
    return "it draws nothing: Open CASCADE made no face, curve or point of it (its geometry may lie past any "
           "drawing)";
  return none + ", only " + std::to_string(points) + (points == 1 ? " point" : " points");
}

MeshOutcome meshShape(const TopoDS_Shape& shape, const Tessellation& tessellation, double seconds,
                      const MeshCancel& cancelled)
{
  MeshOutcome outcome;
  const Handle(Deadline) deadline = new Deadline(seconds, cancelled);
  TopoDS_Compound others;
  const bool inTime = meshBoundedFaces(shape, tessellation, deadline, cancelled, outcome, others);
  if (inTime && mesh(outcome.bounded.empty() ? shape : others, tessellation, true, deadline))
    return outcome;
  throwIfCancelled(cancelled);
  // Faces the mesher reached before its time ran out keep their triangles.
  Tessellation coarse = tessellation;
  coarse.linearDeflection *= 10.0;
  coarse.angularDeflection = std::max(tessellation.angularDeflection, 1.0);
  int index = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    ++index;
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    if (isMeshed(face))
      continue;
    BRepTools::Clean(face);
    // The time can run out after the face's triangles were stored: the face then has them.
    Tessellation again = withinFaceBudget(face, coarse);
    if (estimatedFacets(face, coarse).isLongAndThin())
      again.shortestFacet = again.linearDeflection;
    mesh(face, again, false, new Deadline(seconds / 10.0, cancelled));
    throwIfCancelled(cancelled);
    if (isMeshed(face))
      outcome.coarsened.push_back(index);
    else
      outcome.leftOut.push_back(index);
  }
  // A face cut coarser for its size and then again for the time is named once, for the time.
  for (const std::vector<int>* again : {&outcome.coarsened, &outcome.leftOut})
    outcome.bounded.erase(
        std::remove_if(outcome.bounded.begin(), outcome.bounded.end(),
                       [again](int face) { return std::find(again->begin(), again->end(), face) != again->end(); }),
        outcome.bounded.end());
  return outcome;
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
      mesh.groups.push_back(FaceGroup{color, {}, {}, {}});
    addFace(face, placement, colors.markedEdges, mesh.groups[slot->second]);
  }
  const auto addCurve = [&](const TopoDS_Edge& edge) {
    MeshCurve curve{curvePoints(edge, placement, tessellation), std::nullopt};
    if (const MeshColor* own = colors.edges.Seek(edge))
      curve.color = *own;
    if (curve.points.size() >= 2)
      mesh.curves.push_back(std::move(curve));
  };
  // Wires and edges that bound no face: the curves of wireframe parts.
  for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next())
    addCurve(TopoDS::Edge(it.Current()));
  // Edges of faces marked out by a colour of their own, each once.
  if (!colors.markedEdges.IsEmpty()) {
    TopTools_MapOfShape drawn;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
      for (TopExp_Explorer it(face.Current(), TopAbs_EDGE); it.More(); it.Next())
        if (colors.markedEdges.Contains(it.Current()) && drawn.Add(it.Current()))
          addCurve(TopoDS::Edge(it.Current()));
  }
  return mesh;
}

} // namespace dtkimport
