#pragma once

#include <cstdint>

#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"

// The function an APC thread runs, with its one 64-bit argument.
using HxApcEntryPoint = void (*)(uint64_t parameter);

// A worker thread that runs one call at a time (an asynchronous procedure call) and
// keeps an exception thrown by the call until it is rethrown or cleared.
class HXKIT_EXPORT HxApcThread : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // Runs the function on the thread; first waits for a call still running.
  virtual void asyncProcCall(HxApcEntryPoint function, uint64_t parameter) = 0;
  // Waits until the current call has finished (at once when there is none).
  virtual void wait(bool untilIdle = true) = 0;
  // The thread's id, as hxGetCurrentThreadId answers on that thread.
  virtual unsigned int getId() const = 0;
  virtual bool isHoldException() const = 0;
  // Rethrows the kept exception (when `rethrow`) and forgets it (when `clear`).
  virtual void reThrowException(bool rethrow, bool clear) = 0;

  static HxRxClass* g_pDesc;
};
using HxApcThreadPtr = HxSmartPtr<HxApcThread>;

// An event threads wait for: set wakes every waiter and stays set until reset.
class HXKIT_EXPORT HxApcEvent : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  virtual void set() = 0;
  virtual void reset() = 0;
  virtual void wait() = 0;
  virtual bool isSet() const = 0;

  static HxRxClass* g_pDesc;
};
using HxApcEventPtr = HxSmartPtr<HxApcEvent>;

// The kit's implementations, for thread-pool services to hand out.
HXKIT_EXPORT HxApcThreadPtr hxrxCreateApcThread();
HXKIT_EXPORT HxApcEventPtr hxrxCreateApcEvent();
