#include "app/HxRevisionController.h"

#include "db/HxDbInitialize.h"
#include "kit/HxRxDynamicLinker.h"
#include "wf/HxWfStorage.h"

#include <algorithm>

const std::vector<HxString>& HxRevisionController::startupModules()
{
  static const std::vector<HxString> names{L"SX_Wf", L"ExLumisteDevice.sxv", L"SX_DbEntities",
                                           L"SX_DynBlocks"};
  return names;
}

HxRevisionController::HxRevisionController()
{
  hxInitialize(&m_systemServices, &m_hostAppServices);
  loadStartupModules();
}

HxRevisionController::~HxRevisionController()
{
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
  for (const HxString& name : startupModules())
    if (!linker->loadModule(name, true).isNull())
      m_loadedModules.push_back(name);
}

void HxRevisionController::releaseModules()
{
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  std::for_each(m_loadedModules.rbegin(), m_loadedModules.rend(),
                [linker](const HxString& name) { linker->unloadModule(name); });
  m_loadedModules.clear();
}
