#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

#include "kit/HxAlloc.h"

// Shared ownership of any object made with new (kit objects use HxSmartPtr): the
// last holder deletes it. The count lives in its own small block from the kit
// allocator; copies and releases are thread-safe.
template <class T>
class HxSharedPtr {
public:
  HxSharedPtr() = default;
  HxSharedPtr(std::nullptr_t) {}
  // Takes ownership of `pObject`; when the count cannot be allocated the object is
  // deleted and std::bad_alloc thrown.
  explicit HxSharedPtr(T* pObject) : m_pObject(pObject)
  {
    if (!pObject)
      return;
    void* block = hxrxAlloc(sizeof(std::atomic<int>));
    if (!block) {
      delete pObject;
      throw std::bad_alloc();
    }
    m_pRefCount = ::new (block) std::atomic<int>(1);
  }
  HxSharedPtr(const HxSharedPtr& other) : m_pObject(other.m_pObject), m_pRefCount(other.m_pRefCount) { addRef(); }
  HxSharedPtr(HxSharedPtr&& other) noexcept { swap(other); }
  ~HxSharedPtr() { release(); }

  HxSharedPtr& operator=(const HxSharedPtr& other)
  {
    HxSharedPtr copy(other);
    swap(copy);
    return *this;
  }
  HxSharedPtr& operator=(HxSharedPtr&& other) noexcept
  {
    HxSharedPtr moved(std::move(other));
    swap(moved);
    return *this;
  }
  HxSharedPtr& operator=(T* pObject)
  {
    HxSharedPtr owner(pObject);
    swap(owner);
    return *this;
  }

  T* get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }
  bool isNull() const { return m_pObject == nullptr; }
  explicit operator bool() const { return m_pObject != nullptr; }
  int refCount() const { return m_pRefCount ? m_pRefCount->load() : 0; }

  void release()
  {
    if (m_pRefCount && m_pRefCount->fetch_sub(1) == 1) {
      delete m_pObject;
      m_pRefCount->~atomic();
      hxrxFree(m_pRefCount);
    }
    m_pObject = nullptr;
    m_pRefCount = nullptr;
  }

  void swap(HxSharedPtr& other) noexcept
  {
    std::swap(m_pObject, other.m_pObject);
    std::swap(m_pRefCount, other.m_pRefCount);
  }

  bool operator==(const HxSharedPtr& other) const { return m_pObject == other.m_pObject; }
  bool operator!=(const HxSharedPtr& other) const { return m_pObject != other.m_pObject; }

private:
  void addRef()
  {
    if (m_pRefCount)
      m_pRefCount->fetch_add(1);
  }

  T* m_pObject = nullptr;
  std::atomic<int>* m_pRefCount = nullptr;
};
