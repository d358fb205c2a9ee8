#include "kit/HxRxDynamicLinker.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "kit/HxError.h"
#include "kit/HxRxClass.h"

#ifndef HFN_KIT_MODULE_DIR
#define HFN_KIT_MODULE_DIR ""
#endif

namespace {

const char* const kKnownExtensions[] = {".dll", ".sxv", ".sx", ".tx", ".drx", ".so", ".dylib"};

// "IfcHub.dll" -> "IfcHub": the name modules are known by.
std::string baseName(const std::string& name)
{
  for (const char* extension : kKnownExtensions) {
    size_t length = std::strlen(extension);
    if (name.size() > length && name.compare(name.size() - length, length, extension) == 0)
      return name.substr(0, name.size() - length);
  }
  return name;
}

bool isRegularFile(const std::string& path)
{
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Module names are plain names: anything that could reach outside the module
// folders (a path, a parent reference) is refused.
bool isPlainName(const std::string& name)
{
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." &&
         name.find('\0') == std::string::npos;
}

struct LoadedModule {
  std::string key;
  HxString requestedName;
  void* handle = nullptr;
  HxRxModule* pModule = nullptr;
  int loadCount = 0;
  bool initialised = false;
};

class HxRxDynamicLinkerImpl : public HxRxDynamicLinker {
public:
  HxRxModulePtr loadModule(const HxString& moduleName, bool silent) override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string key = baseName(moduleName.toStdString());
    if (LoadedModule* pLoaded = find(key)) {
      ++pLoaded->loadCount;
      return HxRxModulePtr(pLoaded->pModule);
    }
    try {
      return openModule(moduleName, key);
    } catch (const LoadFailure& failure) {
      m_lastError = failure.text;
      if (silent)
        return HxRxModulePtr();
      throw HxError(failure.code, failure.text);
    }
  }

  bool unloadModule(const HxString& moduleName) override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string key = baseName(moduleName.toStdString());
    LoadedModule* pLoaded = find(key);
    if (!pLoaded)
      return false;
    if (--pLoaded->loadCount > 0)
      return true;
    LoadedModule entry = *pLoaded;
    m_modules.erase(std::find_if(m_modules.begin(), m_modules.end(),
                                 [&](const LoadedModule& m) { return m.key == key; }));
    closeModule(entry);
    return true;
  }

  HxRxModulePtr getModule(const HxString& moduleName) const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const LoadedModule* pLoaded = find(baseName(moduleName.toStdString()));
    return pLoaded ? HxRxModulePtr(pLoaded->pModule) : HxRxModulePtr();
  }

  bool isModuleLoaded(const HxString& moduleName) const override { return moduleLoadCount(moduleName) > 0; }

  int moduleLoadCount(const HxString& moduleName) const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const LoadedModule* pLoaded = find(baseName(moduleName.toStdString()));
    return pLoaded ? pLoaded->loadCount : 0;
  }

  std::vector<HxString> loadedModules() const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<HxString> names;
    for (const LoadedModule& entry : m_modules)
      names.push_back(HxString(entry.key.c_str()));
    return names;
  }

  HxString findModuleFile(const HxString& moduleName) const override
  {
    std::string name = moduleName.toStdString();
    if (!isPlainName(name))
      return HxString();
    std::string fileName = baseName(name) + ".so";
    for (const HxString& folder : searchFolders()) {
      std::string path = folder.toStdString() + "/" + fileName;
      if (isRegularFile(path))
        return HxString(path.c_str());
    }
    return HxString();
  }

  std::vector<HxString> searchFolders() const override
  {
    std::vector<HxString> folders;
    if (*HFN_KIT_MODULE_DIR)
      folders.push_back(HxString(HFN_KIT_MODULE_DIR));
    const char* setting = std::getenv("HFN_MODULE_PATH");
    std::string list = setting ? setting : "";
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos)
        end = list.size();
      std::string folder = list.substr(start, end - start);
      // Empty and relative entries would name the working directory: skipped.
      if (!folder.empty() && folder[0] == '/')
        folders.push_back(HxString(folder.c_str()));
      start = end + 1;
    }
    return folders;
  }

  HxString lastErrorText() const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_lastError;
  }

private:
  struct LoadFailure {
    HxResult code;
    HxString text;
  };

  LoadedModule* find(const std::string& key)
  {
    for (LoadedModule& entry : m_modules)
      if (entry.key == key)
        return &entry;
    return nullptr;
  }
  const LoadedModule* find(const std::string& key) const
  {
    return const_cast<HxRxDynamicLinkerImpl*>(this)->find(key);
  }

  static LoadFailure failure(HxResult code, const HxString& moduleName, const HxString& why)
  {
    return LoadFailure{code, HxString(L"Module ") + moduleName + L" cannot be loaded: " + why};
  }

  template <class F>
  static F symbol(void* handle, const char* name)
  {
    return reinterpret_cast<F>(dlsym(handle, name));
  }

  HxRxModulePtr openModule(const HxString& moduleName, const std::string& key)
  {
    if (!isPlainName(moduleName.toStdString()))
      throw failure(kInvalidInput, moduleName, L"a module is named, not given as a path");
    HxString path = findModuleFile(moduleName);
    if (path.isEmpty())
      throw failure(kFileNotFound, moduleName, L"no file " + HxString((key + ".so").c_str()) + L" in the module folders");
    void* handle = dlopen(path.toStdString().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      throw failure(kFileAccessError, moduleName, HxString(dlerror()));
    // Whatever the module throws is copied into a kit error before its file is
    // closed: the original may live in, or point into, the module's own memory.
    HxError error(kExtendedError);
    try {
      HxRxModule* pModule = createModuleObject(handle, moduleName, path);
      m_modules.push_back(LoadedModule{key, moduleName, handle, pModule, 1, false});
      initialise(key);
      return HxRxModulePtr(pModule);
    } catch (const LoadFailure&) {
      dlclose(handle);
      throw;
    } catch (const HxError& e) {
      error = HxError(e.code(), e.description());
    } catch (const std::exception& e) {
      error = HxError(kExtendedError, HxString(L"Module ") + moduleName + L" failed to start: " + HxString(e.what()));
    } catch (...) {
      error = HxError(kExtendedError, HxString(L"Module ") + moduleName + L" failed to start");
    }
    m_lastError = error.description();
    dlclose(handle);
    throw error;
  }

  HxRxModule* createModuleObject(void* handle, const HxString& moduleName, const HxString& path)
  {
    auto getVersion = symbol<HxRxGetAPIVersionFunc>(handle, "hxrxGetAPIVersion");
    auto create = symbol<HxRxCreateModuleObjectFunc>(handle, "hxrxCreateModuleObject");
    auto forget = symbol<HxRxDeleteModuleObjectFunc>(handle, "deleteModuleObject");
    if (!getVersion || !create || !forget)
      throw failure(kInvalidInput, moduleName,
                    path + L" is not a kit module (it lacks hxrxGetAPIVersion, hxrxCreateModuleObject or deleteModuleObject)");
    int major = 0, minor = 0, majorBuild = 0, minorBuild = 0;
    getVersion(major, minor, majorBuild, minorBuild);
    if (major != HX_KIT_MAJOR_VERSION || minor != HX_KIT_MINOR_VERSION)
      throw failure(kInvalidInput, moduleName, HxString().format(L"it was built for kit %d.%d, not %d.%d", major, minor,
                                                                 HX_KIT_MAJOR_VERSION, HX_KIT_MINOR_VERSION));
    HxRxModule* pModule = create(handle, moduleName.c_str());
    if (!pModule)
      throw failure(kNullObjectPointer, moduleName, L"it made no module object");
    return pModule;
  }

  // initApp of a module may load other modules (or ask for itself, which then
  // finds it in the table already); a failing initApp unloads the module again.
  void initialise(const std::string& key)
  {
    LoadedModule* pLoaded = find(key);
    HxRxModule* pModule = pLoaded->pModule;
    try {
      pModule->initApp();
    } catch (...) {
      m_modules.erase(std::find_if(m_modules.begin(), m_modules.end(),
                                   [&](const LoadedModule& m) { return m.key == key; }));
      pModule->deleteModule();
      throw;
    }
    if ((pLoaded = find(key)))
      pLoaded->initialised = true;
  }

  static void closeModule(const LoadedModule& entry)
  {
    try {
      entry.pModule->uninitApp();
    } catch (...) {
      // The module goes away regardless; its object and file must still be released.
    }
    entry.pModule->deleteModule();
    dlclose(entry.handle);
  }

  mutable std::recursive_mutex m_mutex;
  std::vector<LoadedModule> m_modules;
  HxString m_lastError;
};

} // namespace

HX_DEFINE_RTTI_MEMBERS(HxRxDynamicLinker, HxRxObject)

HxRxDynamicLinker* hxrxDynamicLinker()
{
  // Never destroyed: modules stay loaded until the process ends.
  static HxRxDynamicLinker* s_pLinker = HxRxObjectImpl<HxRxDynamicLinkerImpl, HxRxDynamicLinker>::createObject().detach();
  return s_pLinker;
}

HxRxModulePtr hxrxLoadModule(const HxString& moduleName)
{
  return hxrxDynamicLinker()->loadModule(moduleName, false);
}
