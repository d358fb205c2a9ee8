/*
 * A flag under a mutex, with a condition variable to sleep on: once set, the flag lets waiters
 * through until reset lowers it.
 */
#include <condition_variable>
#include <mutex>

#include "kit/HxApc.h"
#include "kit/HxRxClass.h"

namespace {

class HxApcEventImpl : public HxApcEvent {
public:
  void set() override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_set = true;
    }
    m_changed.notify_all();
  }

  void reset() override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
  }

  void wait() override
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flag is tested under the lock after each wake-up, so a waiter that gets there only after
    // a reset goes on waiting.
    m_changed.wait(lock, [this] { return m_set; });
  }

  bool isSet() const override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
  }

private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_set = false;
};

} // namespace

HX_DEFINE_RTTI_MEMBERS(HxApcEvent, HxRxObject)

HxApcEventPtr hxrxCreateApcEvent()
{
  return HxRxObjectImpl<HxApcEventImpl, HxApcEvent>::createObject();
}
