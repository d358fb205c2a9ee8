#pragma once
// A conditional lock taken and released by hand, for loops that let go of a lock in
// the middle; it decides whether to lock each time it is taken.

#include <mutex>

#include "writer/HxSrVisMutex.h"

class HxSrRndSgQueueLock {
 public:
  explicit HxSrRndSgQueueLock(const HxSrVisMutexImpl* lock) : m_lock(lock) {}
  ~HxSrRndSgQueueLock() { unlock(); }
  HxSrRndSgQueueLock(const HxSrRndSgQueueLock&) = delete;
  HxSrRndSgQueueLock& operator=(const HxSrRndSgQueueLock&) = delete;

  void lock() {
    if (m_held || !m_lock || !m_lock->shouldLock()) return;
    m_held = &m_lock->create();
    m_held->lock();
  }
  void unlock() {
    if (!m_held) return;
    m_held->unlock();
    m_held = nullptr;
  }

 private:
  const HxSrVisMutexImpl* m_lock;
  std::recursive_mutex* m_held = nullptr;
};
