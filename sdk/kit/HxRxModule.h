#pragma once

#include <atomic>
#include <new>

#include "kit/HxAlloc.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"
#include "kit/HxString.h"

// A loadable module's object. The loader makes it through the module's exported
// hxrxCreateModuleObject, calls initApp, and before unloading calls uninitApp and
// deleteModule. Modules derive their class from HxRxModule and let HxRxMacModule
// supply the reference count, the loader's data and the module name.
class HXKIT_EXPORT HxRxModule : public HxRxObject
{
public:
  static HxRxClass* desc();
  // This object as a module with a reference, or null.
  static HxSmartPtr<HxRxModule> cast(const HxRxObject* pObject);
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // The loader's data for this module, as handed to hxrxCreateModuleObject.
  virtual void* sysData() = 0;
  // Forgets the module's singleton, when it is this object, and destroys this object.
  virtual void deleteModule() = 0;
  virtual void initApp() = 0;
  virtual void uninitApp() = 0;
  virtual HxString moduleName() const = 0;

  static HxRxClass* g_pDesc;
};
using HxRxModulePtr = HxSmartPtr<HxRxModule>;

// The module object of module class T (TInterface is what callers see). Its count
// only counts: the loader ends its life with deleteModule.
template <class T, class TInterface = T>
class HxRxMacModule : public T
{
public:
  // The one object of this module; null until hxrxCreateModuleObject and after
  // deleteModuleObject or deleteModule. Holds no reference.
  static inline HxRxModule* g_pSingletonModule = nullptr;

  static HxRxMacModule* createModule(void* sysData, HxString moduleName)
  {
    return new HxRxMacModule(sysData, std::move(moduleName));
  }

  static void* operator new(size_t size) { return hxrxAllocOrThrow(size); }
  static void operator delete(void* block) { hxrxFree(block); }

  void addRef() override { m_refCount.fetch_add(1); }
  void release() override { m_refCount.fetch_sub(1); }
  long numRefs() const override { return m_refCount.load(); }

  void* sysData() override { return m_sysData; }
  void deleteModule() override
  {
    // An object already forgotten by deleteModuleObject leaves its successor
    // in place: forgetting that one too would let a third object be made.
    if (g_pSingletonModule == this)
      g_pSingletonModule = nullptr;
    delete this;
  }
  HxString moduleName() const override { return m_moduleName; }

protected:
  HxRxMacModule(void* sysData, HxString moduleName) : m_sysData(sysData), m_moduleName(std::move(moduleName)) {}

private:
  std::atomic<int> m_refCount{0};
  void* m_sysData;
  HxString m_moduleName;
};

// The kit version every module reports.
#define HX_KIT_MAJOR_VERSION 22
#define HX_KIT_MINOR_VERSION 8
#define HX_KIT_MAJOR_BUILD 0
#define HX_KIT_MINOR_BUILD 0

// Emits the three exports of a loadable module for its module class:
//   class MyModule : public HxRxModule { void initApp() override; void uninitApp() override; };
//   HX_DEFINE_DYNAMIC_MODULE(MyModule)
// hxrxGetAPIVersion writes the kit version 22, 8, 0, 0; hxrxCreateModuleObject
// makes the module object on its first call (later calls return it and ignore their
// arguments); deleteModuleObject forgets it without destroying it. Use it once per
// module, at namespace scope, outside any namespace.
#define HX_DEFINE_DYNAMIC_MODULE(ModuleClass)                                                                          \
  extern "C" __attribute__((visibility("default"))) void hxrxGetAPIVersion(int& majorVersion, int& minorVersion,       \
                                                                           int& majorBuild, int& minorBuild)           \
  {                                                                                                                    \
    majorVersion = HX_KIT_MAJOR_VERSION;                                                                               \
    minorVersion = HX_KIT_MINOR_VERSION;                                                                               \
    majorBuild = HX_KIT_MAJOR_BUILD;                                                                                   \
    minorBuild = HX_KIT_MINOR_BUILD;                                                                                   \
  }                                                                                                                    \
  extern "C" __attribute__((visibility("default"))) HxRxModule* hxrxCreateModuleObject(void* sysData,                  \
                                                                                       const wchar_t* moduleName)      \
  {                                                                                                                    \
    using MacModule = HxRxMacModule<ModuleClass>;                                                                      \
    if (!MacModule::g_pSingletonModule)                                                                                \
      MacModule::g_pSingletonModule = MacModule::createModule(sysData, HxString(moduleName));                          \
    return MacModule::g_pSingletonModule;                                                                              \
  }                                                                                                                    \
  extern "C" __attribute__((visibility("default"))) void deleteModuleObject()                                          \
  {                                                                                                                    \
    HxRxMacModule<ModuleClass>::g_pSingletonModule = nullptr;                                                          \
  }

// Signatures of the exports, for the loader.
using HxRxGetAPIVersionFunc = void (*)(int&, int&, int&, int&);
using HxRxCreateModuleObjectFunc = HxRxModule* (*)(void*, const wchar_t*);
using HxRxDeleteModuleObjectFunc = void (*)();
