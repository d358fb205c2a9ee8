#include "lumiste/detail/Importers.h"

#include "lumiste/HxSkImportModule.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/LoadedModule.h"

namespace lumiste {

HxSkResult importThroughModule(const std::wstring& moduleName, const std::shared_ptr<DatabaseData>& db,
                               const std::wstring& path, HxSkBaseImportParams* params, HxSkFilerTimeProfiling* timing)
{
  LoadedModule module(moduleName);
  // Modules of these names are import modules by contract, as "ObjKit" is the OBJ toolkit.
  auto* importer = static_cast<HxSkImportModule*>(module.get());
  HxSkDatabase database(db, HxSk::kForWrite);
  return importer->importFile(database, toHx(path), params, timing);
}

} // namespace lumiste
