#pragma once
// Intrusive reference counting for the rendition's records: a record starts with no
// reference; every map, array or counted pointer that holds it adds one, and the last
// release destroys it through its virtual destructor.

#include <atomic>
#include <cstdint>
#include <utility>

// The data of a record that keeps all its fields itself.
struct TPtrRecAdaptorEmptyBase
{};

// A counted record over its data T: the data with a virtual destructor and a count that
// starts at 0. A copy starts uncounted.
template <class T>
class TPtrRecAdaptor : public T
{
public:
  virtual ~TPtrRecAdaptor() = default;
  void addRef() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() const {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  uint32_t numRefs() const { return m_refs.load(std::memory_order_relaxed); }

 protected:
   TPtrRecAdaptor() = default;
   explicit TPtrRecAdaptor(const T& data) : T(data) {}
   TPtrRecAdaptor(const TPtrRecAdaptor& other) : T(other), m_refs(0) {}
   TPtrRecAdaptor& operator=(const TPtrRecAdaptor& other)
   {
     T::operator=(other);
     return *this;
   }

 private:
  mutable std::atomic<uint32_t> m_refs{0};
};

// How a counted pointer holds a record: one reference more while held, and the last
// release destroys the record.
struct TObjRelease
{
  template <class R>
  static void addRef(const R* record)
  {
    record->addRef();
  }
  template <class R>
  static void release(const R* record)
  {
    record->release();
  }
};

template <class T, class Release = TObjRelease>
class TPtr
{
public:
  TPtr() = default;
  TPtr(std::nullptr_t) {}
  TPtr(T* record) : m_record(record)
  {
    if (m_record)
      Release::addRef(m_record);
  }
  TPtr(const TPtr& other) : TPtr(other.m_record) {}
  TPtr(TPtr&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
  template <class U>
  TPtr(const TPtr<U, Release>& other) : TPtr(other.get())
  {}
  ~TPtr()
  {
    if (m_record)
      Release::release(m_record);
  }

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
