// The module object of "PoolSvc": the number of processor threads and new APC threads and
// events made by the kit.
#include <thread>

#include "kit/HxRxThreadPoolService.h"

class HxPoolSvcModule : public HxRxThreadPoolService {
 public:
  void initApp() override {}
  void uninitApp() override {}
  int numCPUs() const override {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? int(n) : 1;  // unknown counts as one
  }
  HxApcThreadPtr newThread() override { return hxrxCreateApcThread(); }
  HxApcEventPtr newEvent() override { return hxrxCreateApcEvent(); }
};

HX_DEFINE_DYNAMIC_MODULE(HxPoolSvcModule)
