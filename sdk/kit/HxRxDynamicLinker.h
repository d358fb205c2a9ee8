#pragma once

#include <vector>

#include "kit/HxKitExport.h"
#include "kit/HxRxModule.h"
#include "kit/HxString.h"

// Loads modules by name. "ObjKit", "ObjKit.so" and "IfcHub.dll" name the files
// ObjKit.so and IfcHub.so: a known extension (.dll .sxv .sx .tx .drx .so .dylib) is
// dropped and ".so" added. Files are looked for in the build's module folder, then in
// the absolute folders of the environment variable HFN_MODULE_PATH (colon-separated),
// never in the working directory. Each load adds one to the module's count and each
// unload takes one; the last unload calls uninitApp and deleteModule and closes the file.
class HXKIT_EXPORT HxRxDynamicLinker : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // The module's object, loading and initialising it first when needed. A module
  // that cannot be loaded gives an empty pointer when `silent`, else throws HxError
  // saying why; an exception from the module's initApp passes on in both cases.
  virtual HxRxModulePtr loadModule(const HxString& moduleName, bool silent = true) = 0;
  // Takes one load back; answers false when the module is not loaded. The last one
  // ends the module whoever still points at its object: drop such pointers first.
  virtual bool unloadModule(const HxString& moduleName) = 0;
  // The loaded module of that name, or null; loads nothing.
  virtual HxRxModulePtr getModule(const HxString& moduleName) const = 0;
  virtual bool isModuleLoaded(const HxString& moduleName) const = 0;
  // How many loads the module holds (0 when it is not loaded).
  virtual int moduleLoadCount(const HxString& moduleName) const = 0;
  // Names of the loaded modules, in load order.
  virtual std::vector<HxString> loadedModules() const = 0;
  // The full path of the module's file, or empty when it is in no searched folder.
  virtual HxString findModuleFile(const HxString& moduleName) const = 0;
  // The folders searched, in order.
  virtual std::vector<HxString> searchFolders() const = 0;
  // Why the last load that failed failed.
  virtual HxString lastErrorText() const = 0;

  static HxRxClass* g_pDesc;
};

// The process's loader.
HXKIT_EXPORT HxRxDynamicLinker* hxrxDynamicLinker();
// Loads a module and throws HxError when it cannot.
HXKIT_EXPORT HxRxModulePtr hxrxLoadModule(const HxString& moduleName);
