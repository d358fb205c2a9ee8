#include "geometry/PolygonPrism.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>

namespace ifcimport {

namespace {

gp_Pnt pnt(Vec3 p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

// One loop's corners at the bottom and the top, and the edges between them: along the bottom
// and the top from corner i to i + 1, and up from each corner.
struct SweptLoop
{
  std::vector<Vec3> bottom, top;
  std::vector<TopoDS_Edge> low, high, up;
};

SweptLoop sweptLoop(const std::vector<Vec2>& loop, Vec3 sweep)
{
  BRep_Builder builder;
  SweptLoop out;
  std::vector<TopoDS_Vertex> low, high;
  for (const Vec2& p : loop) {
    out.bottom.push_back({p.x, p.y, 0});
    out.top.push_back(out.bottom.back() + sweep);
    low.emplace_back();
    high.emplace_back();
    builder.MakeVertex(low.back(), pnt(out.bottom.back()), Precision::Confusion());
    builder.MakeVertex(high.back(), pnt(out.top.back()), Precision::Confusion());
  }
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    out.low.push_back(BRepBuilderAPI_MakeEdge(low[i], low[(i + 1) % n]).Edge());
    out.high.push_back(BRepBuilderAPI_MakeEdge(high[i], high[(i + 1) % n]).Edge());
    out.up.push_back(BRepBuilderAPI_MakeEdge(low[i], high[i]).Edge());
  }
  return out;
}

TopoDS_Wire wireOf(const std::vector<TopoDS_Edge>& edges, bool reversed)
{
  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  for (const TopoDS_Edge& edge : edges)
    builder.Add(wire, edge);
  wire.Closed(true);
  return reversed ? TopoDS::Wire(wire.Reversed()) : wire;
}

// A face on the plane through the point with the normal, bounded by the wires, which turn
// about the normal (the outer one) or against it (holes).
TopoDS_Face planeFace(Vec3 at, Vec3 normal, const TopoDS_Wire& outer, const std::vector<TopoDS_Wire>& holes = {})
{
  BRepBuilderAPI_MakeFace face(gp_Pln(pnt(at), gp_Dir(normal.x, normal.y, normal.z)), outer, false);
  for (const TopoDS_Wire& hole : holes)
    face.Add(hole);
  return face.Face();
}

} // namespace

TopoDS_Shape polygonPrism(const Region& region, Vec3 sweep)
{
  // Loops turning counter-clockwise outside and clockwise inside, seen from +z.
  std::vector<std::vector<Vec2>> loops{region.outer};
  for (const auto& hole : region.holes)
    loops.push_back(hole);
  for (std::size_t k = 0; k < loops.size(); ++k) {
    if (loops[k].size() < 3)
      return {};
    if ((signedArea(loops[k]) > 0.0) != (k == 0))
      std::reverse(loops[k].begin(), loops[k].end());
  }
  if (sweep.z == 0.0)
    return {};
  const bool upwards = sweep.z > 0.0;
  const Vec3 up{0, 0, upwards ? 1.0 : -1.0};
  std::vector<SweptLoop> swept;
  for (const auto& loop : loops)
    swept.push_back(sweptLoop(loop, sweep));

  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  // Each side's corners turn about its outward normal when the sweep goes up from the plane.
  for (const SweptLoop& loop : swept)
    for (std::size_t i = 0, n = loop.bottom.size(); i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const Vec3 normal = normalized(cross(loop.bottom[j] - loop.bottom[i], sweep)) * (upwards ? 1.0 : -1.0);
      const TopoDS_Wire side =
          wireOf({loop.low[i], loop.up[j], TopoDS::Edge(loop.high[i].Reversed()), TopoDS::Edge(loop.up[i].Reversed())},
                 !upwards);
      builder.Add(shell, planeFace(loop.bottom[i], normal, side));
    }
  // The caps: the start's faces away from the sweep, the end's along it.
  std::vector<TopoDS_Wire> lowHoles, highHoles;
  for (std::size_t k = 1; k < swept.size(); ++k) {
    lowHoles.push_back(wireOf(swept[k].low, upwards));
    highHoles.push_back(wireOf(swept[k].high, !upwards));
  }
  builder.Add(shell, planeFace(swept[0].bottom[0], up * -1.0, wireOf(swept[0].low, upwards), lowHoles));
  builder.Add(shell, planeFace(swept[0].top[0], up, wireOf(swept[0].high, !upwards), highHoles));
  shell.Closed(true);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

} // namespace ifcimport
