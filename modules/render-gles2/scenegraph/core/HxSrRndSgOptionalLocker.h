#pragma once
// Holds a conditional lock that may be absent: locks only when there is a mutex and
// its MT context has locking on for its id.

#include <mutex>

#include "writer/HxSrVisMutex.h"

class HxSrRndSgOptionalLocker
{
public:
  // Empty: holds nothing until lock().
  HxSrRndSgOptionalLocker() = default;
  explicit HxSrRndSgOptionalLocker(const HxSrVisMutexImpl* lock) { this->lock(lock); }
  ~HxSrRndSgOptionalLocker() { unlock(); }
  HxSrRndSgOptionalLocker(const HxSrRndSgOptionalLocker&) = delete;
  HxSrRndSgOptionalLocker& operator=(const HxSrRndSgOptionalLocker&) = delete;

  // Takes the lock when it is in force, after letting go of any it held.
  void lock(const HxSrVisMutexImpl* lock)
  {
    unlock();
    if (lock && lock->shouldLock()) {
      m_mutex = &lock->create();
      m_mutex->lock();
      m_locked = true;
    }
  }
  // Lets go of the lock if it still holds it, so that a holder can release it early.
  void unlock()
  {
    if (m_locked)
      m_mutex->unlock();
    m_mutex = nullptr;
    m_locked = false;
  }
  bool locked() const { return m_locked; }

private:
  std::recursive_mutex* m_mutex = nullptr;
  bool m_locked = false;
};
