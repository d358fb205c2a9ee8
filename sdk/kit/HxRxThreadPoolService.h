#pragma once

#include "kit/HxApc.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxModule.h"

// The thread-pool service: the module object of the module "PoolSvc". Code that wants
// worker threads loads that module by name and casts its object to this class; when
// the module is missing it works on the calling thread.
class HXKIT_EXPORT HxRxThreadPoolService : public HxRxModule {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // The number of threads the processors run at once.
  virtual int numCPUs() const = 0;
  virtual HxApcThreadPtr newThread() = 0;
  virtual HxApcEventPtr newEvent() = 0;

  static HxRxClass* g_pDesc;
};
using HxRxThreadPoolServicePtr = HxSmartPtr<HxRxThreadPoolService>;
