#pragma once

#include <atomic>
#include <mutex>

#include "kit/HxKitExport.h"

// A recursive mutex: the thread that holds it may lock it again.
class HXKIT_EXPORT HxMutex {
public:
  HxMutex();
  ~HxMutex();
  HxMutex(const HxMutex&) = delete;
  HxMutex& operator=(const HxMutex&) = delete;

  void lock();
  void unlock();
  bool tryLock();

private:
  std::recursive_mutex m_mutex;
};

// Holds a mutex for the life of a scope; a null mutex is not locked.
class HxMutexAutoLock {
public:
  explicit HxMutexAutoLock(HxMutex* pMutex) : m_pMutex(pMutex)
  {
    if (m_pMutex)
      m_pMutex->lock();
  }
  explicit HxMutexAutoLock(HxMutex& mutex) : HxMutexAutoLock(&mutex) {}
  ~HxMutexAutoLock() { unlock(); }
  HxMutexAutoLock(const HxMutexAutoLock&) = delete;
  HxMutexAutoLock& operator=(const HxMutexAutoLock&) = delete;

  void unlock()
  {
    if (m_pMutex)
      m_pMutex->unlock();
    m_pMutex = nullptr;
  }

private:
  HxMutex* m_pMutex;
};

// A mutex made on first use, for objects that need one only once several threads
// are at work. Creation is safe from any thread.
class HXKIT_EXPORT HxMutexPtr {
public:
  HxMutexPtr() = default;
  ~HxMutexPtr();
  HxMutexPtr(const HxMutexPtr&) = delete;
  HxMutexPtr& operator=(const HxMutexPtr&) = delete;

  // The mutex, made when first asked for.
  HxMutex* get();
  bool isCreated() const { return m_pMutex.load() != nullptr; }

private:
  std::atomic<HxMutex*> m_pMutex{nullptr};
};

// Holds a lazily made mutex for a scope when `enable` is true.
class HxMutexPtrAutoLock : public HxMutexAutoLock {
public:
  explicit HxMutexPtrAutoLock(HxMutexPtr& mutex, bool enable = true)
    : HxMutexAutoLock(enable ? mutex.get() : nullptr)
  {
  }
};
