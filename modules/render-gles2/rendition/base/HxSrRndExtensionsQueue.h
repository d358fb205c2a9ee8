#pragma once

#include "kit/HxApc.h"
#include "srvis/HxSrVisExtensionObject.h"

class HxRxThreadPoolService;

// The worker extension objects queue their work on: a thread of the thread-pool service,
// taken while extension objects exist and waited for before it is let go, so that no queued
// work outlives them.
class HxSrRndExtensionsQueue : public HxSrVisExtensionObjectMtContext
{
public:
  HxSrRndExtensionsQueue() = default;
  ~HxSrRndExtensionsQueue();
  HxSrRndExtensionsQueue(const HxSrRndExtensionsQueue&) = delete;
  HxSrRndExtensionsQueue& operator=(const HxSrRndExtensionsQueue&) = delete;

  // Takes a worker of the service, once; without a service there is none.
  void start(HxRxThreadPoolService* service);
  // Waits for the queued work and lets the worker go; rethrows what the work threw.
  void finish();
  bool active() const { return m_thread.get() != nullptr; }

  // Runs on the worker after the work queued before it; here, at once, without a worker.
  void queue(HxApcEntryPoint function, std::uint64_t parameter) override;

private:
  HxApcThreadPtr m_thread;
};
