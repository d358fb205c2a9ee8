/*
 * Starts the database library, loads a fixed list of modules and takes everything down in the
 * opposite order. Only modules that really loaded are recorded, and that record drives the
 * unloading.
 */
#include "app/HxRevisionController.h"

#include "db/HxDbInitialize.h"
#include "kit/HxRxDynamicLinker.h"
#include "wf/HxWfStorage.h"

#include <algorithm>

namespace {
const wchar_t kDeviceModule[] = L"ExLumisteDevice.sxv";
} // namespace

const std::vector<HxString>& HxRevisionController::startupModules()
{
  // Built on the first call and kept, so the returned reference stays valid; the list order is the
  // load order.
  static const std::vector<HxString> names{L"SX_Wf", kDeviceModule, L"SX_DbEntities", L"SX_DynBlocks"};
  return names;
}

HxRevisionController::HxRevisionController()
{
  hxInitialize(&m_systemServices, &m_hostServices);
  loadStartupModules();
}

HxRevisionController::~HxRevisionController()
{
  // Database and storage go while the modules are still loaded, as their objects may need module
  // code to be destroyed.
  m_pDb.reset();
  m_storage.reset();
  releaseModules();
  hxUninitialize();
}

void HxRevisionController::loadStartupModules()
{
  // A module that is not there leaves the viewer without its services but running:
  // the loads that need it report their own error later.
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  for (const HxString& name : startupModules()) {
    HxRxModulePtr module = linker->loadModule(name, true);
    if (module.isNull())
      continue;
    m_loadedModules.push_back(name);
    if (name == kDeviceModule)
      setDeviceModule(module.get());
  }
}

void HxRevisionController::releaseModules()
{
  // Let go before the unloading, so no pointer to the device module outlives it.
  m_pDeviceModule.release();
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  // Last loaded goes first: with all four present, SX_DynBlocks leaves first and SX_Wf last.
  std::for_each(m_loadedModules.rbegin(), m_loadedModules.rend(),
                [linker](const HxString& name) { linker->unloadModule(name); });
  m_loadedModules.clear();
}
