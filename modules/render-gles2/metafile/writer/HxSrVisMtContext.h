#pragma once
// The switchboard of the module's conditional locks: one sub-context per lock id, a
// switch that turns locking on while worker threads run, and a mask of the lock ids in
// force. Sub-contexts are reference counted; resetting the context detaches them, so a
// lock bound to a reset context stops locking.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class HxSrVisMtContext;

class HxSrVisMtSubContext {
 public:
  virtual ~HxSrVisMtSubContext() = default;
  virtual void setup(HxSrVisMtContext* context, uint32_t id);
  virtual void reset();

  HxSrVisMtContext* context() const { return m_context.load(std::memory_order_acquire); }
  uint32_t id() const { return m_id; }

  void addRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  std::atomic<HxSrVisMtContext*> m_context{nullptr};
  uint32_t m_id = 0xFFFFFFFFu;
  std::atomic<uint32_t> m_refs{1};
};

class HxSrVisMtContext {
 public:
  enum Flag : uint8_t { kLockingOn = 1, kServiceObtained = 2 };

  HxSrVisMtContext() = default;
  virtual ~HxSrVisMtContext();
  HxSrVisMtContext(const HxSrVisMtContext&) = delete;
  HxSrVisMtContext& operator=(const HxSrVisMtContext&) = delete;

  // A new sub-context set up with this context and the id; the caller holds it.
  virtual HxSrVisMtSubContext* createSubContext(uint32_t id);
  // The sub-context of a lock id, created on first request; borrowed.
  HxSrVisMtSubContext* subContext(uint32_t id);
  void reset();

  uint8_t flags() const { return m_flags.load(std::memory_order_acquire); }
  void setFlags(uint8_t flags) { m_flags.store(flags, std::memory_order_release); }
  uint32_t lockMask() const { return m_lockMask.load(std::memory_order_acquire); }
  void setLockMask(uint32_t mask) { m_lockMask.store(mask, std::memory_order_release); }
  // Whether a lock of the id is in force now.
  bool locksId(uint32_t id) const {
    return (flags() & kLockingOn) && (lockMask() & (1u << (id % 32)));
  }

 private:
  std::vector<HxSrVisMtSubContext*> m_subContexts;
  std::atomic<uint8_t> m_flags{0};
  std::atomic<uint32_t> m_lockMask{0};
};
