#pragma once
// Holds a conditional lock that may be absent: locks only when there is a mutex and
// its MT context has locking on for its id.

#include <mutex>

#include "writer/HxSrVisMutex.h"

class HxSrRndSgOptionalLocker
{
public:
  explicit HxSrRndSgOptionalLocker(const HxSrVisMutexImpl* lock)
  {
    if (lock && lock->shouldLock()) {
      m_mutex = &lock->create();
      m_mutex->lock();
    }
  }
  ~HxSrRndSgOptionalLocker()
  {
    if (m_mutex)
      m_mutex->unlock();
  }
  HxSrRndSgOptionalLocker(const HxSrRndSgOptionalLocker&) = delete;
  HxSrRndSgOptionalLocker& operator=(const HxSrRndSgOptionalLocker&) = delete;

private:
  std::recursive_mutex* m_mutex = nullptr;
};
