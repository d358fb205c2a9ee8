#pragma once

#include "ge/HxGePoint3d.h"

#include <TopoDS_Shape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <NCollection_DataMap.hxx>
#include <gp_Trsf.hxx>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dtkimport {

// A colour as the scene keeps it: packed 0x00BBGGRR, and how clear it is (0 opaque).
struct MeshColor
{
  std::uint32_t packed = 0;
  double transparency = 0.0;

  bool operator==(const MeshColor& o) const { return packed == o.packed && transparency == o.transparency; }
  bool operator!=(const MeshColor& o) const { return !(*this == o); }
};

// The colours that sub-shapes of a part carry themselves, by sub-shape as it is placed inside
// the part: its faces' (from their own, their shells' or their solids') and its edges' (from
// their own or what holds them), and the edges of faces that a colour of their own marks out,
// which are drawn over the faces as curves of that colour.
struct SubShapeColors
{
  using ByShape = NCollection_DataMap<TopoDS_Shape, MeshColor, TopTools_ShapeMapHasher>;
  ByShape faces;
  ByShape edges;
  TopTools_MapOfShape markedEdges;
};

// How finely faces are cut: the chord height and the angle between facets.
struct Tessellation
{
  double linearDeflection = 0.0;
  double angularDeflection = 0.5; // radians
  double shortestFacet = 0.0;     // no facet edge shorter; 0: the mesher's own, a tenth of the chord height
};

// The tessellation at a facet resolution for a shape: the resolution (0.01 fine to 10 coarse,
// 1 by default) scales a chord height of a thousandth of the shape's diagonal and an angle of
// half a radian. The chord height is never below the mesher's least (a ten-millionth of a
// millimetre), which it refuses to cut at.
Tessellation tessellationFor(const TopoDS_Shape& shape, double facetResolution);

// Why a shape holds nothing to draw, in words ("it holds no surface to draw, only 3 points");
// empty when it holds a face or a curve of some size. Points alone, a shape with nothing in it
// (Open CASCADE made nothing of its records) and faces and curves that all lie within one
// point give the mesher nothing to cut.
std::string nothingToDraw(const TopoDS_Shape& shape);

// Triangles of the faces that share one colour; no colour: the part's own.
struct FaceGroup
{
  std::optional<MeshColor> color;
  std::vector<HxGePoint3d> points;
  std::vector<std::int32_t> faces; // 3, a, b, c per triangle
  // Per side of each triangle (a-b, b-c, c-a), whether it lies on an edge of the shape's faces
  // (1) or inside a face (2), so that the wireframe draws the shape's edges, each whole, and not
  // the creases a coarse cut of a curved face makes; empty where a face carries no edges
  // (tessellated geometry), whose sides are then drawn as any shell's.
  std::vector<int> edgeVisibilities;
};

// A curve of a part, in its own colour; none: the part's.
struct MeshCurve
{
  std::vector<HxGePoint3d> points;
  std::optional<MeshColor> color;
};

// A part's drawing: its triangles grouped by colour, the curves that bound no face, and the
// edges of faces a colour of their own marks out.
struct ShapeMesh
{
  std::vector<FaceGroup> groups;
  std::vector<MeshCurve> curves;
  std::size_t faces = 0;         // faces met
  std::size_t unmeshedFaces = 0; // of those, faces the mesher could not cut

  bool isEmpty() const { return groups.empty() && curves.empty(); }
  std::size_t triangles() const;
};

// How a shape's faces were cut within the time a part may take.
struct MeshOutcome
{
  std::vector<int> bounded;   // faces (1-based) cut coarser than asked: one cut as fine would not end in time
  std::vector<int> coarsened; // faces (1-based, in the shape's order) cut coarsely to keep within it
  std::vector<int> leftOut;   // faces that even a coarse cut could not finish within it
};

// A part's faces are cut within this many seconds; faces left uncut are cut again coarsely
// within a share of it each, and left out past that.
constexpr double kMeshSecondsPerPart = 10.0;

// Answers true once the import is cancelled; asked from the mesher's threads.
using MeshCancel = std::function<bool()>;

// Thrown by meshShape when the import was cancelled while it cut.
struct MeshCancelled
{};

// Cuts the shape's faces (once: the triangles stay with the shape's faces, which every
// placement of the part shares). Meshing a long coil or a spring as finely as its curvature
// asks can take Open CASCADE minutes, and most of it in one face: a face whose cut would pass
// the face budget is cut alone and coarser first. Past the time given, what is not cut yet is
// cut ten times coarser, face by face, each within a tenth of it, and a face that still does
// not finish is left out. A cancel stops the mesher within one face's cut.
MeshOutcome meshShape(const TopoDS_Shape& shape, const Tessellation& tessellation, double seconds = kMeshSecondsPerPart,
                      const MeshCancel& cancelled = nullptr);

// The triangles and curves of a meshed shape, placed by the transformation.
ShapeMesh collectMesh(const TopoDS_Shape& shape, const gp_Trsf& placement, const SubShapeColors& colors,
                      const Tessellation& tessellation);

} // namespace dtkimport
