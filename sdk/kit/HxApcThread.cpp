/*
 * Hands calls to one worker thread through a single slot, m_function, which is also the busy mark:
 * it is non-null from the hand-over until the call has ended. Callers and the worker share one
 * mutex and one condition variable, so changes are announced with notify_all and each side tests
 * its own condition again.
 */
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "kit/HxApc.h"
#include "kit/HxRxClass.h"
#include "kit/HxThreads.h"

namespace {

class HxApcThreadImpl : public HxApcThread {
public:
  HxApcThreadImpl()
  {
    m_thread = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waiting for the id here lets getId read it without the lock, as it is not written again.
    m_changed.wait(lock, [this] { return m_id != 0; });
  }

  ~HxApcThreadImpl() override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_changed.notify_all();
    // A call already handed over still runs to its end first, because run() looks at m_function
    // before it stops.
    m_thread.join();
  }

  void asyncProcCall(HxApcEntryPoint function, uint64_t parameter) override
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_function; });
    m_function = function;
    m_parameter = parameter;
    m_changed.notify_all();
  }

  void wait(bool) override
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_function; });
  }

  unsigned int getId() const override { return m_id; }

  bool isHoldException() const override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return bool(m_exception);
  }

  void reThrowException(bool rethrow, bool clear) override
  {
    std::exception_ptr held;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      held = m_exception;
      if (clear)
        m_exception = nullptr;
    }
    // Rethrown from the local copy after the lock is released.
    if (rethrow && held)
      std::rethrow_exception(held);
  }

private:
  void run()
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_id = hxGetCurrentThreadId();
    m_changed.notify_all();
    for (;;) {
      m_changed.wait(lock, [this] { return m_function || m_stopping; });
      if (!m_function)
        return;
      HxApcEntryPoint function = m_function;
      uint64_t parameter = m_parameter;
      // Unlocked so that others can query or wait during the call. The function itself must not
      // call wait or asyncProcCall on this object: the slot stays taken until it returns, so it
      // would wait for itself.
      lock.unlock();
      std::exception_ptr thrown;
      try {
        function(parameter);
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      // A call that ends normally leaves an earlier exception in place; a later throw replaces it.
      if (thrown)
        m_exception = thrown;
      // Cleared only after the exception is stored, so a caller back from wait finds it.
      m_function = nullptr;
      m_changed.notify_all();
    }
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  HxApcEntryPoint m_function = nullptr;
  uint64_t m_parameter = 0;
  std::exception_ptr m_exception;
  unsigned int m_id = 0;
  bool m_stopping = false;
  std::thread m_thread;
};

} // namespace

HX_DEFINE_RTTI_MEMBERS(HxApcThread, HxRxObject)

HxApcThreadPtr hxrxCreateApcThread()
{
  return HxRxObjectImpl<HxApcThreadImpl, HxApcThread>::createObject();
}
