// The thread-pool loader and the MT context's one-time service lookup.
#include "tasks/HxSrRndSgMtContext.h"

#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"

namespace {
// Starts as the default loader, so a service can be requested without installing anything first.
HxSrRndSgThreadPoolLoadingFunc g_ThreadPoolLoadingFuncPtr = sgDefaultThreadPoolModuleLoadingFunc;
}

void sgInstallThreadPoolLoadingFunc(HxSrRndSgThreadPoolLoadingFunc func) { g_ThreadPoolLoadingFuncPtr = func; }
void sgUninstallThreadPoolLoadingFunc() { g_ThreadPoolLoadingFuncPtr = nullptr; }
HxSrRndSgThreadPoolLoadingFunc sgGetThreadPoolLoadingFunc() { return g_ThreadPoolLoadingFuncPtr; }

HxRxThreadPoolServicePtr sgRequestThreadPoolModule() {
  return g_ThreadPoolLoadingFuncPtr ? g_ThreadPoolLoadingFuncPtr() : HxRxThreadPoolServicePtr();
}

HxRxThreadPoolServicePtr sgDefaultThreadPoolModuleLoadingFunc() {
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  if (!linker) return HxRxThreadPoolServicePtr();
  HxRxModulePtr module = linker->loadModule(L"PoolSvc", true);
  if (!module) return HxRxThreadPoolServicePtr();
  // A null result means that the module loaded but is not a thread-pool service, which is reported
  // by an exception, unlike a missing linker or module.
  auto* service = static_cast<HxRxThreadPoolService*>(module->queryX(HxRxThreadPoolService::desc()));
  if (!service) throw HxError_NotThatKindOfClass(module->isA(), HxRxThreadPoolService::desc());
  return HxRxThreadPoolServicePtr(service, kHxRxObjAttach);
}

// Runs lazily from both getters, hence the mutable members. The flag is set last: if the loader
// throws, it stays clear and the next call asks again. After a completed lookup, installing
// another loader no longer affects this context.
void HxSrRndSgMtContext::initializePoolSvc() const {
  if (flags() & kServiceObtained) return;
  m_service = sgRequestThreadPoolModule();
  // Without a service the count is 0, not 1, so callers must not divide by it unchecked.
  m_numCPUThreads = m_service ? uint32_t(m_service->numCPUs()) : 0;
  const_cast<HxSrRndSgMtContext*>(this)->setFlags(flags() | kServiceObtained);
}

HxRxThreadPoolService* HxSrRndSgMtContext::threadPool() const {
  initializePoolSvc();
  return m_service.get();
}

unsigned HxSrRndSgMtContext::numCPUThreads() const {
  initializePoolSvc();
  return m_numCPUThreads;
}
