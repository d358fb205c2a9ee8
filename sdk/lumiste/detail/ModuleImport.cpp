#include "lumiste/detail/Importers.h"

#include "lumiste/HxSkImportModule.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/store/FileBytes.h"

#include "kit/HxRxDynamicLinker.h"

namespace lumiste {

LoadedModule::LoadedModule(const std::wstring& name) : m_name(name)
{
  m_module = hxrxDynamicLinker()->loadModule(toHx(name), true);
  if (m_module.isNull())
    throw Failure(eHxSkImportModuleMissed, "module " + pathText(name) + " is not present");
}

LoadedModule::~LoadedModule()
{
  m_module = HxRxModulePtr();
  hxrxDynamicLinker()->unloadModule(toHx(m_name));
}

HxSkResult importThroughModule(const std::wstring& moduleName, const std::shared_ptr<DatabaseData>& db,
                               const std::wstring& path,
                               HxSkBaseImportParams* params, HxSkFilerTimeProfiling* timing)
{
  LoadedModule module(moduleName);
  // Modules of these names are import modules by contract, as "ObjKit" is the OBJ toolkit.
  auto* importer = static_cast<HxSkImportModule*>(module.get());
  HxSkDatabase database(db, HxSk::kForWrite);
  return importer->importFile(database, toHx(path), params, timing);
}

} // namespace lumiste
