#include "lumiste/detail/Importers.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/LoadedModule.h"
#include "lumiste/detail/ObjFaceLooks.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/import/LastLine.h"
#include "lumiste/import/TextScanner.h"
#include "lumiste/params/HxSkObjImportParams.h"
#include "lumiste/store/FileBytes.h"

#include "objtoolkit/HxObjKitModule.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <future>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace lumiste {
namespace {

constexpr int kFileAccessError = 53; // the toolkit's answer for a file it cannot open

// A face list this long is worth copying beside the points on a thread of its own.
constexpr std::size_t kSideBySideCorners = 1u << 20;

void checkToolkit(HxResult result, const std::wstring& path)
{
  if (result == kOk)
    return;
  // Memory running out says the file is too large, not that it is damaged.
  if (result == kOutOfMemory)
    throw Failure(eHxSkOutOfMemory, "OBJ: the file is too large for the memory at hand (" + pathText(path) + ")");
  const std::string text = std::string("OBJ: ") + hxResultMessage(result) + " (" + pathText(path) + ")";
  throw Failure(static_cast<int>(result) == kFileAccessError ? eHxSkCantOpenFile : eHxSkDamagedFile, text);
}

struct GroupCounts
{
  std::size_t shells = 0;
  std::size_t drawn = 0; // entities, with a shell, lines or points
  std::size_t faces = 0;
  std::size_t droppedFaces = 0;
  std::size_t nonFiniteFaces = 0; // faces with a corner at a non-finite point
};

// What the import leaves out of faces, lines and points that name what the file lacks.
struct MissingCounts
{
  std::size_t faces = 0;      // faces naming a vertex, left out
  std::size_t references = 0; // faces naming a normal or texture point, which keep their vertices
  std::size_t elements = 0;   // line and point statements naming a vertex, left out
  std::size_t nonFinite = 0;  // line statements at a non-finite vertex, left out, and point statements that lose some
  std::size_t shortLines = 0; // line statements of one vertex, left out
};

// The toolkit's coordinates in the scene's form; false when one of them is not finite.
template <class Coordinate>
bool takeCoordinates(HxArray<Coordinate>& from, std::vector<Vec3>& to)
{
  to.reserve(from.size());
  bool finite = true;
  for (const Coordinate& c : std::as_const(from)) {
    finite = finite && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
    to.push_back(Vec3{c.x, c.y, c.z});
  }
  from = HxArray<Coordinate>();
  return finite;
}

// True when the corners name at least three different shell vertices: past the first corner
// and the first that differs from it, any corner unlike both is a third. One pass, as a face
// may have a million corners.
bool hasThreeVertices(const unsigned* corners, std::size_t n)
{
  const unsigned* end = corners + n;
  const unsigned first = corners[0];
  const unsigned* second = std::find_if(corners + 1, end, [&](unsigned c) { return c != first; });
  return second != end && std::any_of(second + 1, end, [&](unsigned c) { return c != first && c != *second; });
}

// The toolkit's face list in the scene's form, checked as it is copied: every face whole
// and every corner one of the shell's points. Faces of fewer than three different vertices
// (points and lines written as faces, corners that repeat a vertex) bound no area: they are
// left out and counted, and so is the look of each face kept (`faceLooks`, where faces have
// looks of their own).
std::vector<std::int32_t> takeFaces(HxArray<unsigned>& faces, std::size_t pointCount,
                                    std::vector<std::uint32_t>& faceLooks, GroupCounts& counts)
{
  const std::size_t limit = std::min<std::size_t>(pointCount, 0x80000000u);
  const unsigned* list = faces.getPtr();
  const std::size_t size = faces.size();
  std::vector<std::int32_t> taken;
  taken.reserve(size);
  std::size_t face = 0, keptFaces = 0;
  for (std::size_t i = 0; i < size; ++face) {
    const std::size_t n = list[i];
    if (n > size - i - 1)
      throw Failure(eHxSkDamagedFile, "OBJ: the toolkit gave a cut face list");
    if (n < 3 || !hasThreeVertices(list + i + 1, n)) {
      ++counts.droppedFaces;
    } else {
      if (face < faceLooks.size())
        faceLooks[keptFaces] = faceLooks[face];
      ++keptFaces;
      taken.push_back(static_cast<std::int32_t>(n));
      for (std::size_t k = 1; k <= n; ++k) {
        const unsigned index = list[i + k];
        if (index >= limit)
          throw Failure(eHxSkDamagedFile, index > 0x7FFFFFFFu
                                              ? "OBJ: face index out of range"
                                              : "OBJ: the toolkit gave faces that do not fit its vertices");
        taken.push_back(static_cast<std::int32_t>(index));
      }
      ++counts.faces;
    }
    i += n + 1;
  }
  // The toolkit gives one material for every face or one for each: anything else leaves
  // the faces the first face's look.
  if (faceLooks.size() != face)
    faceLooks.clear();
  faceLooks.resize(std::min(faceLooks.size(), keptFaces));
  faces = HxArray<unsigned>();
  return taken;
}

bool isFinite(const Vec3& v)
{
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A shell without its non-finite points, which have no place to be drawn: the faces that
// use one are left out and counted, the other points renumbered. Non-finite normals are
// only shading: the shell then goes without normals.
void dropNonFinite(GeometryRecord& shell, std::vector<std::uint32_t>& faceLooks, GroupCounts& counts)
{
  if (!std::all_of(shell.normals.begin(), shell.normals.end(), isFinite))
    shell.normals.clear();
  constexpr std::int32_t kDropped = -1;
  std::vector<Vec3> points = shell.points.toVector();
  std::vector<std::int32_t> renumbered(points.size(), kDropped);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (isFinite(points[i])) {
      renumbered[i] = static_cast<std::int32_t>(kept);
      points[kept] = points[i];
      if (!shell.normals.empty())
        shell.normals[kept] = shell.normals[i];
      ++kept;
    }
  points.resize(kept);
  shell.points = std::move(points);
  if (!shell.normals.empty())
    shell.normals.resize(kept);
  std::vector<std::int32_t> faces = shell.faces.toVector();
  std::size_t out = 0, face = 0, keptFaces = 0;
  for (std::size_t i = 0; i < faces.size(); ++face) {
    const auto n = static_cast<std::size_t>(faces[i]);
    const bool whole = std::all_of(faces.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                   faces.begin() + static_cast<std::ptrdiff_t>(i + 1 + n),
                                   [&](std::int32_t corner) { return renumbered[corner] != kDropped; });
    if (whole) {
      if (!faceLooks.empty())
        faceLooks[keptFaces] = faceLooks[face];
      ++keptFaces;
      faces[out++] = static_cast<std::int32_t>(n);
      for (std::size_t k = 1; k <= n; ++k)
        faces[out++] = renumbered[faces[i + k]];
    } else {
      --counts.faces;
      ++counts.nonFiniteFaces;
    }
    i += n + 1;
  }
  faces.resize(out);
  shell.faces = std::move(faces);
  if (!faceLooks.empty())
    faceLooks.resize(keptFaces);
}

// The faces of a group as a shell. The points (with their normals) and the faces are
// copied side by side, as neither needs the other; each toolkit array is given back as
// soon as it is copied, so that a large group is not held twice over.
GeometryRecord groupShell(HxArray<HxGePoint3d>& vertices, HxArray<HxGeVector3d>& normals, HxArray<unsigned>& faces,
                          std::vector<std::uint32_t>& faceLooks, GroupCounts& counts)
{
  GeometryRecord shell;
  shell.type = GeometryType::Shell;
  const std::size_t pointCount = vertices.size();
  const bool keepNormals = normals.size() == pointCount;
  auto takePoints = [&] {
    std::vector<Vec3> points;
    bool finite = takeCoordinates(vertices, points);
    shell.points = std::move(points);
    if (keepNormals)
      finite = takeCoordinates(normals, shell.normals) && finite;
    normals = HxArray<HxGeVector3d>();
    return finite;
  };
  std::future<bool> points;
  if (faces.size() >= kSideBySideCorners) {
    try {
      points = std::async(std::launch::async, takePoints);
    } catch (const std::system_error&) {
      // No thread to spare: the points are copied after the faces instead.
    }
  }
  std::exception_ptr failure;
  try {
    shell.faces = takeFaces(faces, pointCount, faceLooks, counts);
  } catch (...) {
    failure = std::current_exception();
  }
  const bool finite = points.valid() ? points.get() : takePoints();
  if (failure)
    std::rethrow_exception(failure);
  if (!finite)
    dropNonFinite(shell, faceLooks, counts);
  return shell;
}

// A group's faces as the toolkit gives them, with the group's name and the looks of its
// faces' materials.
struct GroupArrays
{
  std::wstring name;
  GroupLooks looks;
  HxArray<HxGePoint3d> vertices;
  HxArray<HxGeVector3d> normals;
  HxArray<unsigned> faces;
  std::vector<std::vector<HxGePoint3d>> lines;
  std::vector<HxGePoint3d> points;
};

// Calls visit(face) for each face of the group that has corners, in the group's order: the
// faces of the group's shell, one after the other.
template <class Visit>
void forEachShellFace(ObjKit::HxObjGroup& group, Visit&& visit)
{
  ObjKit::HxObjEntityIteratorPtr entities = group.createEntitiesIterator();
  for (entities->start(false); !entities->done(); entities->step(false)) {
    const ObjKit::HxObjGeomEntity* entity = entities->element();
    if (entity && entity->type() == ObjKit::kObjFace && !entity->m_vertexIndices.isEmpty())
      if (!visit(*static_cast<const ObjKit::HxObjFace*>(entity)))
        return;
  }
}

bool noFaceIn(ObjKit::HxObjGroup& group)
{
  bool none = true;
  forEachShellFace(group, [&](const ObjKit::HxObjFace&) { return none = false; });
  return none;
}

bool noFaceHasNormals(ObjKit::HxObjGroup& group)
{
  bool none = true;
  forEachShellFace(group, [&](const ObjKit::HxObjFace& face) { return none = face.m_normalIndices.isEmpty(); });
  return none;
}

// The normal of the plane through the first three distinct corners of a face, zero for a face
// with fewer.
HxGeVector3d faceNormal(const HxArray<HxGePoint3d>& vertices, const unsigned* corners, std::size_t count)
{
  HxGePoint3d distinct[3];
  unsigned found = 0;
  for (std::size_t i = 0; i < count && found < 3; ++i) {
    const HxGePoint3d& p = vertices[corners[i]];
    bool known = false;
    for (unsigned k = 0; k < found; ++k)
      known = known || distinct[k].isEqualTo(p, HxGeContext::gTol);
    if (!known)
      distinct[found++] = p;
  }
  if (found < 3)
    return HxGeVector3d();
  HxGeVector3d n = (distinct[0] - distinct[1]).crossProduct(distinct[1] - distinct[2]);
  n.normalizeGetLength(1e-10);
  return n;
}

// Smooth normals for a shell whose faces have none, the values the toolkit computes: at each
// file vertex the normalised mean of the normals of the faces at its corners. The toolkit
// gives every corner a normal of its own, and so the shell a vertex per corner; here each
// shell vertex keeps one. False, with no normals, when a file vertex has more than one shell
// vertex (corners that differ by texture point), as normals by shell vertex would then differ.
bool smoothNormals(ObjKit::HxObjGroup& group, const HxArray<HxGePoint3d>& vertices, const HxArray<unsigned>& faces,
                   HxArray<HxGeVector3d>& normals)
{
  constexpr unsigned kNone = ~0u;
  std::vector<unsigned> fileVertex(vertices.size(), kNone);
  std::vector<std::uint32_t> uses(vertices.size(), 0);
  normals.resize(vertices.size(), HxGeVector3d());
  HxGeVector3d* sums = normals.asArrayPtr();
  const unsigned* list = faces.getPtr();
  std::size_t at = 0;
  bool matched = true;
  forEachShellFace(group, [&](const ObjKit::HxObjFace& face) {
    const std::size_t count = face.m_vertexIndices.size();
    matched = at < faces.size() && list[at] == count && count <= faces.size() - at - 1;
    const unsigned* corners = list + at + 1;
    for (std::size_t k = 0; matched && k < count; ++k) {
      if (corners[k] >= vertices.size())
        return matched = false;
      unsigned& vertex = fileVertex[corners[k]];
      matched = vertex == kNone || vertex == face.m_vertexIndices[unsigned(k)];
      vertex = face.m_vertexIndices[unsigned(k)];
    }
    if (!matched)
      return false;
    const HxGeVector3d n = faceNormal(vertices, corners, count);
    for (std::size_t k = 0; k < count; ++k) {
      sums[corners[k]] += n;
      ++uses[corners[k]];
    }
    at += count + 1;
    return true;
  });
  // Each file vertex must have one shell vertex only.
  if (matched && at == faces.size()) {
    std::sort(fileVertex.begin(), fileVertex.end());
    matched = std::adjacent_find(fileVertex.begin(), fileVertex.end()) == fileVertex.end();
  }
  if (!matched || at != faces.size()) {
    normals = HxArray<HxGeVector3d>();
    return false;
  }
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (uses[i] > 0) {
      sums[i] = sums[i] / double(uses[i]);
      sums[i].normalizeGetLength(1e-10);
    }
  return true;
}

// The group's shell as the toolkit gives it, into emptied arrays; false when the toolkit
// refuses it, as for faces naming what the file lacks. The import passes no texture points
// on: they go as soon as the call is done.
bool takeShell(ObjKit::HxObjGroup& group, GroupArrays& arrays, HxArray<HxSmartPtr<ObjKit::HxMtl>>& materials)
{
  arrays = GroupArrays();
  materials = HxArray<HxSmartPtr<ObjKit::HxMtl>>();
  HxArray<HxGePoint2d> texCoords;
  try {
    return group.getGroupShell(arrays.vertices, texCoords, arrays.normals, arrays.faces, materials) == kOk;
  } catch (const std::out_of_range&) {
  } catch (const HxError&) {}
  arrays = GroupArrays();
  materials = HxArray<HxSmartPtr<ObjKit::HxMtl>>();
  return false;
}

// The toolkit's smooth normals for the group's faces that have none. The faces it would
// refuse (a vertex the file lacks) have been emptied before, so that it does not; should it
// all the same, the faces stay as they were and are drawn without normals.
void toolkitNormals(ObjKit::HxObjDb& objDb, const ObjKit::HxObjGroupPtr& group)
{
  try {
    objDb.calculateVertexNormals(group);
  } catch (const std::out_of_range&) {}
}

// True when the shell shows that every face came with a normal for each corner, so that
// the toolkit's normals pass would change nothing. A face without normals either makes a
// shell vertex that gets no normal, or shares the vertex of a face whose normal index
// there names the pool's placeholder, a zero normal; a face with fewer normal indices
// than corners fails the shell call (faces read from a file never have more).
bool everyFaceHasNormals(const GroupArrays& arrays)
{
  if (arrays.normals.size() != arrays.vertices.size())
    return false;
  return std::none_of(arrays.normals.begin(), arrays.normals.end(),
                      [](const HxGeVector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z == 0.0; });
}

// Makes a shell of the group's faces possible where the toolkit refuses one: a face naming a
// vertex the file lacks is emptied, which leaves it out of the shell; a face naming a normal
// or texture point the file lacks loses those references and keeps its vertices (its normals
// are then computed, as for a face that gives none).
void leaveOutMissing(ObjKit::HxObjDb& objDb, ObjKit::HxObjGroup& group, MissingCounts& missing)
{
  HxArray<HxGePoint3d> points;
  HxArray<HxGeVector3d> normals;
  HxArray<HxGePoint2d> texture;
  ObjKit::HxObjEntityIteratorPtr entities = group.createEntitiesIterator();
  for (entities->start(false); !entities->done(); entities->step(false)) {
    ObjKit::HxObjGeomEntity* entity = entities->element();
    if (!entity || entity->type() != ObjKit::kObjFace || entity->m_vertexIndices.isEmpty())
      continue;
    auto* face = static_cast<ObjKit::HxObjFace*>(entity);
    const unsigned corners = face->m_vertexIndices.size();
    points.clear();
    if (!objDb.getVS(points, face->m_vertexIndices)) {
      face->m_vertexIndices = HxArray<unsigned>();
      face->m_normalIndices = HxArray<unsigned>();
      face->m_textureIndices = HxArray<unsigned>();
      ++missing.faces;
      continue;
    }
    normals.clear();
    texture.clear();
    const bool badNormals = !face->m_normalIndices.isEmpty() &&
                            (face->m_normalIndices.size() < corners || !objDb.getVNS(normals, face->m_normalIndices));
    const bool badTexture = !face->m_textureIndices.isEmpty() &&
                            (face->m_textureIndices.size() < corners || !objDb.getVTS(texture, face->m_textureIndices));
    if (badNormals)
      face->m_normalIndices = HxArray<unsigned>();
    if (badTexture)
      face->m_textureIndices = HxArray<unsigned>();
    if (badNormals || badTexture)
      ++missing.references;
  }
}

bool isFinitePoint(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The group's lines (l) and points (p): a line or a point statement naming a vertex the file
// lacks, a line through a non-finite vertex and a line of one vertex are left out and counted;
// of a point statement only the non-finite points are.
void takeLinesAndPoints(ObjKit::HxObjDb& objDb, ObjKit::HxObjGroup& group, GroupArrays& arrays, MissingCounts& missing)
{
  HxArray<HxGePoint3d> points;
  ObjKit::HxObjEntityIteratorPtr entities = group.createEntitiesIterator();
  for (entities->start(true); !entities->done(); entities->step(true)) {
    const ObjKit::HxObjGeomEntity* element = entities->element();
    const bool line = element && element->type() == ObjKit::kObjPolyline;
    if (!line && !(element && element->type() == ObjKit::kObjPoints))
      continue;
    points.clear();
    if (!objDb.getVS(points, element->m_vertexIndices)) {
      ++missing.elements;
      continue;
    }
    if (!line) {
      const std::size_t before = arrays.points.size();
      std::copy_if(points.begin(), points.end(), std::back_inserter(arrays.points), isFinitePoint);
      if (arrays.points.size() - before != points.size())
        ++missing.nonFinite;
    } else if (!std::all_of(points.begin(), points.end(), isFinitePoint)) {
      ++missing.nonFinite;
    } else if (points.size() >= 2) {
      arrays.lines.emplace_back(points.begin(), points.end());
    } else {
      ++missing.shortLines;
    }
  }
}

// The shell arrays of every group that has faces, with its lines and points, taken from the
// toolkit's model. A group whose faces the toolkit still cannot make a shell of once what
// they name and the file lacks is left out, is left out and counted in `refused`.
std::vector<GroupArrays> takeGroups(ObjKit::HxObjDb& objDb, const HxSkObjImportParams& params, std::size_t& refused,
                                    MissingCounts& missing)
{
  std::vector<GroupArrays> taken;
  ObjKit::HxObjGroupIteratorPtr groups = objDb.createGroupsIterator();
  for (groups->start(); !groups->done(); groups->step()) {
    ObjKit::HxObjGroupPtr group = groups->element();
    if (group.isNull() || group->isEmpty())
      continue;
    const bool calculate = params.getCalculateNormals();
    GroupArrays arrays;
    HxArray<HxSmartPtr<ObjKit::HxMtl>> materials;
    bool shellTaken = takeShell(*group, arrays, materials);
    if (!shellTaken && !noFaceIn(*group)) {
      leaveOutMissing(objDb, *group, missing);
      shellTaken = takeShell(*group, arrays, materials);
    }
    // A normal in the shell comes from a face with normals: the faces need no walk then.
    const bool smoothHere = calculate && arrays.normals.isEmpty() && noFaceHasNormals(*group);
    // Faces with normals beside faces without: the toolkit computes the missing ones.
    if (calculate && !smoothHere && !(shellTaken && everyFaceHasNormals(arrays))) {
      toolkitNormals(objDb, group);
      shellTaken = takeShell(*group, arrays, materials);
    }
    if (!shellTaken && !noFaceIn(*group))
      ++refused;
    if (!shellTaken || arrays.faces.isEmpty()) {
      // Lines, points and free-form geometry make no shell.
      arrays = GroupArrays();
      materials = HxArray<HxSmartPtr<ObjKit::HxMtl>>();
    } else if (smoothHere && !smoothNormals(*group, arrays.vertices, arrays.faces, arrays.normals)) {
      toolkitNormals(objDb, group);
      if (!takeShell(*group, arrays, materials))
        arrays = GroupArrays();
    }
    takeLinesAndPoints(objDb, *group, arrays, missing);
    if (arrays.faces.isEmpty() && arrays.lines.empty() && arrays.points.empty())
      continue;
    arrays.name = toWide(group->getGroupName());
    arrays.looks = groupLooks(materials, params.getDefaultColor());
    taken.push_back(std::move(arrays));
  }
  return taken;
}

// The shells of a group, one for each look its faces' materials give them, each with what it
// shows beside its entity's look; none for a group without faces.
std::vector<GeometryRecord> lookShells(GeometryRecord&& shell, const GroupLooks& looks,
                                       const std::vector<std::uint32_t>& faceLooks, const FaceLook& entityLook)
{
  std::vector<GeometryRecord> shells;
  if (shell.faces.empty())
    return shells;
  if (faceLooks.empty()) {
    shells.push_back(std::move(shell));
    return shells;
  }
  std::vector<bool> used(looks.looks.size(), false);
  for (std::uint32_t look : faceLooks)
    used[look] = true;
  shells = shellsByLook(shell, faceLooks, looks.looks.size());
  std::size_t next = 0;
  for (std::size_t look = 0; look < looks.looks.size(); ++look) {
    if (!used[look])
      continue;
    const FaceLook& own = looks.looks[look];
    GeometryRecord& part = shells[next++];
    if (own.color != entityLook.color)
      part.color = ColorValue{1, own.color};
    if (own.transparency != entityLook.transparency)
      part.appearance.edit().transparency = own.transparency;
  }
  return shells;
}

// The look of a group's entity: its first face's colour, and the transparency its faces share
// (opaque where they differ, each shell then clear by itself).
FaceLook entityLookOf(const GroupLooks& looks, const std::vector<std::uint32_t>& faceLooks)
{
  FaceLook look = looks.looks.front();
  if (!faceLooks.empty()) {
    const double first = looks.looks[faceLooks.front()].transparency;
    const bool shared = std::all_of(faceLooks.begin(), faceLooks.end(),
                                    [&](std::uint32_t face) { return looks.looks[face].transparency == first; });
    look.transparency = shared ? first : 0.0;
  }
  return look;
}

// One entity per group with its shells; each group's arrays go as its shells are made.
GroupCounts addGroups(DatabaseData& db, std::vector<GroupArrays>& groups)
{
  const Handle model = db.store.addModel(L"Model");
  GroupCounts counts;
  for (GroupArrays& group : groups) {
    std::vector<std::uint32_t> faceLooks = std::move(group.looks.ofFace);
    GeometryRecord shell = groupShell(group.vertices, group.normals, group.faces, faceLooks, counts);
    if (shell.faces.empty() && group.lines.empty() && group.points.empty())
      continue;
    const FaceLook look = entityLookOf(group.looks, faceLooks);
    const Handle entity = db.store.addEntity(model, group.name);
    EntityRecord& record = *db.store.entities.find(entity);
    record.color = ColorValue{1, look.color};
    if (look.transparency > 0.0) {
      record.look.edit().transparencyType = 1;
      record.look.edit().transparency = look.transparency;
    }
    std::vector<GeometryRecord> shells = lookShells(std::move(shell), group.looks, faceLooks, look);
    for (GeometryRecord& part : shells)
      db.store.addGeometry(entity, std::move(part));
    if (!shells.empty())
      ++counts.shells;
    for (const std::vector<HxGePoint3d>& line : group.lines)
      db.store.addGeometry(entity, makePolyline(line));
    if (!group.points.empty())
      db.store.addGeometry(entity, makePointCloud(group.points, {}));
    group = GroupArrays();
    ++counts.drawn;
  }
  return counts;
}

// The statements of the OBJ format (Wavefront's published list), lower case.
bool isObjKeyword(std::string word)
{
  static const std::set<std::string> kKeywords = {
      "v",      "vt",         "vn",        "vp",    "cstype", "deg",    "bmat",     "step",     "p",   "l",
      "f",      "curv",       "curv2",     "surf",  "parm",   "trim",   "hole",     "scrv",     "sp",  "end",
      "con",    "g",          "s",         "mg",    "o",      "bevel",  "c_interp", "d_interp", "lod", "usemtl",
      "mtllib", "shadow_obj", "trace_obj", "ctech", "stech",  "maplib", "usemap",   "call",     "csh"};
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return kKeywords.count(word) != 0;
}

// A file cut inside a keyword ends with a line that has no line end and whose first word
// is no statement (the toolkit skips such a line as an unknown statement). Answers what
// was read and what is missing, or nothing for a file that ends whole.
std::string cutNote(const std::wstring& path, const GroupCounts& counts)
{
  const LastLine last = readLastLine(path);
  const std::size_t begin = last.text.find_first_not_of(" \t\r");
  if (last.ended || begin == std::string::npos || last.text[begin] == '#')
    return std::string();
  const std::string word = last.text.substr(begin, last.text.find_first_of(" \t\r", begin) - begin);
  if (isObjKeyword(word))
    return std::string();
  return "OBJ: the file ends inside a statement at line " + std::to_string(last.number) + " (\"" + word + "\"); " +
         counted(counts.faces, "face") + " in " + counted(counts.shells, "group") +
         " read, the rest of the file is missing";
}

std::string refusedNote(std::size_t groups)
{
  return "OBJ: the faces of " + counted(groups, "group") + " name vertices, texture points or normals the file lacks";
}

std::string missingNote(const MissingCounts& missing)
{
  std::string note;
  auto add = [&](const std::string& line) { note += (note.empty() ? "" : "\n") + line; };
  if (missing.faces != 0)
    add("OBJ: " + counted(missing.faces, "face") + " naming a vertex the file lacks left out");
  if (missing.references != 0)
    add("OBJ: " + counted(missing.references, "face") +
        " naming normals or texture points the file lacks drawn without them");
  if (missing.elements != 0)
    add("OBJ: " + counted(missing.elements, "line or point statement") + " naming a vertex the file lacks left out");
  if (missing.nonFinite != 0)
    add("OBJ: " + counted(missing.nonFinite, "line or point statement") + " using a non-finite vertex left out" +
        " (of points, only those at one)");
  if (missing.shortLines != 0)
    add("OBJ: " + counted(missing.shortLines, "line statement") + " of one vertex left out");
  return note;
}

// A reference as written, its bytes outside printable ASCII shown as '?'.
std::string printable(const std::string& word)
{
  std::string shown = word;
  for (char& c : shown)
    if (c < 0x20 || c > 0x7E)
      c = '?';
  return shown;
}

// One statement whose references the toolkit could not use: its line, what became of it and
// the reference that named nothing.
std::string badReferenceNote(const ObjKit::HxObjBadReference& bad)
{
  const std::string statement = bad.statement == ObjKit::kObjFace       ? "a face"
                                : bad.statement == ObjKit::kObjPolyline ? "a line statement"
                                                                        : "a point statement";
  const std::string outcome = bad.part == ObjKit::kRefVertex    ? " left out: "
                              : bad.part == ObjKit::kRefTexture ? " drawn without its texture points: "
                                                                : " drawn without its normals: ";
  const std::string head = "OBJ: line " + std::to_string(bad.line) + ": " + statement + outcome;
  if (bad.word.empty())
    return head + "it names no vertex";
  const std::string part = bad.part == ObjKit::kRefVertex    ? "vertex"
                           : bad.part == ObjKit::kRefTexture ? "texture point"
                                                             : "normal";
  const std::string word = "\"" + printable(bad.word) + "\"";
  switch (bad.problem) {
  case ObjKit::kRefNotANumber: return head + word + " is no " + part + " index";
  case ObjKit::kRefZero: return head + word + " names no " + part + ", indices count from 1";
  case ObjKit::kRefBeforeFirst: return head + word + " counts back past the first " + part;
  default: return head + word + " names no " + part;
  }
}

// The statements the toolkit read without their references, the first few by line.
constexpr std::size_t kNamedBadReferences = 10;

std::string badReferencesNote(const ObjKit::HxObjImport& importer)
{
  const std::vector<ObjKit::HxObjBadReference>& listed = importer.getBadReferences();
  std::string note;
  for (std::size_t i = 0; i < listed.size() && i < kNamedBadReferences; ++i)
    note += (note.empty() ? "" : "\n") + badReferenceNote(listed[i]);
  const std::size_t total = importer.getBadReferenceCount();
  if (total > kNamedBadReferences)
    note += "\nOBJ: " + counted(total - kNamedBadReferences, "more statement") +
            " with references that name nothing, left out or drawn without them";
  return note;
}

std::string droppedNote(const GroupCounts& counts)
{
  std::string note;
  if (counts.droppedFaces != 0)
    note = "OBJ: " + counted(counts.droppedFaces, "face") + " with fewer than three different vertices left out";
  if (counts.nonFiniteFaces != 0)
    note += std::string(note.empty() ? "" : "\n") + "OBJ: " + counted(counts.nonFiniteFaces, "face") +
            " using a non-finite vertex left out";
  return note;
}

// The toolkit's import of the file: its result, with memory running out as the toolkit's code
// for it; a control point the file lacks ends the import as a damaged file.
HxResult readWithToolkit(ObjKit::HxObjImport& importer, const std::wstring& path, ObjKit::HxObjImportOptions& options)
{
  try {
    return importer.importFile(toHx(path), &options);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (const std::out_of_range& e) {
    throw Failure(eHxSkDamagedFile, std::string("OBJ: ") + e.what() + " (" + pathText(path) + ")");
  } catch (const HxError& e) {
    return e.code();
  }
}

// The reasons faces, lines and points were left out, each with how many it left out.
std::vector<std::string> leftOutReasons(const GroupCounts& counts, const MissingCounts& missing)
{
  std::vector<std::string> reasons;
  const auto add = [&](std::size_t n, const std::string& one, const std::string& many) {
    if (n != 0)
      reasons.push_back(std::to_string(n) + " " + (n == 1 ? one : many));
  };
  add(counts.droppedFaces, "names fewer than three different vertices", "name fewer than three different vertices");
  add(missing.faces + missing.elements, "names a vertex the file lacks", "name a vertex the file lacks");
  add(counts.nonFiniteFaces + missing.nonFinite, "uses a non-finite vertex", "use a non-finite vertex");
  add(missing.shortLines, "is a line statement of one vertex", "are line statements of one vertex");
  return reasons;
}

// Why a file gave nothing to draw; where the reason is not one alone, with what was left out
// and why.
Failure nothingDrawn(const GroupCounts& counts, std::size_t refused, const MissingCounts& missing, bool badReferences,
                     const std::string& warnings)
{
  // A file damaged in more ways than one is named by each, not by whichever is looked at first.
  const std::vector<std::string> reasons = leftOutReasons(counts, missing);
  const bool damaged = counts.nonFiniteFaces != 0 || missing.faces != 0 || missing.elements != 0;
  if (refused == 0 && damaged && reasons.size() > 1) {
    std::string why;
    for (const std::string& reason : reasons)
      why += (why.empty() ? "" : ", ") + reason;
    return Failure(eHxSkDamagedFile, "OBJ: every face, line and point was left out: " + why + "\n" + warnings);
  }
  if (counts.nonFiniteFaces != 0)
    return Failure(eHxSkDamagedFile, "OBJ: every face uses a non-finite vertex");
  if (refused != 0)
    return Failure(eHxSkDamagedFile, refusedNote(refused));
  if (missing.faces != 0 || missing.elements != 0)
    return Failure(eHxSkDamagedFile, "OBJ: every face, line and point names a vertex the file lacks");
  if (missing.nonFinite != 0 && !badReferences)
    return Failure(eHxSkDamagedFile, "OBJ: every line and point uses a non-finite vertex\n" + warnings);
  if (warnings.empty())
    return Failure(eHxSkEmptyImport, "OBJ: the file holds no faces");
  // References that name nothing make a damaged file; faces and lines too small to draw an
  // empty one.
  return Failure(badReferences ? eHxSkDamagedFile : eHxSkEmptyImport,
                 "OBJ: nothing in the file can be drawn\n" + warnings);
}

} // namespace

void readObjFile(ObjKit::HxObjImport& importer, const std::wstring& path, const HxSkObjImportParams& params)
{
  ObjKit::HxObjImportOptions options;
  // A file that writes the u and v of its free-form geometry the other way round reads right
  // with the two exchanged.
  options.swapUV = params.getBrepFlipUVCoordinates();
  checkToolkit(readWithToolkit(importer, path, options), path);
}

HxSkResult importObj(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params)
{
  HxSkObjImportParams defaults;
  const auto* obj = dynamic_cast<HxSkObjImportParams*>(params);
  LoadedModule module(L"ObjKit");
  // Toolkit objects are released before the module goes (declared after it).
  auto* toolkit = static_cast<ObjKit::HxObjKitModule*>(module.get());
  ObjKit::HxObjImportPtr importer = toolkit->createObjImporter();
  readObjFile(*importer, path, obj ? *obj : defaults);
  const std::string badReferences = badReferencesNote(*importer);
  ObjKit::HxObjDbPtr objDb = importer->getObjDb();
  const bool empty = objDb.isNull() || objDb->isEmpty();
  std::size_t refused = 0;
  MissingCounts missing;
  std::vector<GroupArrays> groups =
      empty ? std::vector<GroupArrays>() : takeGroups(*objDb, obj ? *obj : defaults, refused, missing);
  // The toolkit's model (its faces, their index lists) goes before the scene's shells are made:
  // a large file is not held in both at once.
  objDb = nullptr;
  importer = nullptr;
  const GroupCounts counts = empty ? GroupCounts{} : addGroups(db, groups);
  std::string warnings = cutNote(path, counts);
  if (refused != 0)
    warnings += std::string(warnings.empty() ? "" : "\n") + "OBJ: " + counted(refused, "group") +
                " left out: " + (refused == 1 ? "its" : "their") +
                " faces name vertices, texture points or normals the file lacks";
  for (const std::string& note : {badReferences, missingNote(missing), droppedNote(counts)})
    if (!note.empty())
      warnings += (warnings.empty() ? "" : "\n") + note;
  if (counts.drawn == 0)
    throw nothingDrawn(counts, refused, missing, !badReferences.empty(), warnings);
  db.importWarnings = widen(warnings);
  return warnings.empty() ? eHxSkOk : eHxSkImportedWithWarnings;
}

} // namespace lumiste
