#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "kit/HxAlloc.h"
#include "kit/HxRxObject.h"

// Reference counting, allocation and deletion for a kit class T that leaves them
// open. Objects are made only through createObject, with one reference for the
// caller; the last release deletes them. TInterface is the class handed out.
template <class T, class TInterface = T>
class HxRxObjectImpl : public T
{
public:
  // The count starts at one from its initializer: no other thread sees the
  // object yet, so no locked exchange is needed for it.
  template <class... Args>
  explicit HxRxObjectImpl(Args&&... args) : T(std::forward<Args>(args)...)
  {}
  ~HxRxObjectImpl() override = default;

  static void* operator new(size_t size) { return hxrxAllocOrThrow(size); }
  static void operator delete(void* block) { hxrxFree(block); }

  // A new object holding its only reference.
  template <class... Args>
  static HxSmartPtr<TInterface> createObject(Args&&... args)
  {
    TInterface* pObject = static_cast<TInterface*>(new HxRxObjectImpl(std::forward<Args>(args)...));
    return HxSmartPtr<TInterface>(pObject, kHxRxObjAttach);
  }

  void addRef() override { m_refCount.fetch_add(1, std::memory_order_seq_cst); }
  void release() override
  {
    if (m_refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
      delete this;
  }
  long numRefs() const override { return m_refCount.load(std::memory_order_seq_cst); }

private:
  std::atomic<int> m_refCount{1};
};
