#pragma once
// The reference-counted base of queries, shapes, traversers and filters: one atomic
// 32-bit word whose low half is the reference count and whose high half some classes
// use for flags, so that a flag change never races with a reference change.

#include <atomic>
#include <cstdint>
#include <utility>

class HxSrRndSgAbstractObject {
 public:
  HxSrRndSgAbstractObject() = default;
  HxSrRndSgAbstractObject(const HxSrRndSgAbstractObject&) : m_word(0) {}
  HxSrRndSgAbstractObject& operator=(const HxSrRndSgAbstractObject&) { return *this; }
  virtual ~HxSrRndSgAbstractObject() = default;

  void addRef() const { m_word.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object when the last reference goes.
  void release() const {
    if ((m_word.fetch_sub(1, std::memory_order_acq_rel) & 0xFFFFu) == 1) delete this;
  }
  uint32_t numRefs() const { return m_word.load(std::memory_order_acquire) & 0xFFFFu; }

 protected:
  uint16_t highFlags() const { return uint16_t(m_word.load(std::memory_order_acquire) >> 16); }
  void setHighFlags(uint16_t bits) { m_word.fetch_or(uint32_t(bits) << 16, std::memory_order_acq_rel); }
  void clearHighFlags(uint16_t bits) {
    m_word.fetch_and(~(uint32_t(bits) << 16), std::memory_order_acq_rel);
  }

 private:
  mutable std::atomic<uint32_t> m_word{0};
};

// Holds one reference to a scene-graph object.
template <class T>
class HxSrRndSgRef {
 public:
  HxSrRndSgRef() = default;
  HxSrRndSgRef(T* p) : m_p(p) { if (m_p) m_p->addRef(); }
  HxSrRndSgRef(const HxSrRndSgRef& o) : HxSrRndSgRef(o.m_p) {}
  HxSrRndSgRef(HxSrRndSgRef&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  ~HxSrRndSgRef() { if (m_p) m_p->release(); }
  HxSrRndSgRef& operator=(HxSrRndSgRef o) {
    std::swap(m_p, o.m_p);
    return *this;
  }
  // Takes over a reference the caller already holds.
  static HxSrRndSgRef adopt(T* p) {
    HxSrRndSgRef r;
    r.m_p = p;
    return r;
  }
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};
