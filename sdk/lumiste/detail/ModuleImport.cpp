#include "lumiste/detail/Importers.h"

#include "lumiste/HxSkImportModule.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/LoadedModule.h"

#include "kit/HxError.h"

namespace lumiste {

HxSkResult importThroughModule(const std::wstring& moduleName, const std::shared_ptr<DatabaseData>& db,
                               const std::wstring& path, HxSkBaseImportParams* params, HxSkFilerTimeProfiling* timing)
{
  LoadedModule module(moduleName);
  // Modules of these names are import modules by contract, as "ObjKit" is the OBJ toolkit.
  auto* importer = static_cast<HxSkImportModule*>(module.get());
  HxSkDatabase database(db, HxSk::kForWrite);
  // What the module throws is copied out while the module is still loaded: the thrown
  // object's destructor may live in the module, which is unloaded on the way out.
  try
  {
    return importer->importFile(database, toHx(path), params, timing);
  }
  catch (const HxSkError& e)
  {
    throw HxSkError(e.code(), e.description());
  }
  catch (const HxError& e)
  {
    throw HxSkError(eHxSkImportFailed, toHx(std::wstring(L"The importer failed: ") + toWide(e.description())));
  }
  catch (const std::bad_alloc&)
  {
    throw HxSkError(eHxSkOutOfMemory);
  }
  catch (const std::exception& e)
  {
    throw Failure(eHxSkImportFailed, e.what());
  }
}

} // namespace lumiste
