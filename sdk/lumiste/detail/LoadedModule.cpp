/*
 * Ties one load of a kit module to an object's lifetime.
 */
#include "lumiste/detail/LoadedModule.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/store/Failure.h"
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
  // The pointer is released before the unload, so that no reference held here outlives the
  // module's code.
  m_module = HxRxModulePtr();
  hxrxDynamicLinker()->unloadModule(toHx(m_name));
}

} // namespace lumiste
