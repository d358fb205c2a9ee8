#include "lumiste/detail/Importers.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/params/HxSkObjImportParams.h"
#include "lumiste/store/GeometryCheck.h"

#include "objtoolkit/HxObjKitModule.h"

#include <algorithm>
#include <cmath>

namespace lumiste {
namespace {

constexpr int kFileAccessError = 53; // the toolkit's answer for a file it cannot open

void checkToolkit(HxResult result, const std::wstring& path)
{
  if (result == kOk)
    return;
  const std::string text = std::string("OBJ: ") + hxResultMessage(result) + " (" + pathText(path) + ")";
  throw Failure(static_cast<int>(result) == kFileAccessError ? eHxSkCantOpenFile : eHxSkDamagedFile, text);
}

// The colour of a group: the diffuse colour of its first face's material, else the default.
std::uint32_t groupColor(const HxArray<HxSmartPtr<ObjKit::HxMtl>>& materials, std::uint32_t fallback)
{
  if (materials.isEmpty() || materials[0].isNull())
    return fallback;
  double rgb[3] = {0, 0, 0}, factor = 1.0;
  HxString file;
  materials[0]->getDiffuseReflectivity(rgb[0], rgb[1], rgb[2], file, factor);
  std::uint32_t packed = 0;
  for (int k = 0; k < 3; ++k)
  {
    const double c = std::isfinite(rgb[k]) ? std::clamp(rgb[k], 0.0, 1.0) : 0.0;
    packed |= static_cast<std::uint32_t>(std::lround(c * 255.0)) << (8 * k);
  }
  return packed;
}

GeometryRecord groupShell(const HxArray<HxGePoint3d>& vertices, const HxArray<HxGeVector3d>& normals,
                          const HxArray<unsigned>& faces)
{
  GeometryRecord shell;
  shell.type = GeometryType::Shell;
  for (const HxGePoint3d& p : vertices)
    shell.points.push_back(Vec3{p.x, p.y, p.z});
  if (normals.size() == vertices.size())
    for (const HxGeVector3d& n : normals)
      shell.normals.push_back(Vec3{n.x, n.y, n.z});
  for (unsigned v : faces)
  {
    if (v > 0x7FFFFFFFu)
      throw Failure(eHxSkDamagedFile, "OBJ: face index out of range");
    shell.faces.push_back(static_cast<std::int32_t>(v));
  }
  if (!isGeometryConsistent(shell))
    throw Failure(eHxSkDamagedFile, "OBJ: the toolkit gave faces that do not fit its vertices");
  return shell;
}

std::size_t addGroups(DatabaseData& db, ObjKit::HxObjDb& objDb, const HxSkObjImportParams& params)
{
  const Handle model = db.store.addModel(L"Model");
  std::size_t added = 0;
  ObjKit::HxObjGroupIteratorPtr groups = objDb.createGroupsIterator();
  for (groups->start(); !groups->done(); groups->step())
  {
    ObjKit::HxObjGroupPtr group = groups->element();
    if (group.isNull() || group->isEmpty())
      continue;
    if (params.getCalculateNormals())
      objDb.calculateVertexNormals(group);
    HxArray<HxGePoint3d> vertices;
    HxArray<HxGePoint2d> texCoords;
    HxArray<HxGeVector3d> normals;
    HxArray<unsigned> faces;
    HxArray<HxSmartPtr<ObjKit::HxMtl>> materials;
    if (group->getGroupShell(vertices, texCoords, normals, faces, materials) != kOk || faces.isEmpty())
      continue; // points, lines and free-form groups have no shell
    const Handle entity = db.store.addEntity(model, toWide(group->getGroupName()));
    db.store.entities.find(entity)->color = ColorValue{1, groupColor(materials, params.getDefaultColor())};
    db.store.addGeometry(entity, groupShell(vertices, normals, faces));
    ++added;
  }
  return added;
}

} // namespace

HxSkResult importObj(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params)
{
  HxSkObjImportParams defaults;
  const auto* obj = dynamic_cast<HxSkObjImportParams*>(params);
  LoadedModule module(L"ObjKit");
  // Toolkit objects are released before the module goes (declared after it).
  auto* toolkit = static_cast<ObjKit::HxObjKitModule*>(module.get());
  ObjKit::HxObjImportPtr importer = toolkit->createObjImporter();
  ObjKit::HxObjImportOptions options;
  checkToolkit(importer->importFile(toHx(path), &options), path);
  ObjKit::HxObjDbPtr objDb = importer->getObjDb();
  if (objDb.isNull() || objDb->isEmpty() || addGroups(db, *objDb, obj ? *obj : defaults) == 0)
    throw Failure(eHxSkEmptyImport, "OBJ: the file holds no faces");
  return eHxSkOk;
}

} // namespace lumiste
