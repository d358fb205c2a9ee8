#include "geometry/SolidKernel.h"

#include "geometry/BooleanTree.h"
#include "geometry/FlatFaces.h"
#include "geometry/GeometryError.h"
#include "geometry/MeshSeams.h"
#include "geometry/NestingGuard.h"
#include "geometry/PolygonPrism.h"
#include "geometry/PolygonalFaces.h"
#include "geometry/RecordContent.h"
#include "geometry/SolidCutters.h"
#include "geometry/SolidTessellationCeiling.h"
#include "geometry/WorkBudget.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>
#include <gp_Ax2.hxx>
#include <gp.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

namespace ifcimport {

// The exact solid an item keeps until the end.
struct SolidShape
{
  explicit SolidShape(TopoDS_Shape solid, std::size_t points = 0, Box3 box = Box3())
      : shape(std::move(solid)), charged(points), bounds(box)
  {}

  TopoDS_Shape shape;
  std::size_t charged = 0; // the points charged to the budget for each listing before it was meshed
  // The box of the solid as it was built, found once: the kernel's box of a shape not yet
  // meshed reads every face's curves and costs a tenth of the solid kernel. A cut leaves the
  // box of the uncut solid, which holds what is left.
  Box3 bounds;
  // The item it was built from, while it is uncut and bounded by planes alone: the mesh
  // kernel makes the same solid from it and the placement.
  const IfcRecord* planarItem = nullptr;
  // The placement the product gave the item.
  Transform placement;
  // The item's content, while its solid is uncut and was built from that alone.
  std::shared_ptr<const std::string> content;
};

// A profile swept by one of the kernel's items, kept for the items that sweep it again.
struct SweptProfile
{
  TopoDS_Shape solid;
  std::size_t points = 0; // the profile's points, charged to each item that sweeps it
};

// A solid built from an item's content, kept for the items of other products with the same
// content, and what building it charged, charged again to each of them.
struct BuiltSolid
{
  std::shared_ptr<const std::string> content;
  TopoDS_Shape shape;
  std::size_t items = 0;       // the items opened
  std::size_t estimate = 0;    // the points charged ahead
  std::size_t exactPoints = 0; // the profile points taken from the product's exact share
  // The box of the solid where the first of its items was placed, for the copies placed there
  // too (a model joined from copies of one file): the box of a solid not yet meshed reads its
  // curves, and that of one meshed its triangles, which bound it otherwise.
  bool bounded = false;
  Transform firstPlacement;
  Box3 firstBounds;

  Box3 boundsAt(const Transform& placement, const TopoDS_Shape& placed);
};

// A cut of a solid built from its item's content by openings built from theirs, where the
// first host that was cut so stood.
struct CutSolid
{
  TopoDS_Shape shape;
  Transform hostPlacement;
};

// A solid's exact triangles where it stands on its own (none where its faces are not all
// planes bounded by straight edges); the shape holds the solid the key names.
struct ExactTriangles
{
  TopoDS_Shape shape;
  bool exact = false;
  Mesh mesh;
};

namespace {

gp_Pnt pnt(Vec3 p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

// The transform as Open CASCADE's general transform (it may scale unevenly or mirror).
TopoDS_Shape transformed(const TopoDS_Shape& shape, const Transform& t)
{
  gp_GTrsf g;
  const Vec3 cols[3] = {t.x, t.y, t.z};
  for (int c = 0; c < 3; ++c) {
    g.SetValue(1, c + 1, cols[c].x);
    g.SetValue(2, c + 1, cols[c].y);
    g.SetValue(3, c + 1, cols[c].z);
  }
  g.SetTranslationPart(gp_XYZ(t.origin.x, t.origin.y, t.origin.z));
  const double det = t.determinant();
  const double scale = std::cbrt(std::fabs(det));
  const bool rigid = std::fabs(length(t.x) - scale) < 1e-9 * scale && std::fabs(length(t.y) - scale) < 1e-9 * scale &&
                     std::fabs(length(t.z) - scale) < 1e-9 * scale && std::fabs(dot(t.x, t.y)) < 1e-9 * scale * scale &&
                     std::fabs(dot(t.x, t.z)) < 1e-9 * scale * scale && det > 0;
  if (rigid) {
    const bool unscaled = std::fabs(scale - 1.0) < 1e-12;
    const Transform none;
    if (std::memcmp(&t, &none, sizeof t) == 0)
      return shape;
    gp_Trsf r;
    const Vec3 x = t.x * (1 / scale), y = t.y * (1 / scale), z = t.z * (1 / scale);
    r.SetValues(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0);
    gp_Trsf s;
    s.SetScale(gp_Pnt(0, 0, 0), scale);
    gp_Trsf m;
    m.SetTranslation(gp_Vec(t.origin.x, t.origin.y, t.origin.z));
    // A motion only places the shape (its location), sharing its geometry; copying it cost a
    // seventh of the kernel's time. A scale has to rebuild the geometry.
    return BRepBuilderAPI_Transform(shape, m * r * s, !unscaled).Shape();
  }
  return BRepBuilderAPI_GTransform(shape, g, true).Shape();
}

// A triangle whose corners lie on one line, as the mesher leaves on the slivers of faces
// that a cut makes: it covers nothing.
bool isFlat(const Mesh& mesh, const std::array<std::uint32_t, 3>& t)
{
  const Vec3 a = mesh.points[t[0]], b = mesh.points[t[1]], c = mesh.points[t[2]];
  const double longest = std::max({length(b - a), length(c - b), length(a - c)});
  return length(cross(b - a, c - a)) <= 1e-10 * longest * longest;
}

// Whether the face is a sliver thinner than the deviation, as a cut leaves where two of its
// planes meet a hair apart: its area is at most the deviation times half its bounds' length,
// so that the mesher leaving it empty loses nothing the deviation would draw.
bool isSliver(const TopoDS_Face& face, double deviation)
{
  GProp_GProps area, bounds;
  BRepGProp::SurfaceProperties(face, area);
  BRepGProp::LinearProperties(face, bounds);
  return std::fabs(area.Mass()) <= deviation * bounds.Mass() / 2;
}

// The triangles of a shape whose faces are all planes bounded by straight edges: exact,
// made without the kernel's mesher. False for any other shape.
bool exactTriangles(const TopoDS_Shape& shape, Mesh& out)
{
  Mesh polygonal;
  if (!tessellatePolygonalFaces(shape, polygonal))
    return false;
  out.points = std::move(polygonal.points);
  out.triangles.clear();
  for (const auto& t : polygonal.triangles)
    if (!isFlat(out, t))
      out.triangles.push_back(t);
  return true;
}

TopoDS_Wire wireOf(const std::vector<Vec2>& loop)
{
  BRepBuilderAPI_MakePolygon polygon;
  for (const Vec2& p : loop)
    polygon.Add(gp_Pnt(p.x, p.y, 0));
  polygon.Close();
  if (!polygon.IsDone())
    throw Standard_Failure("the profile loop is degenerate");
  return polygon.Wire();
}

// The exact kernel's face building grows much faster than its edges: a profile of tens of
// thousands of points takes minutes and gigabytes there, and seconds as a mesh.
constexpr std::size_t kMaxExactProfilePoints = 4096;
constexpr std::size_t kMaxExactFacets = 4096;
// Meshing an exact solid costs about a second for a few thousand profile points: past this
// many in one product, its further solids are made by the mesh kernel.
constexpr std::size_t kMaxExactPointsPerProduct = 8192;
// The operands of one item looked at to tell whether it is bounded by planes alone.
constexpr std::size_t kMaxJudgedOperands = 4096;

// The most swept profiles (and their triangles) a kernel keeps for members that repeat one:
// repeats mostly follow each other in a file, and each kept solid holds its triangulation
// (4,096 of them added a third to the import's peak memory on a large steel model).
constexpr std::size_t kMaxSweptProfiles = 256;
// The faces the exact booleans of one product may be given in all.
constexpr std::size_t kMaxExactBooleanFacesPerProduct = 1024;
// The most solids a kernel keeps by their items' content, and the largest content looked up:
// a profile of thousands of points is built from it faster than it is compared.
constexpr std::size_t kMaxBuiltSolids = 256;
constexpr std::size_t kMaxContentBytes = 16384;
// The pieces of one profile the exact kernel joins, one fuse after another: a profile whose
// curves go round many times falls into a thousand pieces, and joining them took minutes.
constexpr std::size_t kMaxExactProfilePieces = 64;

std::size_t pointsOf(const std::vector<Region>& regions)
{
  std::size_t points = 0;
  for (const Region& region : regions) {
    points += region.outer.size();
    for (const auto& hole : region.holes)
      points += hole.size();
  }
  return points;
}

void checkExactProfile(const Region& region)
{
  std::size_t points = region.outer.size();
  for (const auto& hole : region.holes)
    points += hole.size();
  if (points > kMaxExactProfilePoints)
    throw Standard_Failure("the profile has too many points for an exact face");
}

TopoDS_Face faceOf(const Region& region)
{
  checkExactProfile(region);
  // The profile's plane is known, and which side of it the outer loop turns about: finding
  // the plane from the wire, or the inside by classifying, cost more than the prism.
  const bool upwards = signedArea(region.outer) > 0.0;
  BRepBuilderAPI_MakeFace face(gp_Pln(gp::Origin(), upwards ? gp::DZ() : -gp::DZ()), wireOf(region.outer), false);
  // A face the builder could not make takes no hole: adding one to it is a crash.
  if (!face.IsDone())
    throw Standard_Failure("the profile makes no face");
  for (const auto& hole : region.holes) {
    TopoDS_Wire w = wireOf(hole);
    if ((signedArea(hole) > 0.0) == upwards)
      w.Reverse();
    face.Add(w);
  }
  if (!face.IsDone())
    throw Standard_Failure("the profile makes no face");
  return face.Face();
}

// The region swept along the vector, built from its planes where it can be.
TopoDS_Shape prismOf(const Region& region, Vec3 sweep)
{
  checkExactProfile(region);
  const TopoDS_Shape prism = polygonPrism(region, sweep);
  return prism.IsNull() ? BRepPrimAPI_MakePrism(faceOf(region), gp_Vec(sweep.x, sweep.y, sweep.z)).Shape() : prism;
}

// The largest extent the kernel's mesher is given: beyond it its own arithmetic overflows.
constexpr double kMaxMeshedSize = 1e12;

// A solid beyond what the mesher takes, whose arithmetic would overflow: the mesh kernel
// makes the item, and says so.
class TooLargeToMesh : public GeometryError
{
public:
  using GeometryError::GeometryError;
};

// A solid whose circles the mesher would have to cut far past its share of segments: the
// mesh kernel makes the item, and says so.
class LeftToTheMeshKernel : public Standard_Failure
{
public:
  using Standard_Failure::Standard_Failure;
};

// A profile in more pieces than the exact kernel joins in time: the mesh kernel makes the
// item, and says so.
class TooManyPiecesToJoin : public Standard_Failure
{
public:
  using Standard_Failure::Standard_Failure;
};

// A profile whose curves still cross once read (they cross too often to be sorted out):
// the exact kernel's mesher would take minutes over its faces and leave them open, where the
// mesh kernel sweeps it at once. The mesh kernel makes the item, and says so.
class CrossingProfile : public Standard_Failure
{
public:
  using Standard_Failure::Standard_Failure;
};

// What ends the whole item rather than one operand: its budget, references that go round,
// a solid too large for the mesher, which hands the item to the mesh kernel.
bool endsTheExactItem(const GeometryError& e)
{
  return endsTheItem(e) || dynamic_cast<const TooLargeToMesh*>(&e);
}

void joinablePieces(const std::vector<Region>& regions)
{
  if (regions.size() > kMaxExactProfilePieces)
    throw TooManyPiecesToJoin("the profile is in too many pieces for the exact kernel to join");
}

TopoDS_Wire circleWire(double radius, bool reversed)
{
  const gp_Ax2 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, reversed ? -1 : 1));
  BRepBuilderAPI_MakeEdge edge(gp_Circ(axis, radius));
  if (!edge.IsDone())
    throw Standard_Failure("the circle makes no edge");
  BRepBuilderAPI_MakeWire wire(edge.Edge());
  if (!wire.IsDone())
    throw Standard_Failure("the circle makes no wire");
  return wire.Wire();
}

// A circle profile's exact face: a full circle edge, with a hollow one's inner circle. False
// for a hollow circle whose wall IFC does not allow, which the mesh kernel's profile names.
// A circle the mesher would have to cut in more than its share of segments to keep the
// deviation, or a hollow one's two circles from crossing each other's chords, is left to the
// mesh kernel.
bool circleFace(const IfcRecord& profile, double deviation, TopoDS_Face& out)
{
  const bool hollow = profile.is("IFCCIRCLEHOLLOWPROFILEDEF");
  if (!profile.is("IFCCIRCLEPROFILEDEF") && !hollow)
    return false;
  const double r = realOf(profile.arg(3), 0.0);
  const double t = hollow ? realOf(profile.arg(4), 0.0) : 0.0;
  if (!(r > 0.0) || (hollow && !(t > 0.0 && t < r)))
    return false;
  if (!(r <= kMaxMeshedSize))
    throw TooLargeToMesh(profile.label, "the solid is larger than the solid kernel can mesh");
  const double finest = hollow ? std::min(deviation, t) : deviation;
  if (segmentsPerCircle(r, finest) > kMaxSegmentsPerCircle)
    throw LeftToTheMeshKernel("the circle is too large for the exact kernel's mesher");
  BRepBuilderAPI_MakeFace face(circleWire(r, false), true);
  if (!face.IsDone())
    throw Standard_Failure("the circle makes no face");
  if (hollow)
    face.Add(circleWire(r - t, true));
  out = face.Face();
  return true;
}

Box3 boundsOf(const TopoDS_Shape& shape)
{
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  Box3 out;
  if (box.IsVoid())
    return out;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  out.add(Vec3{x0, y0, z0});
  out.add(Vec3{x1, y1, z1});
  return out;
}

// A closed triangle mesh as a faceted solid: points that coincide become one vertex, each
// side shared by two triangles one edge, so the shell is closed without sewing.
TopoDS_Shape facetedSolid(const Mesh& mesh, std::uint64_t label)
{
  // Booleans of faceted solids grow much faster than their faces in the exact kernel
  // (minutes and gigabytes for tens of thousands): larger ones stay with the mesh kernel.
  if (mesh.triangles.size() > kMaxExactFacets)
    throw Standard_Failure("the solid has too many faces for the exact kernel");
  const Box3 box = mesh.bounds();
  if (box.isEmpty())
    throw EmptySolid(label, "the solid has no size");
  const Vec3 size = box.size();
  const double grid = std::max({size.x, size.y, size.z}) * 1e-9;
  std::map<std::array<long long, 3>, int> numbers;
  std::vector<TopoDS_Vertex> vertices;
  std::vector<int> welded(mesh.points.size());
  BRep_Builder builder;
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    const Vec3 p = mesh.points[i];
    const std::array<long long, 3> key{std::llround(p.x / grid), std::llround(p.y / grid), std::llround(p.z / grid)};
    const auto found = numbers.emplace(key, static_cast<int>(vertices.size()));
    if (found.second) {
      vertices.emplace_back();
      builder.MakeVertex(vertices.back(), pnt(p), grid);
    }
    welded[i] = found.first->second;
  }
  std::map<std::pair<int, int>, std::pair<TopoDS_Edge, int>> edges; // lower, higher -> edge, uses
  auto edge = [&](std::uint32_t a, std::uint32_t b) {
    const int wa = welded[a], wb = welded[b];
    const auto key = std::minmax(wa, wb);
    auto found = edges.find(key);
    if (found == edges.end()) {
      const TopoDS_Edge e = BRepBuilderAPI_MakeEdge(vertices[key.first], vertices[key.second]).Edge();
      found = edges.emplace(key, std::make_pair(e, 0)).first;
    }
    ++found->second.second;
    return wa < wb ? found->second.first : TopoDS::Edge(found->second.first.Reversed());
  };
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const auto& t : mesh.triangles) {
    const int a = welded[t[0]], b = welded[t[1]], c = welded[t[2]];
    if (a == b || b == c || a == c)
      continue;
    const Vec3 n = cross(mesh.points[t[1]] - mesh.points[t[0]], mesh.points[t[2]] - mesh.points[t[0]]);
    if (length(n) <= grid * grid)
      continue;
    BRepBuilderAPI_MakeWire wire(edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0]));
    BRepBuilderAPI_MakeFace face(wire.Wire(), true);
    if (!face.IsDone())
      continue;
    builder.Add(shell, face.Face());
  }
  for (const auto& entry : edges)
    if (entry.second.second != 2)
      throw Standard_Failure("the solid's faces do not close for the exact kernel");
  shell.Closed(true);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  BRepLib::OrientClosedSolid(solid);
  return solid;
}

bool isMeshable(const Box3& box)
{
  const Vec3 size = box.size();
  return !box.isEmpty() && std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) &&
         std::fabs(box.min.x) + size.x <= kMaxMeshedSize && std::fabs(box.min.y) + size.y <= kMaxMeshedSize &&
         std::fabs(box.min.z) + size.z <= kMaxMeshedSize;
}

// The boolean's result. One its constructor has built is not built again, which doubled
// the work.
template <class Op>
TopoDS_Shape booleanResult(Op&& op, std::uint64_t label)
{
  if (!op.IsDone() && !op.HasErrors())
    op.Build();
  if (!op.IsDone() || op.HasErrors())
    throw Standard_Failure("the solid kernel's boolean failed"); // the mesh kernel makes the item
  return op.Shape();
}

} // namespace

Box3 BuiltSolid::boundsAt(const Transform& placement, const TopoDS_Shape& placed)
{
  if (bounded && std::memcmp(&placement, &firstPlacement, sizeof placement) == 0)
    return firstBounds;
  const Box3 box = boundsOf(placed);
  if (!bounded) {
    bounded = true;
    firstPlacement = placement;
    firstBounds = box;
  }
  return box;
}

SolidKernel::SolidKernel(Placements& placements, const Tessellation& tessellation, double angleUnit)
    : m_placements(placements),
      m_table(placements.table()),
      m_tessellation(tessellation),
      m_angleUnit(angleUnit),
      m_mesh(placements, tessellation, angleUnit)
{}

SolidKernel::~SolidKernel() = default;

bool SolidKernel::isExact(const IfcRecord& item) const
{
  static const char* const exact[] = {"IFCEXTRUDEDAREASOLID",     "IFCREVOLVEDAREASOLID", "IFCBOOLEANRESULT",
                                      "IFCBOOLEANCLIPPINGRESULT", "IFCCSGSOLID",          "IFCBLOCK",
                                      "IFCRIGHTCIRCULARCYLINDER", "IFCRIGHTCIRCULARCONE", "IFCSPHERE"};
  for (const char* name : exact)
    if (item.is(name))
      return true;
  return false;
}

TopoDS_Shape SolidKernel::extrusion(const IfcRecord& item)
{
  const Extrusion e = extrusionOf(item, m_placements);
  const TopoDS_Shape& solid = sweptProfile(item.label, *e.profile, e.direction, e.depth);
  return transformed(solid, m_placements.axisPlacement(item, 1));
}

// The profile swept along the direction, in the profile's own coordinates. Members of one
// section and length (the same bolt-hole plate, beam or stud many times over) share one
// solid: only its placement differs, so the mesher triangulates its faces once and every
// placed copy reads the same triangles. Each item is still charged as though it were built.
const TopoDS_Shape& SolidKernel::sweptProfile(std::uint64_t label, const IfcRecord& profile, Vec3 d, double depth)
{
  std::string key(sizeof profile.label + sizeof d + sizeof depth, '\0');
  std::memcpy(key.data(), &profile.label, sizeof profile.label);
  std::memcpy(key.data() + sizeof profile.label, &d, sizeof d);
  std::memcpy(key.data() + sizeof profile.label + sizeof d, &depth, sizeof depth);
  const auto swept = m_swept.find(key);
  if (swept != m_swept.end()) {
    chargeBeforeBuilding(label, 6 * swept->second->points);
    takeExactPoints(swept->second->points);
    return swept->second->solid;
  }
  TopoDS_Face face;
  TopoDS_Shape solid;
  std::size_t points = 0;
  if (circleFace(profile, m_tessellation.deviation > 0 ? m_tessellation.deviation : 0.5, face))
    solid = BRepPrimAPI_MakePrism(transformed(face, m_placements.axisPlacement(profile, 2)),
                                  gp_Vec(d.x * depth, d.y * depth, d.z * depth))
                .Shape();
  else {
    const std::vector<Region> regions = regionsOf(profile);
    joinablePieces(regions);
    points = pointsOf(regions);
    // Each profile point makes a side's corners and a cap's, twice: four and two points.
    chargeBeforeBuilding(label, 6 * points);
    takeExactPoints(points);
    for (const Region& region : regions) {
      TopoDS_Shape prism = prismOf(region, d * depth);
      solid = solid.IsNull() ? prism : booleanResult(BRepAlgoAPI_Fuse(solid, prism), label);
    }
  }
  if (m_swept.size() >= kMaxSweptProfiles)
    m_swept.clear();
  return m_swept.emplace(std::move(key), std::make_unique<SweptProfile>(SweptProfile{solid, points}))
      .first->second->solid;
}

// The profile's regions, checked for curves that still cross.
std::vector<Region> SolidKernel::regionsOf(const IfcRecord& profile)
{
  const Profiles& profiles = m_mesh.profiles();
  const std::size_t crossing = profiles.crossingAsTheyRun();
  std::vector<Region> regions = profiles.regions(profile);
  if (profiles.crossingAsTheyRun() != crossing)
    throw CrossingProfile("the profile's curves cross one another");
  return regions;
}

TopoDS_Shape SolidKernel::revolution(const IfcRecord& item)
{
  const IfcRecord* profile = m_placements.named(item, 0);
  const IfcRecord* axis = m_placements.named(item, 2);
  if (!profile || !axis)
    throw GeometryError(item.label, "the revolution has no profile or no axis");
  // Past a full turn a revolution sweeps the same solid again, as the mesh kernel reads it;
  // Open CASCADE would bring a huge angle into one turn a turn at a time, without end.
  const double angle = std::clamp(realOf(item.arg(3), 0.0) * m_angleUnit, -2 * kPi, 2 * kPi);
  if (!(std::fabs(angle) > 0.0))
    throw EmptySolid(item.label, "the revolution has no angle");
  const std::pair<Vec3, Vec3> axisLine = m_placements.axisOfRevolution(*axis, {0, 1, 0});
  const Vec3 o = axisLine.first, dir = axisLine.second;
  const std::vector<Region> regions = regionsOf(*profile);
  joinablePieces(regions);
  // As the mesh kernel sweeps it: four points per profile point at each step of the turn.
  double radius = 0.0;
  for (const Region& region : regions)
    for (const Vec2& p : region.outer)
      radius = std::max(radius, length(cross(Vec3{p.x, p.y, 0} - o, dir)));
  // A turn about a far axis would have the mesher cut arcs many metres round at the
  // deviation, far past their share of segments: the mesh kernel sweeps it.
  const double deviation = m_tessellation.deviation > 0 ? m_tessellation.deviation : 0.5;
  const double turns = std::min(std::fabs(angle), 2 * kPi) / (2 * kPi);
  if (!(segmentsPerCircle(radius, deviation) * turns <= kMaxSegmentsPerCircle))
    throw LeftToTheMeshKernel("the revolution is too large for the exact kernel's mesher");
  const std::size_t steps = m_mesh.curves().segments(item, radius, std::fabs(angle));
  chargeBeforeBuilding(item.label, 4 * steps * pointsOf(regions));
  takeExactPoints(pointsOf(regions));
  TopoDS_Shape all;
  for (const Region& region : regions) {
    TopoDS_Shape solid =
        BRepPrimAPI_MakeRevol(faceOf(region), gp_Ax1(pnt(o), gp_Dir(dir.x, dir.y, dir.z)), angle).Shape();
    all = all.IsNull() ? solid : booleanResult(BRepAlgoAPI_Fuse(all, solid), item.label);
  }
  return transformed(all, m_placements.axisPlacement(item, 1));
}

// The half-space as a large box on the material's side of its plane, bounded by the
// polygon's prism when it is a bounded half-space.
TopoDS_Shape SolidKernel::halfSpace(const IfcRecord& item, const Box3& other)
{
  // The mesh kernel's box, rebuilt exactly in the plane's frame.
  const Mesh box = m_mesh.halfSpace(item, other);
  const Transform plane = m_placements.axisPlacement(*m_placements.named(item, 0), 0);
  const Transform toPlane = plane.inverse();
  Box3 local;
  for (const Vec3& p : box.points)
    local.add(toPlane.point(p));
  TopoDS_Shape solid = BRepPrimAPI_MakeBox(pnt(local.min), pnt(local.max)).Shape();
  if (item.is("IFCPOLYGONALBOUNDEDHALFSPACE")) {
    Region region;
    region.outer = m_mesh.curves().loop(*m_placements.named(item, 3));
    normalizeRegion(region);
    const double reach = length(local.size()) + 1.0;
    TopoDS_Shape prism = BRepPrimAPI_MakePrism(faceOf(region), gp_Vec(0, 0, 2 * reach)).Shape();
    Transform lift;
    lift.origin = {0, 0, -reach};
    prism = transformed(prism, plane.inverse() * m_placements.axisPlacement(item, 2) * lift);
    solid = booleanResult(BRepAlgoAPI_Common(solid, prism), item.label);
  }
  return transformed(solid, plane);
}

// Whether the profile's outline is straight edges only: no arc, fillet or rounded corner.
// Whether the curve is made of straight lines alone: a polyline, an indexed poly curve without
// arcs, a trimmed line, or a composite curve of such segments (Renga writes a wall's outline
// as a composite curve of one polyline a side).
bool SolidKernel::isStraight(const IfcRecord* curve, unsigned depth) const
{
  constexpr unsigned kMostNesting = 8;
  if (!curve || depth > kMostNesting)
    return false;
  if (curve->is("IFCPOLYLINE"))
    return true;
  if (curve->is("IFCINDEXEDPOLYCURVE")) {
    const IfcValue& segments = curve->arg(1);
    return segments.kind != IfcValue::Kind::List ||
           std::none_of(segments.items().begin(), segments.items().end(),
                        [](const IfcValue& segment) { return segment.text() == "IFCARCINDEX"; });
  }
  if (curve->is("IFCTRIMMEDCURVE")) {
    const IfcRecord* basis = m_table.deref(curve->arg(0));
    return basis && (basis->is("IFCLINE") || basis->is("IFCPOLYLINE"));
  }
  if (curve->is("IFCCOMPOSITECURVE")) {
    const std::vector<const IfcRecord*> segments = m_table.derefAll(curve->arg(0));
    return !segments.empty() && std::all_of(segments.begin(), segments.end(), [&](const IfcRecord* segment) {
      return segment && isStraight(m_table.deref(segment->arg(2)), depth + 1);
    });
  }
  return false;
}

bool SolidKernel::isPolygonalProfile(const IfcRecord& profile) const
{
  const auto unrounded = [&](std::initializer_list<std::size_t> radii) {
    return std::all_of(radii.begin(), radii.end(), [&](std::size_t i) { return realOf(profile.arg(i), 0.0) == 0.0; });
  };
  const auto polyline = [&](const IfcRecord* curve) { return isStraight(curve); };
  if (profile.is("IFCRECTANGLEPROFILEDEF"))
    return true;
  if (profile.is("IFCRECTANGLEHOLLOWPROFILEDEF"))
    return unrounded({6, 7});
  if (profile.is("IFCISHAPEPROFILEDEF"))
    return unrounded({7, 8});
  if (profile.is("IFCLSHAPEPROFILEDEF"))
    return unrounded({6, 7});
  if (profile.is("IFCARBITRARYCLOSEDPROFILEDEF"))
    return polyline(m_table.deref(profile.arg(2)));
  if (profile.is("IFCARBITRARYPROFILEDEFWITHVOIDS")) {
    const std::vector<const IfcRecord*> voids = m_table.derefAll(profile.arg(3));
    return polyline(m_table.deref(profile.arg(2))) && std::all_of(voids.begin(), voids.end(), polyline);
  }
  return false;
}

// Whether the solid is bounded by planes alone, all the way down its operands: the mesh
// kernel's booleans of such solids are exact too, and cost a fraction of the exact kernel's.
// Each operand is judged once however often it is shared, and however deep the booleans nest;
// one met again on its own path (a boolean that is its own operand) is not.
bool SolidKernel::isPolygonal(const IfcRecord& item, std::unordered_map<std::uint64_t, bool>& judged) const
{
  const auto operandsOf = [&](const IfcRecord& r) -> std::vector<const IfcRecord*> {
    if (isBoolean(r))
      return {m_table.deref(r.arg(1)), m_table.deref(r.arg(2))};
    if (r.is("IFCCSGSOLID"))
      return {m_table.deref(r.arg(0))};
    return {};
  };
  struct Open
  {
    const IfcRecord* record;
    std::vector<const IfcRecord*> operands;
    std::size_t next = 0;
    bool planar = true;
  };
  std::vector<Open> open;
  // The judgement of a record judged already or of no operands; none for one opened.
  const auto enter = [&](const IfcRecord* r) -> std::optional<bool> {
    if (!r)
      return false; // building it will say why
    if (const auto found = judged.find(r->label); found != judged.end())
      return found->second;
    if (judged.size() > kMaxJudgedOperands)
      return false;
    judged.emplace(r->label, false);
    if (!isBoolean(*r) && !r->is("IFCCSGSOLID"))
      return judged[r->label] = isPolygonalLeaf(*r);
    open.push_back({r, operandsOf(*r)});
    return std::nullopt;
  };
  if (const std::optional<bool> planar = enter(&item))
    return *planar;
  while (!open.empty()) {
    const std::size_t top = open.size() - 1;
    if (!open[top].planar || open[top].next == open[top].operands.size()) {
      const bool planar = open[top].planar;
      judged[open[top].record->label] = planar;
      open.pop_back();
      if (!open.empty())
        open.back().planar = open.back().planar && planar;
      continue;
    }
    const IfcRecord* operand = open[top].operands[open[top].next++];
    if (const std::optional<bool> planar = enter(operand))
      open[top].planar = open[top].planar && *planar;
  }
  return judged[item.label];
}

// Whether a solid that is no boolean is bounded by planes alone.
bool SolidKernel::isPolygonalLeaf(const IfcRecord& item) const
{
  if (item.is("IFCEXTRUDEDAREASOLID")) {
    const IfcRecord* profile = m_table.deref(item.arg(0));
    return profile && isPolygonalProfile(*profile);
  }
  if (item.is("IFCHALFSPACESOLID") || item.is("IFCPOLYGONALBOUNDEDHALFSPACE")) {
    const IfcRecord* surface = m_table.deref(item.arg(0));
    const IfcRecord* boundary = item.is("IFCHALFSPACESOLID") ? surface : m_table.deref(item.arg(3));
    return surface && surface->is("IFCPLANE") && boundary && (boundary == surface || isStraight(boundary));
  }
  return item.is("IFCBOXEDHALFSPACE") || item.is("IFCBLOCK") || item.is("IFCFACETEDBREP");
}

// Whether the mesh kernel's cut of the difference is a tessellation of the exact cut at the
// deviation: the base is bounded by planes and each cutter is a prism (its curved sides are
// straight along the sweep), or the base is a prism whose only curves are the rounded corners
// of a standard section and each cutter is bounded by planes. A plane then meets a curved side
// along the side's own chords, so the cut's new corners lie on the exact faces; bolt holes and
// arched notches through plates, and clipped rolled sections, are cut so at a fraction of the
// exact kernel's cost. Round sections stay exact: there the two kernels' chords differ most.
bool SolidKernel::isCutAlongChords(const IfcRecord& item, std::unordered_map<std::uint64_t, bool>& judged) const
{
  const auto polygonal = [&](const IfcRecord* operand) { return operand && isPolygonal(*operand, judged); };
  const auto prism = [](const IfcRecord* operand) { return operand && operand->is("IFCEXTRUDEDAREASOLID"); };
  if (!isDifference(item))
    return false;
  FlatBoolean chain;
  try {
    chain = BooleanTree(m_table, item, [](const IfcRecord&) { return false; }).flat(item);
  } catch (const GeometryError&) {
    return false; // building it will say why
  }
  // A chain of differences alone, down to the one solid it cuts.
  if (chain.pieces.size() != 1 || !chain.pieces.front().body)
    return false;
  const IfcRecord* base = chain.pieces.front().solid;
  const std::vector<const IfcRecord*> cutters = chain.cutters();
  if (polygonal(base))
    return std::all_of(cutters.begin(), cutters.end(),
                       [&](const IfcRecord* cutter) { return polygonal(cutter) || prism(cutter); });
  const IfcRecord* profile = prism(base) ? m_table.deref(base->arg(0)) : nullptr;
  return profile && isFilletedSection(*profile) && std::all_of(cutters.begin(), cutters.end(), polygonal);
}

// Whether the profile is a standard section whose only curves are its corners' radii.
bool SolidKernel::isFilletedSection(const IfcRecord& profile)
{
  static const char* const sections[] = {
      "IFCISHAPEPROFILEDEF", "IFCASYMMETRICISHAPEPROFILEDEF", "IFCLSHAPEPROFILEDEF",
      "IFCUSHAPEPROFILEDEF", "IFCTSHAPEPROFILEDEF",           "IFCCSHAPEPROFILEDEF",
      "IFCZSHAPEPROFILEDEF", "IFCROUNDEDRECTANGLEPROFILEDEF", "IFCRECTANGLEHOLLOWPROFILEDEF"};
  return std::any_of(std::begin(sections), std::end(sections), [&](const char* name) { return profile.is(name); });
}

bool SolidKernel::isMade(const IfcRecord& item) const
{
  return m_operands.count(item.label) || m_failedOperands.count(item.label);
}

// The booleans nested in the item are made first, innermost first, each once, as the mesh
// kernel makes them; what one cannot be made of is noted with it, and named where it is taken.
// A failure of the exact kernel's own hands the item to the mesh kernel.
TopoDS_Shape SolidKernel::boolean(const IfcRecord& item)
{
  const BooleanTree tree(m_table, item, [this](const IfcRecord& r) { return isMade(r); });
  for (const IfcRecord* group : tree.innermostFirst())
    if (group != &item)
      try {
        operand(*group);
      } catch (const CrossingProfile&) {
      } catch (const GeometryError& e) {
        if (endsTheExactItem(e))
          throw;
      }
  if (isUnion(item) || isDifference(item))
    return flatBoolean(item, tree.flat(item));
  // An operand's kind is the operands' to name.
  const IfcRecord* first = m_table.reference(item, 1).record;
  const IfcRecord* second = m_table.reference(item, 2).record;
  for (const std::size_t index : {1, 2})
    if (!m_table.reference(item, index).record) {
      const IfcValue& value = item.arg(index).untyped();
      m_mesh.leaveOutMissing(
          {&item, value.kind == IfcValue::Kind::Reference ? value.label : 0, index == 1, index == 1});
    }
  const TopoDS_Shape a = operand(*first);
  if (!second)
    return a;
  const Box3 box = boundsOf(a);
  const TopoDS_Shape b = isHalfSpace(*second) ? usableHalfSpace(*second, box) : usableOperand(*second);
  if (b.IsNull())
    return a;
  if (!chargeExactFaces(faceCount(a) + faceCount(b)))
    throw Standard_Failure("the product's exact booleans have too many faces");
  return booleanResult(BRepAlgoAPI_Common(a, b), item.label);
}

// Unions and differences made flat, as the mesh kernel makes them: the pieces joined in one
// boolean, then each half-space, which reaches beyond them, and all the cutters taken away in
// one more, wherever no cut comes before a piece it would reach; otherwise each piece less the
// cutters that follow it, then all joined. Cut after cut, each went over the whole solid
// again, and chains of cuts took most of the kernel's time on steel models.
TopoDS_Shape SolidKernel::flatBoolean(const IfcRecord& item, const FlatBoolean& flat)
{
  // The outermost link was charged as it was met; each further one as though it were built.
  for (std::size_t i = 1; i < flat.links.size(); ++i)
    m_mesh.budget().chargeItem(flat.links[i]->label);
  for (const MissingOperand& missing : flat.missing)
    m_mesh.leaveOutMissing(missing);
  std::vector<TopoDS_Shape> solids;
  std::vector<const FlatBoolean::Piece*> solidPieces;
  std::vector<const IfcRecord*> halfSpaces;
  Box3 all;
  for (const FlatBoolean::Piece& piece : flat.pieces) {
    if (isHalfSpace(*piece.solid) && &piece != &flat.pieces.front() && !piece.body) {
      halfSpaces.push_back(piece.solid);
      continue;
    }
    // What the solid the others cut cannot be made of, nor can the item.
    const TopoDS_Shape solid = piece.body ? operand(*piece.solid) : usableOperand(*piece.solid);
    if (solid.IsNull())
      continue;
    all.add(boundsOf(solid));
    solids.push_back(solid);
    solidPieces.push_back(&piece);
  }
  if (solids.empty())
    throw EmptySolid(item.label, "no operand of the union bounds a volume");
  // The cutters' solids, each made once; the half-spaces are made against what they cut.
  std::vector<TopoDS_Shape> cutters(flat.cuts.size());
  std::vector<Box3> cutterBoxes(flat.cuts.size());
  for (std::size_t cut = flat.cuts.size(); cut-- > 0;)
    if (flat.cuts[cut].alike == cut) {
      const IfcRecord& cutter = *flat.cuts[cut].cutter;
      cutters[cut] = isHalfSpace(cutter) ? usableHalfSpace(cutter, all, false) : usableOperand(cutter);
      if (!cutters[cut].IsNull())
        cutterBoxes[cut] = boundsOf(cutters[cut]);
    }
  const auto cutsOf = [&](const FlatBoolean::Piece* piece) {
    std::vector<std::pair<const IfcRecord*, TopoDS_Shape>> out;
    if (!piece)
      return out;
    for (const std::size_t cut : flat.cutsOf(*piece))
      if (!cutters[cut].IsNull())
        out.emplace_back(flat.cuts[cut].cutter, cutters[cut]);
    return out;
  };
  // Whether a cutter reaches a piece it does not follow.
  bool reachesAhead = false;
  std::vector<std::size_t> followedBy(flat.cuts.size(), FlatBoolean::kNone);
  for (std::size_t i = 0; i < solids.size() && !flat.allCutsFollowAllPieces() && !reachesAhead; ++i) {
    for (std::size_t cut = solidPieces[i]->innermostCut; cut != FlatBoolean::kNone; cut = flat.cuts[cut].outer)
      followedBy[flat.cuts[cut].alike] = i;
    const Box3 box = boundsOf(solids[i]);
    for (std::size_t cut = 0; cut < cutters.size() && !reachesAhead; ++cut)
      reachesAhead = !cutters[cut].IsNull() && followedBy[cut] != i && box.overlaps(cutterBoxes[cut], 0.0);
  }
  if (!reachesAhead) {
    std::vector<std::pair<const IfcRecord*, TopoDS_Shape>> every;
    for (std::size_t cut = flat.cuts.size(); cut-- > 0;)
      if (!cutters[cut].IsNull())
        every.emplace_back(flat.cuts[cut].cutter, cutters[cut]);
    return cutAll(fuseAll(solids, halfSpaces, item.label), every, item.label, false);
  }
  for (const IfcRecord* h : halfSpaces) {
    const TopoDS_Shape box = usableHalfSpace(*h, all);
    if (!box.IsNull()) {
      solids.push_back(box);
      solidPieces.push_back(nullptr);
    }
  }
  std::vector<TopoDS_Shape> cut;
  for (std::size_t i = 0; i < solids.size(); ++i) {
    const TopoDS_Shape left = cutAll(solids[i], cutsOf(solidPieces[i]), item.label, true);
    if (faceCount(left) > 0)
      cut.push_back(left);
  }
  if (cut.empty())
    throw Standard_Failure("nothing is left of the solid once its cuts are taken away");
  return fuseAll(cut, {}, item.label);
}

// The solids joined in one boolean, the first the argument the others are joined to, then
// each half-space, which reaches beyond the solids joined before it.
TopoDS_Shape SolidKernel::fuseAll(const std::vector<TopoDS_Shape>& solids,
                                  const std::vector<const IfcRecord*>& halfSpaces, std::uint64_t label)
{
  TopTools_ListOfShape arguments, tools;
  std::size_t faces = 0;
  for (const TopoDS_Shape& solid : solids) {
    (arguments.IsEmpty() ? arguments : tools).Append(solid);
    faces += faceCount(solid);
  }
  if (!chargeExactFaces(faces))
    throw Standard_Failure("the product's exact booleans have too many faces");
  TopoDS_Shape all = arguments.First();
  if (!tools.IsEmpty()) {
    BRepAlgoAPI_Fuse fuse;
    fuse.SetToFillHistory(false);
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    all = booleanResult(fuse, label);
  }
  for (const IfcRecord* h : halfSpaces) {
    const TopoDS_Shape b = usableHalfSpace(*h, boundsOf(all));
    if (b.IsNull())
      continue;
    if (!chargeExactFaces(faceCount(all) + faceCount(b)))
      throw Standard_Failure("the product's exact booleans have too many faces");
    all = booleanResult(BRepAlgoAPI_Fuse(all, b), label);
  }
  return all;
}

// The solid less the cutters in one boolean. A half-space reaches beyond the solid, and so
// beyond what is left of it. A solid its cuts take away whole is an error, unless it may
// vanish (one piece of many).
TopoDS_Shape SolidKernel::cutAll(const TopoDS_Shape& a,
                                 const std::vector<std::pair<const IfcRecord*, TopoDS_Shape>>& cutters,
                                 std::uint64_t label, bool mayVanish)
{
  const Box3 box = boundsOf(a);
  std::size_t faces = faceCount(a);
  TopTools_ListOfShape tools;
  for (const auto& [cutter, solid] : cutters) {
    const TopoDS_Shape b = isHalfSpace(*cutter) ? usableHalfSpace(*cutter, box) : solid;
    // What lies apart from the solid takes nothing from it; the boxes hold the shapes'
    // tolerances, so boxes apart are shapes apart.
    if (b.IsNull() || !box.overlaps(boundsOf(b), 0.0))
      continue;
    tools.Append(b);
    faces += faceCount(b);
  }
  if (tools.IsEmpty())
    return a;
  if (!chargeExactFaces(faces))
    throw Standard_Failure("the product's exact booleans have too many faces");
  TopTools_ListOfShape arguments;
  arguments.Append(a);
  BRepAlgoAPI_Cut cut;
  cut.SetToFillHistory(false);
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  const TopoDS_Shape left = booleanResult(cut, label);
  // The mesh kernel makes the item, and tells whether its cuts take it away.
  if (faceCount(left) == 0 && faceCount(a) > 0 && !mayVanish)
    throw Standard_Failure("nothing is left of the solid once its cuts are taken away");
  return left;
}

// The operand's shape; a null one where it cannot be made (a record of the wrong kind, a
// profile or placement the file does not hold, no volume, a profile that crosses itself),
// named as left out of its boolean. What ends the item, or hands it to the mesh kernel, passes on.
TopoDS_Shape SolidKernel::usableOperand(const IfcRecord& item)
{
  try {
    return operand(item);
  } catch (const CrossingProfile&) {
    m_mesh.leaveOutOperand(item, kCrossesItself);
  } catch (const GeometryError& e) {
    if (endsTheExactItem(e))
      throw;
    m_mesh.leaveOutOperand(item, MeshKernel::reasonOf(e, item));
  }
  return TopoDS_Shape();
}

// The half-space as the box that cuts a solid of that extent; a null one where it cannot be
// made, or, where asked, is not applied (its plane too far to place), which is named.
TopoDS_Shape SolidKernel::usableHalfSpace(const IfcRecord& item, const Box3& around, bool placedFirst)
{
  try {
    if (placedFirst && !m_mesh.placesHalfSpace(item, around))
      return TopoDS_Shape();
    return halfSpace(item, around);
  } catch (const GeometryError& e) {
    if (endsTheExactItem(e))
      throw;
    m_mesh.leaveOutOperand(item, MeshKernel::reasonOf(e, item));
  }
  return TopoDS_Shape();
}

TopoDS_Shape SolidKernel::primitive(const IfcRecord& item)
{
  const Transform position = m_placements.axisPlacement(item, 0);
  for (std::size_t i = 1; i <= 3; ++i)
    if (!(std::fabs(realOf(item.arg(i), 0.0)) <= kMaxMeshedSize))
      throw TooLargeToMesh(item.label, "the solid is larger than the solid kernel can mesh");
  TopoDS_Shape solid;
  if (item.is("IFCBLOCK"))
    solid = BRepPrimAPI_MakeBox(realOf(item.arg(1), 0.0), realOf(item.arg(2), 0.0), realOf(item.arg(3), 0.0)).Shape();
  else if (item.is("IFCRIGHTCIRCULARCYLINDER"))
    solid = BRepPrimAPI_MakeCylinder(realOf(item.arg(2), 0.0), realOf(item.arg(1), 0.0)).Shape();
  else if (item.is("IFCRIGHTCIRCULARCONE"))
    solid = BRepPrimAPI_MakeCone(realOf(item.arg(2), 0.0), 0.0, realOf(item.arg(1), 0.0)).Shape();
  else if (item.is("IFCSPHERE"))
    solid = BRepPrimAPI_MakeSphere(realOf(item.arg(1), 0.0)).Shape();
  else
    throw GeometryError(item.label, "unsupported solid " + std::string(item.entity));
  return transformed(solid, position);
}

// An operand shared by several booleans of the product (or twice by one) is built once, and
// one that cannot be made fails once.
TopoDS_Shape SolidKernel::operand(const IfcRecord& item)
{
  if (const auto failed = m_failedOperands.find(item.label); failed != m_failedOperands.end())
    std::rethrow_exception(failed->second);
  const auto found = m_operands.find(item.label);
  if (found != m_operands.end())
    return found->second->shape;
  try {
    TopoDS_Shape built = shape(item);
    m_operands.emplace(item.label, std::make_shared<SolidShape>(SolidShape{built}));
    return built;
  } catch (const CrossingProfile&) {
    m_failedOperands.emplace(item.label, std::current_exception());
    throw;
  } catch (const GeometryError& e) {
    if (!endsTheExactItem(e))
      m_failedOperands.emplace(item.label, std::current_exception());
    throw;
  }
}

TopoDS_Shape SolidKernel::shape(const IfcRecord& item)
{
  const NestingGuard nesting(m_nesting, item.label);
  const MeshKernel::AsTheyRunRecorder sweeps(m_mesh, item.label);
  m_mesh.budget().chargeItem(item.label);
  if (isBoolean(item))
    return boolean(item);
  if (item.is("IFCCSGSOLID")) {
    const IfcRecord* root = m_placements.named(item, 0); // its kind is the solids' to name
    if (!root)
      throw GeometryError(item.label, "the CSG solid has no tree");
    return shape(*root);
  }
  // A profile, position or direction the file does not hold would read as unset.
  m_placements.requireHeld(item);
  if (item.is("IFCEXTRUDEDAREASOLID"))
    return extrusion(item);
  if (item.is("IFCREVOLVEDAREASOLID"))
    return revolution(item);
  if (item.is("IFCBLOCK") || item.is("IFCRIGHTCIRCULARCYLINDER") || item.is("IFCRIGHTCIRCULARCONE") ||
      item.is("IFCSPHERE"))
    return primitive(item);
  // Operands the exact kernel does not model come from the mesh kernel as faceted solids.
  const Mesh mesh = m_mesh.solid(item);
  if (mesh.crossesItself)
    throw CrossingProfile("the profile's curves cross one another");
  return facetedSolid(mesh, item.label);
}

// The solid of an item that is no boolean, built once for all the items of one content: models
// joined from copies of one file, and exporters that write each member's profile and placement
// anew, repeat an item under other numbers, and its solid, its triangles and their checks were
// all made again. The placement the product gives it stays apart, so that each copy only
// places the one solid. Each copy is charged what building it charged, in the same order, so
// that the budgets run out where they did.
TopoDS_Shape SolidKernel::shapeOfContent(const IfcRecord& item, BuiltSolid*& kept)
{
  kept = nullptr;
  const IfcRecord* root = item.is("IFCCSGSOLID") ? m_table.deref(item.arg(0)) : &item;
  const bool noBoolean =
      root && (root->is("IFCEXTRUDEDAREASOLID") || root->is("IFCREVOLVEDAREASOLID") || root->is("IFCBLOCK") ||
               root->is("IFCRIGHTCIRCULARCYLINDER") || root->is("IFCRIGHTCIRCULARCONE") || root->is("IFCSPHERE"));
  std::optional<std::string> key = noBoolean ? recordContent(m_table, item, kMaxContentBytes) : std::nullopt;
  if (!key)
    return shape(item);
  const auto built = m_built.find(*key);
  if (built != m_built.end()) {
    kept = built->second.get();
    m_mesh.budget().chargeItems(item.label, built->second->items);
    chargeBeforeBuilding(item.label, built->second->estimate);
    takeExactPoints(built->second->exactPoints);
    return built->second->shape;
  }
  const std::size_t items = m_mesh.budget().items(), estimate = m_estimate, exactPoints = m_exactPoints;
  const std::size_t noted = m_mesh.curves().cutNoted();
  auto solid = std::make_unique<BuiltSolid>();
  solid->shape = shape(item);
  // An item cut more coarsely than its deviation asks is noted as it is built: built again.
  if (m_mesh.curves().cutNoted() != noted)
    return solid->shape;
  solid->items = m_mesh.budget().items() - items;
  solid->estimate = m_estimate - estimate;
  solid->exactPoints = m_exactPoints - exactPoints;
  solid->content = std::make_shared<const std::string>(*key);
  if (m_built.size() >= kMaxBuiltSolids)
    m_built.clear();
  kept = m_built.emplace(std::move(*key), std::move(solid)).first->second.get();
  return kept->shape;
}

// The points the solid will mesh to are refused before it is built, where the budget could
// not take them, and charged once it is: building a solid costs far more than its mesh.
void SolidKernel::chargeBeforeBuilding(std::uint64_t label, std::size_t points)
{
  m_mesh.budget().checkPoints(label, points);
  m_estimate += points;
}

void SolidKernel::takeExactPoints(std::size_t points)
{
  if (points > kMaxExactPointsPerProduct - std::min(m_exactPoints, kMaxExactPointsPerProduct))
    throw Standard_Failure("the product's exact solids have too many profile points");
  m_exactPoints += points;
}

// The faces a boolean of the exact kernel is given are charged before it runs: its work grows
// much faster than theirs (a wall of a hundred openings on top of each other took a minute
// and most of a gigabyte). A product past its share has the rest of its solids made, and
// cut, by the mesh kernel.
bool SolidKernel::chargeExactFaces(std::size_t faces)
{
  if (m_exactSpent ||
      faces > kMaxExactBooleanFacesPerProduct - std::min(m_exactFaces, kMaxExactBooleanFacesPerProduct)) {
    m_exactSpent = true;
    return false;
  }
  m_exactFaces += faces;
  return true;
}

void SolidKernel::beginProduct(std::uint64_t product)
{
  m_mesh.beginProduct(product);
  m_exactPoints = 0;
  m_exactFaces = 0;
  m_exactSpent = false;
  m_operands.clear();
  m_failedOperands.clear();
  m_listed.clear();
}

void SolidKernel::addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out)
{
  // A boolean of solids bounded by planes alone comes out the same from the mesh kernel.
  std::unordered_map<std::uint64_t, bool> judged;
  const bool planarBoolean =
      (item.is("IFCBOOLEANRESULT") || item.is("IFCBOOLEANCLIPPINGRESULT")) && isPolygonal(item, judged);
  if (!isExact(item) || m_exactSpent || planarBoolean) {
    m_mesh.addItem(item, placement, out);
    return;
  }
  if (isCutAlongChords(item, judged)) {
    addCutAlongChords(item, placement, out);
    return;
  }
  std::string listing(sizeof item.label + sizeof placement, '\0');
  std::memcpy(listing.data(), &item.label, sizeof item.label);
  std::memcpy(listing.data() + sizeof item.label, &placement, sizeof placement);
  ItemGeometry geometry;
  geometry.styleItem = item.label;
  const auto listed = m_listed.find(listing);
  if (listed != m_listed.end()) {
    m_mesh.budget().chargeItem(item.label);
    m_mesh.budget().chargePoints(item.label, listed->second->charged);
    geometry.solid = listed->second;
    out.push_back(std::move(geometry));
    return;
  }
  try {
    m_estimate = 0;
    BuiltSolid* kept = nullptr;
    geometry.solid = std::make_shared<SolidShape>(SolidShape{transformed(shapeOfContent(item, kept), placement)});
    geometry.solid->bounds = kept ? kept->boundsAt(placement, geometry.solid->shape) : boundsOf(geometry.solid->shape);
    geometry.solid->placement = placement;
    if (kept)
      geometry.solid->content = kept->content;
    if (!isMeshable(geometry.solid->bounds))
      throw TooLargeToMesh(item.label, "the solid is larger than the solid kernel can mesh");
    if (isPolygonal(item, judged))
      geometry.solid->planarItem = &item;
    m_mesh.budget().chargePoints(item.label, m_estimate);
    geometry.solid->charged = m_estimate;
    m_listed.emplace(std::move(listing), geometry.solid);
    out.push_back(std::move(geometry));
  } catch (const LeftToTheMeshKernel&) {
    m_mesh.leaveOut(GeometryError(
        item.label, "the solid is too large for the solid kernel to mesh at its deviation: the mesh kernel made it",
        ItemOutcome::DrawnAnotherWay));
    m_mesh.addItem(item, placement, out);
  } catch (const CrossingProfile&) {
    // An opening that crosses itself is not cut, and named for that alone.
    m_mesh.tellWhenDrawn(GeometryError(
        item.label, "the profile's curves cross one another too often for the solid kernel: the mesh kernel made it",
        ItemOutcome::DrawnAnotherWay));
    m_mesh.addItem(item, placement, out);
  } catch (const TooManyPiecesToJoin&) {
    m_mesh.leaveOut(GeometryError(
        item.label, "the profile is in too many pieces for the solid kernel to join: the mesh kernel made it",
        ItemOutcome::DrawnAnotherWay));
    m_mesh.addItem(item, placement, out);
  } catch (const Standard_Failure&) {
    // What the exact kernel cannot build, the mesh kernel may still, whole.
    m_mesh.addItem(item, placement, out);
  } catch (const TooLargeToMesh&) {
    m_mesh.leaveOut(GeometryError(item.label,
                                  "the solid is larger than the solid kernel can mesh: the mesh kernel made it",
                                  ItemOutcome::DrawnAnotherWay));
    m_mesh.addItem(item, placement, out);
  } catch (const WorkBudgetSpent&) {
    throw;
  } catch (const GeometryError&) {
    m_mesh.addItem(item, placement, out);
  }
}

// A difference the mesh kernel cuts as the exact kernel would, its flat faces triangulated
// from their outlines as the exact kernel's mesher does: the cut leaves each face in the pieces
// its splitting planes made, two to three times the triangles of the same surface.
void SolidKernel::addCutAlongChords(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out)
{
  const std::size_t first = out.size();
  m_mesh.addItem(item, placement, out);
  for (std::size_t i = first; i < out.size(); ++i) {
    Mesh& mesh = out[i].mesh;
    const Vec3 size = mesh.bounds().size();
    mergeFlatFaces(mesh, 1e-8 * std::max({size.x, size.y, size.z, 1e-9}));
  }
}

// The openings' solids once each, with the triangles of those whose triangles are exact.
std::vector<SolidCutter> SolidKernel::cuttersOf(const std::vector<ItemGeometry>& openings)
{
  std::vector<SolidCutter> cutters;
  for (const ItemGeometry& opening : openings) {
    if (opening.mesh.crossesItself) {
      m_mesh.withdrawDrawnNotes(opening.styleItem);
      m_mesh.leaveOutOnce(GeometryError(opening.styleItem, "the opening was not cut: " + std::string(kCrossesItself)));
    }
    if ((opening.mesh.isEmpty() && !opening.solid) || opening.mesh.crossesItself)
      continue;
    SolidCutter cutter;
    cutter.label = opening.styleItem;
    if (opening.solid) {
      cutter.shape = opening.solid->shape;
      cutter.bounds = opening.solid->bounds;
      cutter.content = opening.solid->content;
      cutter.placement = opening.solid->placement;
      cutter.meshIsExact = placedExactTriangles(cutter.shape, cutter.mesh);
    } else {
      cutter.mesh = opening.mesh;
      cutter.meshIsExact = true;
      cutter.bounds = cutter.mesh.bounds();
    }
    cutter.meshMade = cutter.meshIsExact;
    cutters.push_back(std::move(cutter));
  }
  return withoutRepeats(std::move(cutters));
}

void SolidKernel::subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings)
{
  std::vector<SolidCutter> cutters = cuttersOf(openings);
  if (cutters.empty())
    return;
  std::vector<std::size_t> all(cutters.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i] = i;
  // Listings of one solid share its cut; hosts the exact kernel did not build are cut on
  // their meshes.
  std::unordered_map<const SolidShape*, const ItemGeometry*> cutOnce;
  for (ItemGeometry& h : host) {
    if (!h.solid) {
      if (!h.mesh.isEmpty())
        cutMesh(h, cutters, all);
      continue;
    }
    const auto [done, first] = cutOnce.emplace(h.solid.get(), &h);
    if (!first) {
      h.solid = done->second->solid;
      h.mesh = done->second->mesh;
      continue;
    }
    cutSolid(h, cutters);
  }
}

// The host's solid cut by the cutters near it in one boolean of the exact kernel; past the
// product's exact work, or where the exact cut fails, on the triangles: where planes are cut
// by planes, the mesh kernel's cut is exact too.
void SolidKernel::cutSolid(ItemGeometry& h, std::vector<SolidCutter>& cutters)
{
  const Box3 box = h.solid->bounds;
  std::vector<std::size_t> near;
  for (std::size_t i = 0; i < cutters.size(); ++i)
    if (box.overlaps(cutters[i].bounds, 1e-9 * (1.0 + box.size().x + box.size().y + box.size().z)))
      near.push_back(i);
  if (near.empty())
    return;
  // Planes cut by planes: the mesh kernel's cut of its own solid is exact too, and far cheaper.
  const bool planesOnly = std::all_of(near.begin(), near.end(), [&](std::size_t i) { return cutters[i].meshIsExact; });
  if (planesOnly && h.solid->planarItem) {
    std::vector<ItemGeometry> remade;
    try {
      m_mesh.addItem(*h.solid->planarItem, h.solid->placement, remade);
    } catch (const WorkBudgetSpent&) {
      throw;
    } catch (const GeometryError&) {
      remade.clear(); // the exact solid is cut instead
    }
    if (remade.size() == 1 && !remade.front().mesh.isEmpty()) {
      h.mesh = std::move(remade.front().mesh);
      h.solid.reset();
      cutMesh(h, cutters, near);
      return;
    }
  }
  if (cutExactly(h, cutters, near))
    return;
  Mesh triangles;
  if (placedExactTriangles(h.solid->shape, triangles)) {
    h.mesh = std::move(triangles);
    h.solid.reset();
  } else {
    std::vector<ItemGeometry> one(1);
    std::swap(one.front(), h);
    asMeshes(one);
    std::swap(one.front(), h);
  }
  cutMesh(h, cutters, near);
}

bool SolidKernel::cutExactly(ItemGeometry& h, std::vector<SolidCutter>& cutters, const std::vector<std::size_t>& near)
{
  if (m_exactSpent)
    return false;
  std::size_t faces = faceCount(h.solid->shape);
  TopTools_ListOfShape tools;
  for (const std::size_t i : near) {
    SolidCutter& cutter = cutters[i];
    // An opening from the mesh kernel cuts exact hosts as a faceted solid; one that is no
    // closed solid for the exact kernel (faces meeting at a T-junction) cuts on triangles.
    if (cutter.shape.IsNull() && !cutter.facetedTried) {
      cutter.facetedTried = true;
      try {
        cutter.shape = facetedSolid(cutter.mesh, cutter.label);
      } catch (const Standard_Failure&) {
      } catch (const GeometryError&) {}
    }
    if (cutter.shape.IsNull())
      return false;
    tools.Append(cutter.shape);
    faces += faceCount(cutter.shape);
  }
  if (!chargeExactFaces(faces))
    return false;
  // A solid other listings share stays as it was.
  const auto cutOf = [&](TopoDS_Shape cut) {
    h.solid = std::make_shared<SolidShape>(SolidShape{std::move(cut), h.solid->charged, h.solid->bounds});
  };
  std::optional<std::string> content = cutContent(*h.solid, cutters, near);
  if (content) {
    const auto made = m_cuts.find(*content);
    if (made != m_cuts.end()) {
      const CutSolid& first = *made->second;
      const Transform& here = h.solid->placement;
      cutOf(std::memcmp(&here, &first.hostPlacement, sizeof here) == 0
                ? first.shape
                : transformed(first.shape, here * first.hostPlacement.inverse()));
      return true;
    }
  }
  try {
    TopTools_ListOfShape arguments;
    arguments.Append(h.solid->shape);
    BRepAlgoAPI_Cut cut;
    cut.SetToFillHistory(false);
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
      return false;
    if (content) {
      if (m_cuts.size() >= kMaxBuiltSolids)
        m_cuts.clear();
      m_cuts.emplace(std::move(*content), std::make_unique<CutSolid>(CutSolid{cut.Shape(), h.solid->placement}));
    }
    cutOf(cut.Shape());
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

// The content of a cut: the host's, and each opening's with its placement on the host, where
// all were built from their items' content alone. Hosts and openings repeated under other
// numbers, or copied elsewhere with their openings, are then cut once.
std::optional<std::string> SolidKernel::cutContent(const SolidShape& host, const std::vector<SolidCutter>& cutters,
                                                   const std::vector<std::size_t>& near)
{
  if (!host.content)
    return std::nullopt;
  const auto append = [](std::string& out, const std::string& part) {
    const std::size_t size = part.size();
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out += part;
  };
  std::string content;
  append(content, *host.content);
  const Transform toHost = host.placement.inverse();
  for (const std::size_t i : near) {
    if (!cutters[i].content)
      return std::nullopt;
    append(content, *cutters[i].content);
    const Transform onHost = toHost * cutters[i].placement;
    content.append(reinterpret_cast<const char*>(&onHost), sizeof onHost);
  }
  return content;
}

// The host's mesh cut by the cutters' triangles; a cutter that cannot be meshed costs that
// opening, named once.
void SolidKernel::cutMesh(ItemGeometry& h, std::vector<SolidCutter>& cutters, const std::vector<std::size_t>& near)
{
  std::vector<ItemGeometry> tools;
  for (const std::size_t i : near) {
    SolidCutter& cutter = cutters[i];
    if (!cutter.meshMade) {
      cutter.meshMade = true;
      if (!isMeshable(cutter.bounds))
        m_mesh.leaveOut(GeometryError(cutter.label,
                                      "the opening was not cut: the opening is larger than the solid kernel can mesh"));
      else
        try {
          cutter.mesh = tessellate(cutter.shape, cutter.label);
        } catch (const GeometryError& e) {
          m_mesh.leaveOut(GeometryError(cutter.label, std::string("the opening was not cut: ") + e.what()));
        }
    }
    if (cutter.mesh.isEmpty())
      continue;
    ItemGeometry tool;
    tool.styleItem = cutter.label;
    tool.mesh = cutter.mesh;
    tools.push_back(std::move(tool));
  }
  std::vector<ItemGeometry> one(1);
  std::swap(one.front(), h);
  m_mesh.subtract(one, tools);
  std::swap(one.front(), h);
}

// The exact solids of the items as their triangles from here on.
void SolidKernel::asMeshes(std::vector<ItemGeometry>& items)
{
  for (ItemGeometry& item : items)
    if (item.solid) {
      // A solid that cannot be tessellated costs that item, not the product's others.
      try {
        item.mesh = tessellate(item.solid->shape, item.styleItem);
      } catch (const GeometryError& e) {
        m_mesh.leaveOut(e);
      }
      item.solid.reset();
    }
}

// The exact triangles of a placed solid. Members repeating one section share its solid, only
// placed elsewhere: its triangles are made once, where the solid stands on its own, and
// carried to each place.
bool SolidKernel::placedExactTriangles(const TopoDS_Shape& shape, Mesh& out)
{
  if (shape.Location().IsIdentity())
    return exactTriangles(shape, out);
  const TopoDS_Shape bare = shape.Located(TopLoc_Location());
  auto made = m_exactTriangles.find(bare.TShape().get());
  if (made == m_exactTriangles.end() || made->second->shape.Orientation() != bare.Orientation()) {
    if (m_exactTriangles.size() >= kMaxSweptProfiles)
      m_exactTriangles.clear();
    auto triangles = std::make_unique<ExactTriangles>(ExactTriangles{bare, false, {}});
    triangles->exact = exactTriangles(bare, triangles->mesh);
    made = m_exactTriangles.insert_or_assign(bare.TShape().get(), std::move(triangles)).first;
  }
  const ExactTriangles& local = *made->second;
  if (!local.exact)
    return false;
  const gp_Trsf placed = shape.Location().Transformation();
  out.triangles = local.mesh.triangles;
  out.points.clear();
  out.points.reserve(local.mesh.points.size());
  for (const Vec3& p : local.mesh.points) {
    const gp_Pnt q = gp_Pnt(p.x, p.y, p.z).Transformed(placed);
    out.points.push_back({q.X(), q.Y(), q.Z()});
  }
  return true;
}

// The triangles of every face, read in double precision from the kernel's triangulation.
// A face the mesher left without triangles is named as left out, unless it is a sliver thinner
// than the deviation; so is a solid too large for its deviation, which is cut more coarsely.
Mesh SolidKernel::tessellate(const TopoDS_Shape& shape, std::uint64_t label)
{
  Mesh polygonal;
  if (placedExactTriangles(shape, polygonal)) {
    closeShell(polygonal);
    return polygonal;
  }
  const double asked = m_tessellation.deviation > 0 ? m_tessellation.deviation : 0.5;
  const double linear = deviationWithinCeiling(shape, asked);
  if (linear > asked)
    m_mesh.leaveOut(
        GeometryError(label, "the solid is tessellated more coarsely than its deviation asks: it is too large for it",
                      ItemOutcome::DrawnAnotherWay));
  const double angular = 2 * kPi / std::max(3u, m_tessellation.minPerCircle);
  try {
    // A solid that members repeating one section share is triangulated already.
    if (!BRepTools::Triangulation(shape, linear))
      BRepMesh_IncrementalMesh mesher(shape, linear, false, angular, false);
  } catch (const Standard_Failure&) {
    throw GeometryError(label, "the solid kernel could not tessellate the solid");
  }
  Mesh mesh;
  unsigned untriangulated = 0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) {
      if (!isSliver(face, linear))
        ++untriangulated;
      continue;
    }
    const gp_Trsf placed = location.Transformation();
    const auto base = static_cast<std::uint32_t>(mesh.points.size());
    for (int i = 1; i <= triangulation->NbNodes(); ++i) {
      const gp_Pnt p = triangulation->Node(i).Transformed(placed);
      mesh.points.push_back({p.X(), p.Y(), p.Z()});
    }
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      if (reversed)
        std::swap(b, c);
      const std::array<std::uint32_t, 3> t{base + a - 1, base + b - 1, base + c - 1};
      if (!isFlat(mesh, t))
        mesh.triangles.push_back(t);
    }
  }
  if (untriangulated > 0)
    m_mesh.leaveOut(
        GeometryError(label, std::to_string(untriangulated) + " face(s) of the solid could not be tessellated"));
  closeShell(mesh);
  return mesh;
}

// Each face's triangles come with points of their own, and the slivers a cut leaves have
// triangles of no area, which are dropped: their neighbours would keep sides that nothing
// meets. The faces are welded within the model's precision and split where a corner of one
// lies inside a side of the next, for section caps to close.
void SolidKernel::closeShell(Mesh& mesh) const
{
  const Vec3 size = mesh.bounds().size();
  const double extent = std::max({size.x, size.y, size.z, 1e-9});
  closeSeams(mesh, std::max(1e-9 * extent, std::min(m_tessellation.precision, 1e-4 * extent)));
}

void SolidKernel::finish(std::vector<ItemGeometry>& items)
{
  m_mesh.releaseDrawnNotes();
  // A solid that several listings share is meshed once; each listing pays for its points.
  std::unordered_map<const SolidShape*, Mesh> meshed;
  for (ItemGeometry& item : items)
    if (item.solid) {
      auto made = meshed.find(item.solid.get());
      if (made == meshed.end()) {
        if (!isMeshable(item.solid->bounds))
          throw GeometryError(item.styleItem, "the solid is larger than the solid kernel can mesh");
        made = meshed.emplace(item.solid.get(), Mesh()).first;
        // A solid that cannot be tessellated costs that item, not the product's others.
        try {
          made->second = tessellate(item.solid->shape, item.styleItem);
        } catch (const GeometryError& e) {
          m_mesh.leaveOut(e);
        }
      }
      const std::size_t points = made->second.points.size();
      m_mesh.budget().chargePoints(item.styleItem, points - std::min(points, item.solid->charged));
      item.mesh = made->second;
      item.solid.reset();
    }
}

} // namespace ifcimport
