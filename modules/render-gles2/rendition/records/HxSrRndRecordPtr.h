#pragma once
// Intrusive reference counting for the rendition's records: a record starts with no
// reference; every map, array or counted pointer that holds it adds one, and the last
// release destroys it through its virtual destructor.

#include <atomic>
#include <cstdint>
#include <utility>

class HxSrRndRecordBase {
 public:
  virtual ~HxSrRndRecordBase() = default;
  void addRef() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() const {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  uint32_t numRefs() const { return m_refs.load(std::memory_order_relaxed); }

 protected:
  HxSrRndRecordBase() = default;
  HxSrRndRecordBase(const HxSrRndRecordBase&) : m_refs(0) {}
  HxSrRndRecordBase& operator=(const HxSrRndRecordBase&) { return *this; }

 private:
  mutable std::atomic<uint32_t> m_refs{0};
};

template <class T>
class TPtr {
 public:
  TPtr() = default;
  TPtr(std::nullptr_t) {}
  TPtr(T* record) : m_record(record) { if (m_record) m_record->addRef(); }
  TPtr(const TPtr& other) : TPtr(other.m_record) {}
  TPtr(TPtr&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
  template <class U>
  TPtr(const TPtr<U>& other) : TPtr(other.get()) {}
  ~TPtr() { if (m_record) m_record->release(); }

  TPtr& operator=(TPtr other) noexcept {
    std::swap(m_record, other.m_record);
    return *this;
  }

  T* get() const { return m_record; }
  T* operator->() const { return m_record; }
  T& operator*() const { return *m_record; }
  explicit operator bool() const { return m_record != nullptr; }
  bool operator==(const TPtr& other) const { return m_record == other.m_record; }
  bool operator!=(const TPtr& other) const { return m_record != other.m_record; }

 private:
  T* m_record = nullptr;
};
