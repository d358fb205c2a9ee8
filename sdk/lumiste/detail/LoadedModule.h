#pragma once

#include "kit/HxRxModule.h"

#include <string>

namespace lumiste {

// One load of a module by name, given back when it goes. Failure(eHxSkImportModuleMissed)
// when the module, or a module it needs, cannot be loaded.
class LoadedModule
{
public:
  explicit LoadedModule(const std::wstring& name);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  HxRxModule* get() const { return m_module.get(); }

private:
  std::wstring m_name;
  HxRxModulePtr m_module;
};

} // namespace lumiste
