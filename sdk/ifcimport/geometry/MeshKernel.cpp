#include "geometry/MeshKernel.h"

#include "geometry/CutSlivers.h"
#include "geometry/DirectrixSweep.h"
#include "geometry/FaceSetTriangles.h"
#include "geometry/FlatFaces.h"
#include "geometry/GeometryError.h"
#include "geometry/MeshBoolean.h"
#include "geometry/MeshSeams.h"
#include "geometry/RepeatedFaces.h"
#include "geometry/RequiredRecords.h"
#include "geometry/ShellOrientation.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <tuple>

namespace ifcimport {
namespace {

// A face whose bounds cross is cut at corners its neighbours, which share the sides they lie
// on, lack: the corners are put into those sides, so that the faces meet corner to corner.
void meetAtCutCorners(Mesh& mesh)
{
  const Vec3 size = mesh.bounds().size();
  closeSeams(mesh, 1e-9 * std::max({size.x, size.y, size.z}));
}

// What a set of faces leaves unmatched as its faces are filled one by one: a face whose bounds
// cross is cut at corners its neighbours lack, and a face of no area (its corners on one line,
// as exporters write between two faces that meet along it with corners of their own) is left
// out with the corners it held. Either way the corners go into the sides of the neighbours.
class FaceSeams
{
public:
  // Fills the face into the mesh and notes what it leaves unmatched.
  RegionFill add(Mesh& mesh, const Polyline3& outer, const std::vector<Polyline3>& holes)
  {
    const std::size_t before = mesh.triangles.size();
    const RegionFill fill = addPlanarFace(mesh, outer, holes);
    m_cut = m_cut || fill == RegionFill::OuterLessHoles;
    m_flat = m_flat || (outer.size() >= 3 && mesh.triangles.size() == before);
    return fill;
  }
  bool unmatched() const { return m_cut || m_flat; }

private:
  bool m_cut = false, m_flat = false;
};

void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d)
{
  const auto base = static_cast<std::uint32_t>(mesh.points.size());
  mesh.points.insert(mesh.points.end(), {a, b, c, d});
  mesh.triangles.push_back({base, base + 1, base + 2});
  mesh.triangles.push_back({base, base + 2, base + 3});
}

// A box whose faces are each two triangles over one diagonal written as the booleans take a
// quad: the face on a half-space's plane, split along a diagonal, would split the cut face
// of the solid along it too.
Mesh quadBox(Vec3 min, Vec3 max)
{
  const auto at = [&](int x, int y, int z) { return Vec3{x ? max.x : min.x, y ? max.y : min.y, z ? max.z : min.z}; };
  Mesh mesh;
  addQuad(mesh, at(0, 0, 0), at(0, 1, 0), at(1, 1, 0), at(1, 0, 0));
  addQuad(mesh, at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1));
  addQuad(mesh, at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1));
  addQuad(mesh, at(0, 1, 0), at(0, 1, 1), at(1, 1, 1), at(1, 1, 0));
  addQuad(mesh, at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0));
  addQuad(mesh, at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1));
  return mesh;
}

// A flat cap of the region at height z, facing up or down.
// A region's triangles, by its points and the corners made where its loops cross.
struct Cap
{
  explicit Cap(const Region& region) : triangles(triangulate(region, made)) {}

  std::vector<MadeCorner> made;
  std::vector<std::array<std::uint32_t, 3>> triangles;
};

void addCap(Mesh& mesh, const Region& region, const Cap& cap, const Transform& at, bool up)
{
  const auto base = static_cast<std::uint32_t>(mesh.points.size());
  auto add = [&](const std::vector<Vec2>& loop) {
    for (const Vec2& p : loop)
      mesh.points.push_back(at.point({p.x, p.y, 0}));
  };
  add(region.outer);
  for (const auto& hole : region.holes)
    add(hole);
  for (const MadeCorner& m : cap.made)
    mesh.points.push_back(at.point({m.at.x, m.at.y, 0}));
  for (const auto& t : cap.triangles)
    mesh.triangles.push_back(up ? std::array<std::uint32_t, 3>{base + t[0], base + t[1], base + t[2]}
                                : std::array<std::uint32_t, 3>{base + t[0], base + t[2], base + t[1]});
}

// A tube of rings: each ring has the same point count; closed rings join their ends.
void addRingWalls(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, bool closed)
{
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    const auto& a = rings[r];
    const auto& b = rings[r + 1];
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!closed && i + 1 == n)
        break;
      const std::size_t j = (i + 1) % n;
      addQuad(mesh, a[i], a[j], b[j], b[i]);
    }
  }
}

// A solid of a counter-clockwise base loop at z = 0 and an apex above it.
Mesh apexOver(const Polyline3& base, Vec3 apex)
{
  Mesh mesh;
  if (!(apex.z > 0.0) || base.size() < 3)
    return mesh;
  addPlanarFace(mesh, Polyline3(base.rbegin(), base.rend()), {});
  const auto top = static_cast<std::uint32_t>(mesh.points.size());
  mesh.points.push_back(apex);
  const auto first = static_cast<std::uint32_t>(mesh.points.size());
  mesh.points.insert(mesh.points.end(), base.begin(), base.end());
  const auto n = static_cast<std::uint32_t>(base.size());
  for (std::uint32_t i = 0; i < n; ++i)
    mesh.triangles.push_back({first + i, first + (i + 1) % n, top});
  return mesh;
}

bool isFinite(const Transform& t)
{
  for (const Vec3& v : {t.x, t.y, t.z, t.origin})
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return false;
  return true;
}

// A bounded half-space's boundary that cuts nothing would leave its solid whole without a
// word: one that is not a number, beyond any model's extent or without area is refused.
void checkBoundary(std::uint64_t label, const std::vector<Vec2>& outer)
{
  constexpr double kFarthest = 1e15;
  double extent = 0.0;
  for (const Vec2& p : outer) {
    if (!(std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest))
      throw GeometryError(label, "the bounded half-space's boundary is not given in finite numbers of model size");
    extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  }
  if (outer.size() < 3 || !(std::fabs(signedArea(outer)) > 1e-12 * extent * extent))
    throw GeometryError(label, "the bounded half-space's boundary encloses no area");
}

// Curves by name; a solid swept along a curve (IfcSurfaceCurveSweptAreaSolid) is no curve.
bool isCurve(std::string_view entity)
{
  constexpr std::string_view solid = "SOLID";
  const bool isSolid = entity.size() >= solid.size() && entity.substr(entity.size() - solid.size()) == solid;
  return !isSolid && entity.find("CURVE") != std::string_view::npos;
}

// A hash of the side from one point to the other by their coordinates exactly (zero and minus
// zero alike): equal sides give equal hashes.
std::uint64_t sideHash(Vec3 a, Vec3 b)
{
  std::uint64_t h = 0;
  for (double v : {a.x, a.y, a.z, b.x, b.y, b.z}) {
    v += 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h ^= bits + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  }
  return h;
}

// Whether some face runs each of its sides twice or more one way and once fewer back, as a
// face that others cover again does, by hashes of the sides: faces turned differently run
// sides twice one way alone, and solids that meet along an edge run it as often each way.
bool mayCoverAgain(const std::vector<MeshKernel::FaceLoops>& faces)
{
  const auto forEachSide = [](const MeshKernel::FaceLoops& face, auto&& visit) {
    for (const Polyline3* loop : {&face.outer})
      for (std::size_t i = 0; loop->size() >= 3 && i < loop->size(); ++i)
        visit((*loop)[i], (*loop)[(i + 1) % loop->size()]);
    for (const Polyline3& hole : face.holes)
      for (std::size_t i = 0; hole.size() >= 3 && i < hole.size(); ++i)
        visit(hole[i], hole[(i + 1) % hole.size()]);
  };
  std::vector<std::uint64_t> sides;
  for (const MeshKernel::FaceLoops& face : faces)
    forEachSide(face, [&](Vec3 a, Vec3 b) { sides.push_back(sideHash(a, b)); });
  std::sort(sides.begin(), sides.end());
  const auto runs = [&](std::uint64_t side) {
    const auto [first, last] = std::equal_range(sides.begin(), sides.end(), side);
    return static_cast<std::size_t>(last - first);
  };
  for (const MeshKernel::FaceLoops& face : faces) {
    bool again = face.outer.size() >= 3;
    forEachSide(face, [&](Vec3 a, Vec3 b) {
      const std::size_t along = again ? runs(sideHash(a, b)) : 0;
      again = again && along >= 2 && runs(sideHash(b, a)) + 1 == along;
    });
    if (again)
      return true;
  }
  return false;
}

// The faces' loops as corner numbers, corners one where they coincide exactly, as the points
// a file shares between faces do: the points sorted, each run of equal ones one corner.
std::vector<std::vector<std::vector<std::uint32_t>>> cornerLoops(const std::vector<MeshKernel::FaceLoops>& faces)
{
  struct Point
  {
    Vec3 at;
    std::uint32_t order;
  };
  std::vector<Point> points;
  for (const MeshKernel::FaceLoops& face : faces) {
    if (face.outer.empty())
      continue;
    for (const Vec3& p : face.outer)
      points.push_back({p, static_cast<std::uint32_t>(points.size())});
    for (const Polyline3& hole : face.holes)
      for (const Vec3& p : hole)
        points.push_back({p, static_cast<std::uint32_t>(points.size())});
  }
  const auto before = [](const Vec3& a, const Vec3& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  };
  std::vector<std::uint32_t> corner(points.size());
  std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) { return before(a.at, b.at); });
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0 && before(points[i - 1].at, points[i].at))
      ++count;
    corner[points[i].order] = count;
  }
  std::vector<std::vector<std::vector<std::uint32_t>>> out;
  out.reserve(faces.size());
  std::uint32_t next = 0;
  const auto numbered = [&](const Polyline3& loop) {
    std::vector<std::uint32_t> ids(corner.begin() + next, corner.begin() + next + loop.size());
    next += static_cast<std::uint32_t>(loop.size());
    return ids;
  };
  for (const MeshKernel::FaceLoops& face : faces) {
    auto& loops = out.emplace_back();
    if (face.outer.empty())
      continue;
    loops.push_back(numbered(face.outer));
    for (const Polyline3& hole : face.holes)
      loops.push_back(numbered(hole));
  }
  return out;
}

} // namespace

const char* const kCrossesItself =
    "its profile's curves cross too often to be sorted out, and its faces cross one another";

Mesh extrudeRegion(const Region& region, Vec3 direction, double depth)
{
  Mesh mesh;
  const Vec3 offset = direction * depth;
  const Cap cap(region);
  // Two caps of the loops' points, and a quad of four points along each side.
  std::size_t loopPoints = region.outer.size();
  for (const auto& hole : region.holes)
    loopPoints += hole.size();
  mesh.points.reserve(6 * loopPoints + 2 * cap.made.size());
  mesh.triangles.reserve(2 * cap.triangles.size() + 2 * loopPoints);
  Transform top;
  top.origin = offset;
  addCap(mesh, region, cap, Transform{}, false);
  addCap(mesh, region, cap, top, true);
  auto walls = [&](const std::vector<Vec2>& loop) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
      const Vec3 a0{a.x, a.y, 0}, b0{b.x, b.y, 0};
      addQuad(mesh, a0, b0, b0 + offset, a0 + offset);
    }
  };
  walls(region.outer);
  for (const auto& hole : region.holes)
    walls(hole);
  if (offset.z < 0.0) // extruded downwards: the faces point inwards
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

Mesh boxMesh(Vec3 min, Vec3 max)
{
  Region r;
  r.outer = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  Mesh mesh = extrudeRegion(r, {0, 0, 1}, max.z - min.z);
  for (Vec3& p : mesh.points)
    p.z += min.z;
  return mesh;
}

// The outer shell of a B-rep and its voids, each void facing into itself whichever way its
// faces were written.
Mesh MeshKernel::brep(const IfcRecord& item, const std::function<Mesh(const IfcRecord& shell)>& shellMesh)
{
  Mesh mesh = shellMesh(requiredRecord(m_table, item, 0, "the B-rep has no shell", m_connectedFaceSet));
  if (item.entity.size() > 9 && item.entity.view().compare(item.entity.size() - 9, 9, "WITHVOIDS") == 0)
    for (const IfcValue& named : item.arg(1).items()) {
      // A void that cannot be made is left out alone, and named: the solid is drawn without it.
      const IfcRecord* voidShell = m_table.deref(named);
      std::string why;
      try {
        if (!voidShell)
          why = "#" + std::to_string(named.untyped().label) +
                ", a void it names, is not in the file or could not be read";
        else if (!voidShell->is("IFCCLOSEDSHELL"))
          why = "its void #" + std::to_string(voidShell->label) + " is an " + std::string(voidShell->entity) +
                ", not a closed shell";
        else {
          Mesh hollow = shellMesh(*voidShell);
          if (hollow.isEmpty())
            why = "its void #" + std::to_string(voidShell->label) + " has no faces";
          if (hollow.volume() > 0.0)
            for (auto& t : hollow.triangles)
              std::swap(t[1], t[2]);
          mesh.append(hollow);
        }
      } catch (const GeometryError& e) {
        if (dynamic_cast<const WorkBudgetSpent*>(&e) || dynamic_cast<const NestingTooDeep*>(&e))
          throw;
        why = "its void #" + std::to_string(voidShell->label) + " cannot be made: " + e.what();
      }
      if (!why.empty())
        leaveOutOnce(GeometryError(item.label, why + ": the solid is drawn without it"));
    }
  return mesh;
}

Mesh MeshKernel::advancedShell(const IfcRecord& shell)
{
  Mesh mesh;
  // Faces on planes are cut from their bounds alone, as the faces of a faceted B-rep. A face
  // that cannot be made is left out and named; the others still show the solid. A face the
  // shell lists again would be drawn over itself.
  std::unordered_set<std::uint64_t> made;
  for (const IfcRecord* face : m_table.refs(shell, 0)) {
    if (!made.insert(face->label).second)
      continue;
    try {
      mesh.append(this->face(*face));
      // Faces of many points each are refused as they come, not once all are made.
      m_budget.checkPoints(shell.label, mesh.points.size());
    } catch (const WorkBudgetSpent&) {
      throw;
    } catch (const GeometryError& e) {
      m_leftOut.push_back(e);
    } catch (const std::exception&) {
      // A failure of the library underneath costs this face, not the solid.
      m_leftOut.emplace_back(face->label, "the face could not be made");
    }
  }
  return mesh;
}

// A face on a plane is cut from its bounds alone, as the faces of a faceted B-rep.
Mesh MeshKernel::face(const IfcRecord& face)
{
  const IfcRecord* surface =
      face.is("IFCFACE") ? nullptr : &requiredRecord(m_table, face, 1, "the face has no surface");
  return !surface || surface->is("IFCPLANE") ? faceSet({&face}) : m_faces.face(face);
}

std::vector<GeometryError> MeshKernel::takeLeftOut()
{
  std::vector<GeometryError> taken;
  taken.swap(m_leftOut);
  m_toldFillNotes.clear();
  for (GeometryError& cut : m_curves.takeCut())
    taken.push_back(std::move(cut));
  for (GeometryError& told : m_profiles.takeTold())
    taken.push_back(std::move(told));
  return taken;
}

MeshKernel::FaceLoops MeshKernel::loopsOf(const IfcRecord& face)
{
  // A bound or a loop the file does not give would leave the face another shape (a hole
  // filled, a hole taken for the outline): the face is refused.
  FaceLoops loops;
  for (const IfcReference reference : m_table.references(face, 0, face.arg(0))) {
    const IfcRecord* bound = requiredRecord(m_table, face, 0, reference);
    if (!bound)
      continue;
    Polyline3 points = m_faces.loop(requiredRecord(m_table, *bound, 0, "the face bound has no loop"));
    if (textOf(bound->arg(1)) == "F")
      std::reverse(points.begin(), points.end());
    if (bound->is("IFCFACEOUTERBOUND") || loops.outer.empty()) {
      if (!loops.outer.empty())
        loops.holes.push_back(std::move(loops.outer));
      loops.outer = std::move(points);
    } else
      loops.holes.push_back(std::move(points));
  }
  return loops;
}

Mesh MeshKernel::faceSet(const std::vector<const IfcRecord*>& faces)
{
  Mesh mesh;
  FaceSeams seams;
  for (const IfcRecord* face : faces) {
    const FaceLoops loops = loopsOf(*face);
    tellFill(face->label, seams.add(mesh, loops.outer, loops.holes));
  }
  if (seams.unmatched())
    meetAtCutCorners(mesh);
  return mesh;
}

// A shell's faces; where they close, all turned out of the solid whichever way the file
// turned each (Revit writes the faces of its surface models so). A face that others cover
// again leaves each of its sides run once too often, and the shell open: the faces of a shell
// that does not close are looked at for copies. A face that cannot be made is left out and
// named; the others still show the solid.
Mesh MeshKernel::shell(const IfcRecord& shell)
{
  const std::vector<const IfcRecord*> faces = m_table.refs(shell, 0);
  std::vector<FaceLoops> loops;
  loops.reserve(faces.size());
  Mesh mesh;
  std::vector<std::size_t> firstTriangle; // of each face, and the end
  firstTriangle.reserve(faces.size() + 1);
  FaceSeams seams;
  for (const IfcRecord* face : faces) {
    try {
      loops.push_back(loopsOf(*face));
    } catch (const WorkBudgetSpent&) {
      throw;
    } catch (const GeometryError& e) {
      m_leftOut.push_back(e);
      loops.emplace_back();
    }
    firstTriangle.push_back(mesh.triangles.size());
    tellFill(face->label, seams.add(mesh, loops.back().outer, loops.back().holes));
  }
  firstTriangle.push_back(mesh.triangles.size());
  // The corners a crossing makes, or a face of no area held, go into the neighbours' sides,
  // which splits their triangles: such a shell is closed that way rather than looked at for
  // faces written twice.
  if (seams.unmatched()) {
    meetAtCutCorners(mesh);
    orientClosedShell(mesh);
    return mesh;
  }
  ShellSides sides;
  orientClosedShell(mesh, &sides);
  if (!sides.runOnceTooOften || !mayCoverAgain(loops))
    return mesh;
  const std::vector<bool> covered = facesCoveredAgain(cornerLoops(loops));
  if (std::find(covered.begin(), covered.end(), true) == covered.end())
    return mesh;
  std::size_t kept = 0;
  for (std::size_t f = 0; f < faces.size(); ++f)
    for (std::size_t t = firstTriangle[f]; t < firstTriangle[f + 1] && !covered[f]; ++t)
      mesh.triangles[kept++] = mesh.triangles[t];
  mesh.triangles.resize(kept);
  mesh.dropUnusedPoints();
  orientClosedShell(mesh);
  return mesh;
}

// The coordinates of a face set, which it cannot be made without.
Polyline3 MeshKernel::faceSetPoints(const IfcRecord& item) const
{
  const IfcRecord* list = m_placements.named(item, 0);
  if (!list)
    throw GeometryError(item.label, "the face set has no coordinates");
  Polyline3 points = m_placements.pointList(list);
  if (points.size() > UINT32_MAX)
    throw GeometryError(item.label, "the face set has too many coordinates");
  return points;
}

Mesh MeshKernel::triangulatedFaceSet(const IfcRecord& item)
{
  Mesh mesh;
  mesh.points = faceSetPoints(item);
  // A triangle that names no point of the list, or not three, is left out alone.
  FaceSetTriangles triangles = faceSetTriangles(item.arg(3), mesh.points.size());
  mesh.triangles = std::move(triangles.triangles);
  if (const std::size_t n = triangles.unreadable)
    m_leftOut.emplace_back(item.label, "of its " + std::to_string(triangles.kept.size()) + " triangles, " +
                                           std::to_string(n) + (n == 1 ? " names" : " name") +
                                           " no three points of its coordinate list: " +
                                           (n == 1 ? "it is left out" : "they are left out"));
  // A face set whose faces close is a solid whatever its flag says, turned out of itself as a
  // closed shell is, whichever way the file turned its faces: written inside out, its volume
  // came out negative, and a boolean took its inside for its outside. The faces keep their
  // order, for their colours.
  orientClosedShell(mesh);
  return mesh;
}

Mesh MeshKernel::polygonalFaceSet(const IfcRecord& item)
{
  const Polyline3 coords = faceSetPoints(item);
  auto indexesOf = [&](const IfcValue& indexes, std::uint64_t label) {
    std::vector<std::uint32_t> loop;
    if (indexes.kind != IfcValue::Kind::List)
      throw GeometryError(label, "a face has no index list");
    for (const IfcValue& value : indexes.items()) {
      const std::optional<std::size_t> index = listIndex(value, coords.size());
      if (!index || *index > UINT32_MAX)
        throw GeometryError(label, "a face index is not a whole number within the coordinate list");
      loop.push_back(static_cast<std::uint32_t>(*index));
    }
    return loop;
  };
  // A face that names no point of the list is left out alone, and named.
  std::vector<const IfcRecord*> faceRecords;
  std::vector<std::vector<std::vector<std::uint32_t>>> faces; // each face's loops, the outer first
  for (const IfcRecord* face : m_table.refs(item, 2))
    try {
      std::vector<std::vector<std::uint32_t>> loops{indexesOf(face->arg(0), face->label)};
      for (const IfcValue& inner : face->arg(1).items())
        loops.push_back(indexesOf(inner, face->label));
      faces.push_back(std::move(loops));
      faceRecords.push_back(face);
    } catch (const GeometryError& e) {
      m_leftOut.emplace_back(e.label(), std::string(e.what()) + ": the face is left out");
    }
  auto pointsOf = [&](const std::vector<std::uint32_t>& loop) {
    Polyline3 points;
    for (const std::uint32_t index : loop)
      points.push_back(coords[index]);
    return points;
  };
  // A face listed again would be drawn over the first.
  const std::vector<bool> repeated = repeatedFaces(faces);
  Mesh mesh;
  FaceSeams seams;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    if (repeated[f])
      continue;
    std::vector<Polyline3> holes;
    for (std::size_t l = 1; l < faces[f].size(); ++l)
      holes.push_back(pointsOf(faces[f][l]));
    tellFill(faceRecords[f]->label, seams.add(mesh, pointsOf(faces[f].front()), holes));
  }
  if (seams.unmatched())
    meetAtCutCorners(mesh);
  orientClosedShell(mesh); // as a triangulated face set is
  return mesh;
}

Extrusion extrusionOf(const IfcRecord& item, const Placements& placements)
{
  Extrusion e;
  // The profile's kind is the profiles' to name.
  e.profile = placements.named(item, 0);
  if (!e.profile)
    throw GeometryError(item.label, "the extrusion has no profile");
  e.direction = placements.direction(item, 2, {0, 0, 1});
  e.depth = realOf(item.arg(3), 0.0);
  if (!(e.depth > 0.0) || std::fabs(e.direction.z) < 1e-12)
    throw EmptySolid(item.label, "the extrusion has no depth");
  return e;
}

namespace {

// Whether two lists of regions have the same loops with the same numbers of points, so that
// one can turn into the other point for point.
bool matchPointForPoint(const std::vector<Region>& a, const std::vector<Region>& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].outer.size() != b[r].outer.size() || a[r].holes.size() != b[r].holes.size())
      return false;
    for (std::size_t i = 0; i < a[r].holes.size(); ++i)
      if (a[r].holes[i].size() != b[r].holes[i].size())
        return false;
  }
  return true;
}

} // namespace

Mesh MeshKernel::extrusion(const IfcRecord& item)
{
  const Extrusion e = extrusionOf(item, m_placements);
  Mesh mesh;
  if (item.is("IFCEXTRUDEDAREASOLIDTAPERED"))
    mesh = taperedExtrusion(item, *e.profile, e.direction * e.depth);
  else
    for (const Region& region : m_profiles.regions(*e.profile))
      mesh.append(extrudeRegion(region, e.direction, e.depth));
  mesh.transform(m_placements.axisPlacement(item, 1));
  return mesh;
}

// The start profile at the base and the end profile at the top, joined point to point.
Mesh MeshKernel::taperedExtrusion(const IfcRecord& item, const IfcRecord& profile, Vec3 offset)
{
  const IfcRecord* endProfile = m_placements.named(item, 4);
  if (!endProfile)
    throw GeometryError(item.label, "the tapered extrusion has no end profile");
  const std::vector<Region> starts = m_profiles.regions(profile), ends = m_profiles.regions(*endProfile);
  if (!matchPointForPoint(starts, ends))
    throw GeometryError(item.label, "the tapered extrusion's profiles do not match point for point");
  Mesh mesh;
  for (std::size_t r = 0; r < starts.size(); ++r) {
    Transform top;
    top.origin = offset;
    addCap(mesh, starts[r], Cap(starts[r]), Transform{}, false);
    addCap(mesh, ends[r], Cap(ends[r]), top, true);
    auto walls = [&](const std::vector<Vec2>& bottom, const std::vector<Vec2>& upper) {
      std::vector<std::vector<Vec3>> rings(2);
      for (const Vec2& p : bottom)
        rings[0].push_back({p.x, p.y, 0});
      for (const Vec2& p : upper)
        rings[1].push_back(Vec3{p.x, p.y, 0} + offset);
      addRingWalls(mesh, rings, true);
    };
    walls(starts[r].outer, ends[r].outer);
    for (std::size_t h = 0; h < starts[r].holes.size(); ++h)
      walls(starts[r].holes[h], ends[r].holes[h]);
  }
  if (offset.z < 0.0)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

// A revolution turns its profile about the axis; a tapered one turns into its end profile on
// the way, point for point.
Mesh MeshKernel::revolution(const IfcRecord& item)
{
  const IfcRecord* profile = m_placements.named(item, 0);
  const IfcRecord* axis = m_placements.named(item, 2);
  if (!profile || !axis)
    throw GeometryError(item.label, "the revolution has no profile or no axis");
  const std::vector<Region> starts = m_profiles.regions(*profile);
  std::vector<Region> ends = starts;
  if (item.is("IFCREVOLVEDAREASOLIDTAPERED")) {
    const IfcRecord* endProfile = m_placements.named(item, 4);
    if (!endProfile)
      throw GeometryError(item.label, "the tapered revolution has no end profile");
    ends = m_profiles.regions(*endProfile);
    if (!matchPointForPoint(starts, ends))
      throw GeometryError(item.label, "the tapered revolution's profiles do not match point for point");
  }
  // Past a full turn a revolution sweeps the same solid again.
  const double angle = std::clamp(realOf(item.arg(3), 0.0) * m_curves.angleUnit(), -2 * kPi, 2 * kPi);
  if (!(std::fabs(angle) > 0.0))
    throw EmptySolid(item.label, "the revolution has no angle");
  const std::pair<Vec3, Vec3> axisLine = m_placements.axisOfRevolution(*axis, {0, 1, 0});
  const Vec3 origin = axisLine.first, dir = axisLine.second;
  Mesh mesh;
  for (std::size_t r = 0; r < starts.size(); ++r) {
    const Region& region = starts[r];
    const Region& end = ends[r];
    double radius = 0.0;
    for (const Region* shape : {&region, &end})
      for (const Vec2& p : shape->outer)
        radius = std::max(radius, length(cross(Vec3{p.x, p.y, 0} - origin, dir)));
    // Each step of the sweep makes a quad of four points per profile point.
    std::size_t loopPoints = region.outer.size();
    for (const auto& hole : region.holes)
      loopPoints += hole.size();
    // The per-circle ceiling bounds full turns; a sweep about a far axis is a sliver of a
    // circle and keeps the deviation while the product's budget has room for it.
    unsigned steps = m_curves.tessellation().segmentsWithinDeviation(radius, std::fabs(angle));
    if (!m_budget.hasRoomFor(4 * std::size_t(steps) * loopPoints))
      steps = m_curves.segments(item, radius, std::fabs(angle));
    m_budget.checkPoints(item.label, 4 * std::size_t(steps) * loopPoints);
    auto rotate = [&](Vec3 p, double t) {
      // Rodrigues' rotation about the axis through origin.
      const Vec3 v = p - origin;
      return origin + v * std::cos(t) + cross(dir, v) * std::sin(t) + dir * (dot(dir, v) * (1 - std::cos(t)));
    };
    auto sweepLoop = [&](const std::vector<Vec2>& loop, const std::vector<Vec2>& endLoop) {
      std::vector<std::vector<Vec3>> rings;
      for (unsigned s = 0; s <= steps; ++s) {
        const double along = double(s) / steps;
        std::vector<Vec3> ring;
        for (std::size_t i = 0; i < loop.size(); ++i) {
          const Vec2 p = loop[i] + (endLoop[i] - loop[i]) * along;
          ring.push_back(rotate({p.x, p.y, 0}, angle * along));
        }
        rings.push_back(std::move(ring));
      }
      Mesh walls;
      addRingWalls(walls, rings, true);
      if (angle < 0)
        for (auto& t : walls.triangles)
          std::swap(t[1], t[2]);
      mesh.append(walls);
    };
    sweepLoop(region.outer, end.outer);
    for (std::size_t h = 0; h < region.holes.size(); ++h)
      sweepLoop(region.holes[h], end.holes[h]);
    if (std::fabs(angle) < 2 * kPi - 1e-9) {
      Mesh caps;
      addCap(caps, region, Cap(region), Transform{}, angle < 0);
      Mesh endCap;
      addCap(endCap, end, Cap(end), Transform{}, angle > 0);
      for (Vec3& p : endCap.points)
        p = rotate(p, angle);
      caps.append(endCap);
      mesh.append(caps);
    }
  }
  // The sweep's sense depends on which side of the axis the profile lies: face outwards.
  if (mesh.volume() < 0)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  mesh.transform(m_placements.axisPlacement(item, 1));
  return mesh;
}

// A disk swept along a curve, an inner tube when hollow.
Mesh MeshKernel::sweptDisk(const IfcRecord& item)
{
  const IfcRecord* directrix = optionalRecord(m_table, item, 0);
  const double radius = realOf(item.arg(1), 0.0), inner = realOf(item.arg(2), 0.0);
  if (!directrix || !(radius > 0.0))
    throw GeometryError(item.label, "the swept disk has no path or no radius");
  if (!(inner < radius))
    throw GeometryError(item.label, "the swept disk's inner radius is not less than its radius");
  const double unset = std::numeric_limits<double>::quiet_NaN();
  Polyline3 path = m_curves.polylineBetween(*directrix, realOf(item.arg(3), unset), realOf(item.arg(4), unset));
  if (path.size() < 2)
    throw GeometryError(item.label, "the swept disk's path is too short");
  const unsigned n = std::max(3u, m_curves.tessellation().segments(radius, 2 * kPi));
  return sweepDiskAlongPath(radius, std::max(inner, 0.0), n, std::move(path), sweepCut(item.label), item.label);
}

// How the directrix sweeps are cut: at the curves' deviation, the product's budget asked
// before each is built.
SweepCut MeshKernel::sweepCut(std::uint64_t label) const
{
  return {m_curves.tessellation(), [this, label](std::size_t points) { m_budget.checkPoints(label, points); }};
}

// A profile swept along a curve, square to it, its x axis along the reference surface's
// normal where the path passes (a plane's is one direction) or along the fixed reference
// direction.
Mesh MeshKernel::directrixSweep(const IfcRecord& item)
{
  const IfcRecord* profile = m_placements.named(item, 0);
  const IfcRecord* directrix = optionalRecord(m_table, item, 2);
  const IfcRecord* reference = m_placements.named(item, 5); // a direction or a surface, told below
  if (!profile || !directrix || !reference)
    throw GeometryError(item.label, "the sweep has no profile, path or reference");
  Vec3 axis;
  ReferenceAlongPath normal;
  if (!item.is("IFCSURFACECURVESWEPTAREASOLID"))
    axis = m_placements.direction(reference, {0, 0, 1});
  else if (reference->is("IFCPLANE"))
    axis = m_placements.axisPlacement(*reference, 0).z;
  else
    normal = curvedSurfaceNormal(*reference);
  const double unset = std::numeric_limits<double>::quiet_NaN();
  const Polyline3 path = m_curves.polylineBetween(*directrix, realOf(item.arg(3), unset), realOf(item.arg(4), unset));
  const std::vector<Region> regions = m_profiles.regions(*profile);
  Mesh mesh = normal ? sweepAlongPath(regions, path, normal, sweepCut(item.label), item.label)
                     : sweepAlongPath(regions, path, axis, sweepCut(item.label), item.label);
  mesh.transform(m_placements.axisPlacement(item, 1));
  return mesh;
}

// The normal of a curved reference surface at a point of a path on it, given the path's
// direction there. A surface of linear extrusion's is the curve's direction crossed with the
// extrusion's (the path running with its curve), which holds wherever the path runs across
// the extrusion, also past the ends of a trimmed curve; a cylinder's points away from its axis.
ReferenceAlongPath MeshKernel::curvedSurfaceNormal(const IfcRecord& surface)
{
  if (surface.is("IFCSURFACEOFLINEAREXTRUSION")) {
    const Transform position = m_placements.axisPlacement(surface, 1);
    const Vec3 extrusion = normalized(position.vector(m_placements.direction(surface, 2, {0, 0, 1})));
    return [extrusion](Vec3, Vec3 tangent) { return cross(tangent, extrusion); };
  }
  if (surface.is("IFCCYLINDRICALSURFACE")) {
    const Transform position = m_placements.axisPlacement(surface, 0);
    return [position](Vec3 at, Vec3) {
      const Vec3 out = at - position.origin;
      return out - position.z * dot(out, position.z);
    };
  }
  throw GeometryError(surface.label,
                      "the sweep's reference surface is not a plane, a cylinder or a surface of linear extrusion");
}

// Profiles placed along an alignment at their stations, joined ring to ring.
Mesh MeshKernel::sectionedSolid(const IfcRecord& item)
{
  const IfcRecord* directrix = optionalRecord(m_table, item, 0);
  const std::vector<const IfcRecord*> sections = requiredRecords(m_table, item, 1);
  const std::vector<const IfcRecord*> positions = requiredRecords(m_table, item, 2);
  if (!directrix || !directrix->is("IFCALIGNMENTCURVE"))
    throw GeometryError(item.label, "the sectioned solid's directrix is not an alignment curve");
  if (sections.size() < 2 || sections.size() != positions.size())
    throw GeometryError(item.label, "the sectioned solid needs matching sections and positions");
  std::vector<std::vector<Region>> profiles;
  for (const IfcRecord* s : sections) {
    profiles.push_back(m_profiles.regions(*s));
    if (profiles.back().empty())
      throw GeometryError(s->label, "the section has no profile");
  }
  // Rings are joined point to point, so every section needs the first's regions and counts.
  for (const auto& p : profiles) {
    if (p.size() != profiles.front().size())
      throw GeometryError(item.label, "the sections do not have the same number of regions");
    for (std::size_t r = 0; r < p.size(); ++r)
      if (p[r].outer.size() != profiles.front()[r].outer.size())
        throw GeometryError(item.label, "the sections do not have the same number of points");
  }
  Mesh mesh;
  std::vector<Transform> frames;
  for (const IfcRecord* position : positions) {
    const Curves::Station station = m_curves.alignmentStation(*directrix, realOf(position->arg(0), 0.0));
    Transform f;
    f.z = station.tangent;
    f.y = {0, 0, 1}; // the profile's y stays vertical
    f.x = normalized(cross(f.y, f.z));
    f.origin = station.point + f.x * realOf(position->arg(1), 0.0) + f.y * realOf(position->arg(2), 0.0);
    frames.push_back(f);
  }
  for (std::size_t r = 0; r < profiles.front().size(); ++r) {
    std::vector<std::vector<Vec3>> rings;
    for (std::size_t s = 0; s < profiles.size(); ++s) {
      std::vector<Vec3> ring;
      for (const Vec2& p : profiles[s][r].outer)
        ring.push_back(frames[s].point({p.x, p.y, 0}));
      rings.push_back(std::move(ring));
    }
    addRingWalls(mesh, rings, true);
    addPlanarFace(mesh, Polyline3(rings.front().rbegin(), rings.front().rend()), {});
    addPlanarFace(mesh, rings.back(), {});
  }
  if (mesh.volume() < 0)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

// The half-space as a box beyond the other operand's extent, on the material's side.
Mesh MeshKernel::halfSpace(const IfcRecord& item, const Box3& around)
{
  m_placements.requireHeld(item);
  const IfcRecord* surface = m_placements.named(item, 0);
  if (!surface || !surface->is("IFCPLANE"))
    throw GeometryError(item.label, "the half-space is not bounded by a plane");
  m_placements.requireHeld(*surface);
  Transform plane = m_placements.axisPlacement(*surface, 0);
  if (!isFinite(plane))
    throw GeometryError(item.label, "the half-space's plane is not given in finite numbers");
  // The box stands about the foot of the extent's centre on the plane, wherever the plane's
  // own origin lies: about a far one it would be as large as that distance, and its splits as
  // coarse as its size.
  const Vec3 centre = (around.min + around.max) * 0.5;
  plane.origin =
      plane.origin + plane.x * dot(centre - plane.origin, plane.x) + plane.y * dot(centre - plane.origin, plane.y);
  const bool agreement = textOf(item.arg(1)) != "F";
  const Vec3 size = around.size();
  const double reach = 2.0 * (length(size) + length(centre - plane.origin)) + 1.0;
  // The material lies opposite the plane's normal when the flag agrees.
  Mesh box = quadBox({-reach, -reach, agreement ? -reach : 0.0}, {reach, reach, agreement ? 0.0 : reach});
  if (item.is("IFCPOLYGONALBOUNDEDHALFSPACE")) {
    const IfcRecord* boundary = m_placements.named(item, 3); // its kind is the curves' to name
    if (!boundary)
      throw GeometryError(item.label, "the bounded half-space has no boundary");
    Region region;
    region.outer = m_curves.loop(*boundary);
    normalizeRegion(region);
    checkBoundary(item.label, region.outer);
    Mesh prism = extrudeRegion(region, {0, 0, 1}, 2 * reach);
    for (Vec3& p : prism.points)
      p.z -= reach;
    const Transform position = m_placements.axisPlacement(item, 2);
    prism.transform(plane.inverse() * position);
    box = booleanOf(box, prism, BooleanOp::Intersection, BooleanScope::NearSurface, m_curves.tessellation().precision);
  }
  box.transform(plane);
  return box;
}

// A clipping plane a hair off a face (a member's end clipped a fraction of a micrometre
// beyond it) would cut a sliver the splits cannot close: the corners of each face that lies
// within the deviation of the plane are put on it, so that the face and the plane meet as one.
// A corner near the plane whose faces leave it (where two roof planes meet over a gable) stays:
// moved along the plane's normal, it would leave the planes of its own faces, which the next
// cut of a chain then no longer finds on its own. False when nothing of the solid then lies
// within the half-space.
bool MeshKernel::snapToClippingPlane(Mesh& solid, const IfcRecord& halfSpace) const
{
  const Transform plane =
      m_placements.axisPlacement(requiredRecord(m_table, halfSpace, 0, "the half-space is not bounded by a plane"), 0);
  const Vec3 normal = normalized(plane.z);
  // The material of the half-space lies opposite the plane's normal when its flag agrees.
  const double inward = textOf(halfSpace.arg(1)) != "F" ? -1.0 : 1.0;
  const Vec3 size = solid.bounds().size();
  const double tolerance = std::min(m_curves.tessellation().deviation, 1e-3 * length(size));
  std::vector<double> height(solid.points.size());
  bool reaches = false;
  for (std::size_t i = 0; i < solid.points.size(); ++i) {
    height[i] = dot(solid.points[i] - plane.origin, normal);
    reaches = reaches || (std::fabs(height[i]) > tolerance && height[i] * inward > 0.0);
  }
  // The corners by position: a solid's faces may each hold their own copy of a corner.
  std::set<std::tuple<double, double, double>> onPlane;
  const auto at = [&](std::uint32_t i) {
    return std::make_tuple(solid.points[i].x, solid.points[i].y, solid.points[i].z);
  };
  for (const auto& t : solid.triangles)
    if (std::fabs(height[t[0]]) <= tolerance && std::fabs(height[t[1]]) <= tolerance &&
        std::fabs(height[t[2]]) <= tolerance)
      for (const std::uint32_t i : t)
        onPlane.insert(at(i));
  if (onPlane.empty())
    return reaches;
  for (std::uint32_t i = 0; i < solid.points.size(); ++i)
    if (std::fabs(height[i]) <= tolerance && onPlane.count(at(i)))
      solid.points[i] = solid.points[i] - normal * height[i];
  return reaches;
}

Mesh MeshKernel::primitive(const IfcRecord& item)
{
  const Transform position = m_placements.axisPlacement(item, 0);
  Mesh mesh;
  if (item.is("IFCBLOCK"))
    mesh = boxMesh({0, 0, 0}, {realOf(item.arg(1), 0.0), realOf(item.arg(2), 0.0), realOf(item.arg(3), 0.0)});
  else if (item.is("IFCRIGHTCIRCULARCYLINDER")) {
    const double height = realOf(item.arg(1), 0.0), radius = realOf(item.arg(2), 0.0);
    Region r;
    const unsigned n = std::max(3u, m_curves.tessellation().segments(radius, 2 * kPi));
    for (unsigned i = 0; i < n; ++i)
      r.outer.push_back({radius * std::cos(2 * kPi * i / n), radius * std::sin(2 * kPi * i / n)});
    mesh = extrudeRegion(r, {0, 0, 1}, height);
  } else if (item.is("IFCRIGHTCIRCULARCONE")) {
    // The base circle at z = 0, the apex above its centre.
    const double height = realOf(item.arg(1), 0.0), radius = realOf(item.arg(2), 0.0);
    const unsigned n = std::max(3u, m_curves.tessellation().segments(radius, 2 * kPi));
    Polyline3 base;
    for (unsigned i = 0; i < n; ++i)
      base.push_back({radius * std::cos(2 * kPi * i / n), radius * std::sin(2 * kPi * i / n), 0.0});
    mesh = apexOver(base, {0, 0, height});
  } else if (item.is("IFCRECTANGULARPYRAMID")) {
    const double x = realOf(item.arg(1), 0.0), y = realOf(item.arg(2), 0.0), height = realOf(item.arg(3), 0.0);
    mesh = apexOver({{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}}, {x / 2, y / 2, height});
  } else if (item.is("IFCSPHERE")) {
    const double radius = realOf(item.arg(1), 0.0);
    const unsigned n = std::max(4u, m_curves.tessellation().segments(radius, 2 * kPi));
    std::vector<std::vector<Vec3>> rings;
    for (unsigned k = 0; k <= n / 2; ++k) {
      const double phi = -kPi / 2 + kPi * k / (n / 2);
      std::vector<Vec3> ring;
      for (unsigned i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        ring.push_back(
            {radius * std::cos(phi) * std::cos(t), radius * std::cos(phi) * std::sin(t), radius * std::sin(phi)});
      }
      rings.push_back(std::move(ring));
    }
    addRingWalls(mesh, rings, true);
  } else
    throw GeometryError(item.label, "unsupported solid " + std::string(item.entity));
  if (mesh.isEmpty() || mesh.bounds().isEmpty())
    throw EmptySolid(item.label, "the solid has no size");
  mesh.transform(position);
  return mesh;
}

Mesh MeshKernel::solid(const IfcRecord& item)
{
  const NestingGuard nesting(m_nesting, item.label);
  const AsTheyRunRecorder sweeps(*this, item.label);
  m_budget.chargeItem(item.label);
  if (isBoolean(item))
    return boolean(item);
  if (item.is("IFCCSGSOLID")) {
    const IfcRecord* root = m_placements.named(item, 0); // its kind is the solids' to name
    if (!root)
      throw GeometryError(item.label, "the CSG solid has no tree");
    return solid(*root);
  }
  // A profile, position or direction the file does not hold would read as unset.
  m_placements.requireHeld(item);
  const std::size_t crossing = m_profiles.crossingAsTheyRun();
  Mesh mesh = sweptOrBounded(item);
  mesh.crossesItself = mesh.crossesItself || m_profiles.crossingAsTheyRun() != crossing;
  return mesh;
}

// A solid swept from a profile, bounded by faces, or a primitive.
Mesh MeshKernel::sweptOrBounded(const IfcRecord& item)
{
  if (item.is("IFCEXTRUDEDAREASOLID") || item.is("IFCEXTRUDEDAREASOLIDTAPERED"))
    return extrusion(item);
  if (item.is("IFCREVOLVEDAREASOLID") || item.is("IFCREVOLVEDAREASOLIDTAPERED"))
    return revolution(item);
  if (item.is("IFCSWEPTDISKSOLID") || item.is("IFCSWEPTDISKSOLIDPOLYGONAL"))
    return sweptDisk(item);
  if (item.is("IFCSECTIONEDSOLIDHORIZONTAL"))
    return sectionedSolid(item);
  if (item.is("IFCSURFACECURVESWEPTAREASOLID") || item.is("IFCFIXEDREFERENCESWEPTAREASOLID"))
    return directrixSweep(item);
  if (item.is("IFCFACE") || item.is("IFCFACESURFACE") || item.is("IFCADVANCEDFACE"))
    return face(item);
  if (item.is("IFCTRIANGULATEDFACESET") || item.is("IFCTRIANGULATEDIRREGULARNETWORK"))
    return triangulatedFaceSet(item);
  if (item.is("IFCPOLYGONALFACESET"))
    return polygonalFaceSet(item);
  if (item.is("IFCADVANCEDBREP") || item.is("IFCADVANCEDBREPWITHVOIDS"))
    return brep(item, [this](const IfcRecord& shell) { return advancedShell(shell); });
  if (item.is("IFCFACETEDBREP") || item.is("IFCFACETEDBREPWITHVOIDS"))
    return brep(item, [this](const IfcRecord& shell) { return this->shell(shell); });
  if (item.is("IFCSHELLBASEDSURFACEMODEL") || item.is("IFCFACEBASEDSURFACEMODEL")) {
    Mesh mesh;
    for (const IfcRecord* shell : m_table.refs(item, 0))
      mesh.append(this->shell(*shell));
    return mesh;
  }
  if (item.is("IFCCLOSEDSHELL") || item.is("IFCOPENSHELL") || item.is("IFCCONNECTEDFACESET"))
    return shell(item);
  return primitive(item);
}

MeshKernel::AsTheyRunRecorder::AsTheyRunRecorder(MeshKernel& kernel, std::uint64_t item)
    : m_kernel(kernel),
      m_item(item),
      m_firstSwept(kernel.m_sweptAsTheyRun.size()),
      m_reads(kernel.m_profiles.crossingAsTheyRun())
{}

MeshKernel::AsTheyRunRecorder::~AsTheyRunRecorder()
{
  try {
    // The reads of the solids made within this one went to them as they ended.
    const Profiles& profiles = m_kernel.m_profiles;
    for (const std::uint64_t profile : profiles.crossingSince(std::max(m_reads, m_kernel.m_readsSwept)))
      m_kernel.m_sweptAsTheyRun.push_back({profile});
    m_kernel.m_readsSwept = std::max(m_kernel.m_readsSwept, profiles.crossingAsTheyRun());
    if (m_kernel.m_sweptAsTheyRun.size() > m_firstSwept)
      m_kernel.m_sweptWithin[m_item].emplace_back(m_firstSwept, m_kernel.m_sweptAsTheyRun.size());
  } catch (...) {
    // Memory that runs out ends the product on its way out already.
  }
}

void MeshKernel::withdrawDrawnNotes(std::uint64_t item)
{
  m_drawnNotes.erase(std::remove_if(m_drawnNotes.begin(), m_drawnNotes.end(),
                                    [&](const GeometryError& note) { return note.label() == item; }),
                     m_drawnNotes.end());
  const auto within = m_sweptWithin.find(item);
  if (within == m_sweptWithin.end())
    return;
  for (const auto& [first, end] : within->second)
    for (std::size_t i = first; i < end; ++i)
      m_sweptAsTheyRun[i].withdrawn = true;
}

void MeshKernel::releaseDrawnNotes()
{
  for (GeometryError& note : m_drawnNotes)
    m_leftOut.push_back(std::move(note));
  m_drawnNotes.clear();
  std::unordered_set<std::uint64_t> drawn, leftOut;
  for (const SweptAsTheyRun& swept : m_sweptAsTheyRun)
    (swept.withdrawn ? leftOut : drawn).insert(swept.profile);
  for (GeometryError& told : m_profiles.takeToldAsTheyRun(
           [&](std::uint64_t profile) { return drawn.count(profile) || !leftOut.count(profile); }))
    m_leftOut.push_back(std::move(told));
}

void MeshKernel::beginProduct(std::uint64_t product)
{
  // What a product given up would have said of its profiles is said where they are read again.
  m_profiles.takeToldAsTheyRun([](std::uint64_t) { return false; });
  m_profiles.forgetCrossing();
  m_drawnNotes.clear();
  m_sweptAsTheyRun.clear();
  m_sweptWithin.clear();
  m_readsSwept = 0;
  m_product = product;
  m_budget.reset();
  m_operands.clear();
  m_failedOperands.clear();
  m_mapped.clear();
  m_faces.forgetSurfaces();
  m_toldFills.clear();
  m_recordings.clear();
  m_toldFillNotes.clear();
}

// A face whose bounds do not bound it plainly is named with its product, once for each
// product, the first of each kind: a product of thousands of such faces would say the same
// thing thousands of times.
void MeshKernel::tellFill(std::uint64_t face, RegionFill fill)
{
  if (fill == RegionFill::AsBound)
    return;
  // A mapped representation given again to another product tells its fills to that one.
  for (MapRecording& recording : m_recordings)
    if (recording.asked.insert(fill).second)
      recording.fills.emplace_back(m_leftOut.size(), MapNote{std::nullopt, face, fill});
  if (!m_toldFills.insert(fill).second)
    return;
  if (!m_recordings.empty())
    m_toldFillNotes.push_back(m_leftOut.size());
  const std::string named = "the bounds of its face #" + std::to_string(face);
  m_leftOut.emplace_back(m_product ? m_product : face,
                         fill == RegionFill::OuterLessHoles
                             ? named + " cross or overlap, or a hole lies outside the outer bound: the face is "
                                       "filled as its outer bound less its holes"
                             : named + " cross too often to be cut in good time: the face is filled with "
                                       "triangles clipped off its bounds, which overlap where they cross",
                         ItemOutcome::DrawnAnotherWay);
}

// Notes what building one mapped representation gives the product, until it is finished or
// given up.
class MeshKernel::MapRecorder
{
public:
  explicit MapRecorder(MeshKernel& kernel) : m_kernel(kernel)
  {
    MapRecording recording;
    recording.leftOut = kernel.m_leftOut.size();
    recording.cut = kernel.m_curves.cutNoted();
    recording.lookups = kernel.productLookups();
    recording.mapped = kernel.m_mappedMade;
    kernel.m_recordings.push_back(std::move(recording));
    kernel.m_budget.beginRecording();
  }
  ~MapRecorder()
  {
    if (!m_finished) {
      m_kernel.m_budget.endRecording();
      m_kernel.m_recordings.pop_back();
    }
  }
  MapRecorder(const MapRecorder&) = delete;
  MapRecorder& operator=(const MapRecorder&) = delete;

  // What the building gave, unless it took anything the product had made before.
  std::optional<SharedMap> finish(const std::vector<ItemGeometry>& items)
  {
    m_finished = true;
    SharedMap shared;
    shared.charge = m_kernel.m_budget.endRecording();
    const MapRecording recording = std::move(m_kernel.m_recordings.back());
    m_kernel.m_recordings.pop_back();
    if (recording.productsOwn || m_kernel.productLookups() != recording.lookups)
      return std::nullopt;
    const std::vector<GeometryError>& leftOut = m_kernel.m_leftOut;
    const std::vector<std::size_t>& told = m_kernel.m_toldFillNotes;
    auto fill = recording.fills.begin();
    for (std::size_t note = recording.leftOut; note <= leftOut.size(); ++note) {
      for (; fill != recording.fills.end() && fill->first == note; ++fill)
        shared.notes.push_back(fill->second);
      if (note < leftOut.size() && !std::binary_search(told.begin(), told.end(), note))
        shared.notes.push_back(MapNote{leftOut[note]});
    }
    shared.cut = m_kernel.m_curves.cutFrom(recording.cut);
    shared.bytes =
        sizeof(SharedMap) + shared.notes.size() * sizeof(MapNote) + shared.cut.size() * sizeof(GeometryError);
    for (const ItemGeometry& item : items) {
      shared.bytes += sizeof(ItemGeometry) + item.mesh.points.size() * sizeof(Vec3) +
                      item.mesh.triangles.size() * sizeof(item.mesh.triangles[0]) +
                      item.mappedBy.size() * sizeof(item.mappedBy[0]) + item.lines.size() * sizeof(Polyline3);
      for (const Polyline3& line : item.lines)
        shared.bytes += line.size() * sizeof(Vec3);
    }
    shared.items = items;
    return shared;
  }

private:
  MeshKernel& m_kernel;
  bool m_finished = false;
};

void MeshKernel::giveAgain(const SharedMap& shared)
{
  for (const MapNote& note : shared.notes)
    if (note.leftOut)
      m_leftOut.push_back(*note.leftOut);
    else
      tellFill(note.face, note.fill);
  m_curves.noteCut(shared.cut);
  m_budget.chargeAgain(shared.charge);
}

const std::vector<ItemGeometry>& MeshKernel::remember(std::uint64_t representation, std::vector<ItemGeometry> items)
{
  return m_mapped.emplace(representation, Mapped{m_mappedMade++, std::move(items)}).first->second.items;
}

// The items of a representation that mapped items place, built once for the product, and
// given again to the next products that map it with all that building them gave the first,
// where nothing of it came of what that product had made before. Built deeper, a failure
// reaches the item that maps it: it is kept apart for each depth.
const std::vector<ItemGeometry>& MeshKernel::mappedRepresentation(const IfcRecord& representation)
{
  const auto found = m_mapped.find(representation.label);
  if (found != m_mapped.end()) {
    for (MapRecording& recording : m_recordings)
      recording.productsOwn = recording.productsOwn || found->second.made < recording.mapped;
    return found->second.items;
  }
  const std::uint64_t key =
      representation.label * (NestingGuard::kMaxNesting + 1) + static_cast<std::uint64_t>(m_nesting);
  const SharedMap* shared = m_shared.find(key);
  if (shared && m_budget.answersAlike(shared->charge)) {
    giveAgain(*shared);
    return remember(representation.label, shared->items);
  }
  MapRecorder recorder(*this);
  std::vector<ItemGeometry> items = mappedItems(representation);
  if (std::optional<SharedMap> kept = recorder.finish(items)) {
    const std::size_t bytes = kept->bytes;
    m_shared.keep(key, std::move(*kept), bytes);
  }
  return remember(representation.label, std::move(items));
}

std::vector<ItemGeometry> MeshKernel::mappedItems(const IfcRecord& representation)
{
  std::vector<ItemGeometry> items;
  // An inner item of the outermost mapped item that cannot be made is left out and named;
  // the others still show. Deeper failures reach it whole, so a map that maps itself
  // fails once per item.
  for (const IfcRecord* inner : m_table.refs(representation, 3)) {
    if (m_nesting > 1) {
      addItem(*inner, Transform{}, items);
      continue;
    }
    try {
      addItem(*inner, Transform{}, items);
    } catch (const WorkBudgetSpent&) {
      throw;
    } catch (const GeometryError& e) {
      m_leftOut.push_back(e);
    } catch (const std::exception&) {
      m_leftOut.emplace_back(inner->label, "the item could not be made");
    }
  }
  return items;
}

void MeshKernel::addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out)
{
  const NestingGuard nesting(m_nesting, item.label);
  m_budget.chargeItem(item.label);
  if (item.is("IFCMAPPEDITEM")) {
    m_placements.requireHeld(item);
    const IfcRecord& source = requiredRecord(m_table, item, 0, "the mapped item has no representation");
    m_placements.requireHeld(source);
    const IfcRecord& representation = requiredRecord(m_table, source, 1, "the mapped item has no representation");
    const IfcRecord* origin = m_placements.named(source, 0);
    const Transform mapping = placement * m_placements.transformationOperator(item, 1) *
                              (origin && origin->entity.view().rfind("IFCCARTESIANTRANSFORMATIONOPERATOR", 0) == 0
                                   ? m_placements.transformationOperator(origin)
                                   : m_placements.axisPlacement(origin));
    for (const ItemGeometry& shared : mappedRepresentation(representation)) {
      ItemGeometry placed = shared;
      m_budget.chargePoints(item.label, placed.mesh.points.size());
      placed.mesh.transform(mapping);
      for (Polyline3& line : placed.lines) {
        m_budget.chargePoints(item.label, line.size());
        for (Vec3& p : line)
          p = mapping.point(p);
      }
      // Items without a style of their own take the nearest mapped item's.
      placed.mappedBy.push_back(item.label);
      out.push_back(std::move(placed));
    }
    return;
  }
  if (item.is("IFCSHELLBASEDSURFACEMODEL") || item.is("IFCFACEBASEDSURFACEMODEL")) {
    addShells(item, placement, out);
    return;
  }
  ItemGeometry geometry;
  if (item.is("IFCGEOMETRICCURVESET") || item.is("IFCGEOMETRICSET")) {
    for (const IfcRecord* element : m_table.refs(item, 0))
      if (!element->is("IFCCARTESIANPOINT"))
        geometry.lines.push_back(m_curves.polyline(*element));
  } else if (item.is("IFCVERTEXPOINT") || item.is("IFCCARTESIANPOINT"))
    return; // a point of a structural or survey model: nothing to draw
  else if (item.is("IFCEDGE") || item.is("IFCEDGECURVE") || item.is("IFCORIENTEDEDGE") || item.is("IFCSUBEDGE"))
    geometry.lines.push_back(m_faces.edge(item));
  else if (item.is("IFCEDGELOOP") || item.is("IFCPOLYLOOP")) {
    Polyline3 loop = m_faces.loop(item);
    if (!loop.empty())
      loop.push_back(loop.front());
    geometry.lines.push_back(std::move(loop));
  } else if (isCurve(item.entity.view()) || item.is("IFCPOLYLINE") || item.is("IFCCIRCLE") || item.is("IFCELLIPSE") ||
             item.is("IFCLINE"))
    geometry.lines.push_back(m_curves.polyline(item));
  else if (item.is("IFCTEXTLITERAL") || item.is("IFCTEXTLITERALWITHEXTENT"))
    // An annotation's text is no solid: the report names it as the text it is.
    throw GeometryError(item.label, "the text \"" + textOf(item.arg(0)) +
                                        "\" is not drawn (texts of the model are "
                                        "not drawn)");
  else
    geometry.mesh = solid(item);
  if (geometry.mesh.isEmpty() && geometry.lines.empty())
    return;
  m_budget.chargePoints(item.label, geometry.mesh.points.size());
  for (const Polyline3& line : geometry.lines)
    m_budget.chargePoints(item.label, line.size());
  geometry.mesh.transform(placement);
  for (Polyline3& line : geometry.lines)
    for (Vec3& p : line)
      p = placement.point(p);
  geometry.styleItem = item.label;
  out.push_back(std::move(geometry));
}

// A surface model is one item per shell, so that each shell takes its own style; the model's
// style colours the shells without one.
void MeshKernel::addShells(const IfcRecord& model, const Transform& placement, std::vector<ItemGeometry>& out)
{
  const std::vector<const IfcRecord*> shells = m_table.refs(model, 0);
  for (const IfcRecord* shell : shells) {
    ItemGeometry part;
    part.mesh = this->shell(*shell);
    if (part.mesh.isEmpty())
      continue;
    m_budget.chargePoints(model.label, part.mesh.points.size());
    part.mesh.transform(placement);
    part.styleItem = shells.size() > 1 ? shell->label : model.label;
    part.partOf = shells.size() > 1 ? model.label : 0;
    out.push_back(std::move(part));
  }
}

void MeshKernel::subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings)
{
  std::vector<Mesh> cutters;
  std::vector<std::uint64_t> labels;
  for (const ItemGeometry& opening : openings)
    if (opening.mesh.crossesItself) {
      withdrawDrawnNotes(opening.styleItem);
      leaveOutOnce(GeometryError(opening.styleItem, "the opening was not cut: " + std::string(kCrossesItself)));
    } else if (!opening.mesh.isEmpty()) {
      cutters.push_back(opening.mesh);
      labels.push_back(opening.styleItem);
    }
  if (cutters.empty())
    return;
  std::vector<char> named(cutters.size(), 0); // an opening that fails on several hosts is named once
  for (ItemGeometry& g : host)
    if (g.mesh.crossesItself)
      leaveOutOnce(GeometryError(g.styleItem,
                                 "the openings were not cut from the solid: " + std::string(kCrossesItself),
                                 ItemOutcome::DrawnAnotherWay));
    else if (!g.mesh.isEmpty()) {
      std::vector<CutFailure> failures;
      // An opening that takes away no more than a film as thin as the deviation lies on a hole
      // the part has already, the two drawn as different polygons of one curve (a Revit slab's
      // round holes): cut, each hole would be left in slivers along its sides.
      Mesh cut = subtractAll(g.mesh, cutters, failures, m_curves.tessellation().precision, BooleanFinish::Closed,
                             m_curves.tessellation().deviation);
      dropCutSlivers(cut, cutters, m_curves.tessellation().deviation);
      // The cut leaves each face it crossed in the convex pieces of its splitting planes, and a
      // face with holes already (a slab's B-rep) is crossed by every opening's planes: each flat
      // face is triangulated again from its outline, with the new holes alone added.
      if (cut.triangles != g.mesh.triangles || cut.points.size() != g.mesh.points.size()) {
        const Vec3 size = cut.bounds().size();
        mergeFlatFaces(cut, 1e-8 * std::max({size.x, size.y, size.z, 1e-9}));
      }
      g.mesh = std::move(cut);
      for (const CutFailure& failure : failures)
        if (!named[failure.cutter]) {
          named[failure.cutter] = 1;
          m_leftOut.emplace_back(labels[failure.cutter], "the opening was not cut: " + failure.reason);
        }
    }
}

} // namespace ifcimport
