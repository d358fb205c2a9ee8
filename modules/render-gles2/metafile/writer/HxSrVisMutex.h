#pragma once
// A lock bound to a lock id of an MT context. Its recursive mutex is created the first
// time the lock is really taken; creation is serialised by one module-wide mutex and
// the pointer is published with release ordering, so two threads taking a fresh lock
// at once end up sharing one mutex.

#include <atomic>
#include <cstdint>
#include <mutex>

class HxSrVisMtContext;
class HxSrVisMtSubContext;

class HxSrVisMutexImpl {
 public:
  HxSrVisMutexImpl() = default;
  // Binds to the sub-context of the id (none without a context).
  HxSrVisMutexImpl(HxSrVisMtContext* context, uint32_t id);
  ~HxSrVisMutexImpl();
  HxSrVisMutexImpl(const HxSrVisMutexImpl&) = delete;
  HxSrVisMutexImpl& operator=(const HxSrVisMutexImpl&) = delete;

  void bind(HxSrVisMtContext* context, uint32_t id);
  // Whether the lock is in force now: sub-context bound, context alive, locking on
  // and the id in the context's mask.
  bool shouldLock() const;
  // Makes sure the mutex exists; leaves it unlocked.
  std::recursive_mutex& create() const;
  // Destroys the mutex, if any.
  void clear();
  bool hasMutex() const { return m_mutex.load(std::memory_order_acquire) != nullptr; }

 private:
  static std::recursive_mutex s_mtCreationMutex;

  HxSrVisMtSubContext* m_subContext = nullptr;
  mutable std::atomic<std::recursive_mutex*> m_mutex{nullptr};
};

// The conditional lock of one scope: decides once, unlocks only what it locked.
class HxSrVisConditionalLock {
 public:
  explicit HxSrVisConditionalLock(const HxSrVisMutexImpl& lock) {
    if (lock.shouldLock()) {
      m_mutex = &lock.create();
      m_mutex->lock();
    }
  }
  ~HxSrVisConditionalLock() {
    if (m_mutex) m_mutex->unlock();
  }
  HxSrVisConditionalLock(const HxSrVisConditionalLock&) = delete;
  HxSrVisConditionalLock& operator=(const HxSrVisConditionalLock&) = delete;
  bool locked() const { return m_mutex != nullptr; }

 private:
  std::recursive_mutex* m_mutex = nullptr;
};

template <uint32_t Id>
class HxSrVisMutex : public HxSrVisMutexImpl {
 public:
  HxSrVisMutex() = default;
  explicit HxSrVisMutex(HxSrVisMtContext* context) : HxSrVisMutexImpl(context, Id) {}
};
