/*
 * Imports an STL file as one shell entity, using default options when the parameters are null or
 * of another type.
 */
#include "lumiste/detail/Importers.h"

#include "lumiste/detail/Reporting.h"
#include "lumiste/import/ShellBuilder.h"
#include "lumiste/params/HxSkStlImportParams.h"
#include "lumiste/store/FileBytes.h"

namespace lumiste {

HxSkResult importStl(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params)
{
  HxSkStlImportParams defaults;
  const auto* stl = dynamic_cast<HxSkStlImportParams*>(params);
  if (!stl)
    stl = &defaults;
  ShellOptions options;
  options.fixNormals = stl->getFixNormals();
  options.unifyVertices = stl->getUnifyDuplicatedVertices();
  options.normalsAtVertices = stl->getCalcNormalsAtVertices();
  StlDamage damage;
  GeometryRecord shell = buildShell(readStl(readFileBytes(path), &damage), options);
  // The shell is added even when the reader noted damage; the damage only changes the warnings and
  // the result code, so a partly damaged file still yields an entity.
  addImportEntity(db, path, std::move(shell), stl->getDefaultColor());
  db.importWarnings = widen(damage.text());
  return damage.any() ? eHxSkImportedWithWarnings : eHxSkOk;
}

} // namespace lumiste
