#pragma once
// The scene graph's multithreading context: owns the thread-pool service (loaded once,
// through a replaceable loader, from the module "PoolSvc") and the processor thread count.

#include <cstdint>

#include "kit/HxRxThreadPoolService.h"
#include "writer/HxSrVisMtContext.h"

using HxSrRndSgThreadPoolLoadingFunc = HxRxThreadPoolServicePtr (*)();

#define HX_SG_EXPORT __attribute__((visibility("default")))

// The loader the scene graph calls for its thread-pool service; null means none.
HX_SG_EXPORT void sgInstallThreadPoolLoadingFunc(HxSrRndSgThreadPoolLoadingFunc func);
// Leaves no loader (the default one is not restored).
HX_SG_EXPORT void sgUninstallThreadPoolLoadingFunc();
HX_SG_EXPORT HxSrRndSgThreadPoolLoadingFunc sgGetThreadPoolLoadingFunc();
// The installed loader's service, or null without a loader.
HX_SG_EXPORT HxRxThreadPoolServicePtr sgRequestThreadPoolModule();
// Loads "PoolSvc" silently; null when there is no linker or no such module. A module of
// another kind throws HxError_NotThatKindOfClass.
HxRxThreadPoolServicePtr sgDefaultThreadPoolModuleLoadingFunc();

class HxSrRndSgMtContext : public HxSrVisMtContext {
 public:
  // Asks the loader once; a null answer is kept as well.
  HX_SG_EXPORT void initializePoolSvc() const;
  HX_SG_EXPORT HxRxThreadPoolService* threadPool() const;
  unsigned numCPUThreads() const;

 private:
  mutable HxRxThreadPoolServicePtr m_service;
  mutable uint32_t m_numCPUThreads = 0;
};
