#pragma once

#include <atomic>
#include <new>

#include "kit/HxAlloc.h"
#include "kit/HxRxModule.h"
#include "kit/HxString.h"

// A module object that lives inside another module's file rather than being loaded
// on its own: made by name, without loader data, and ended by its last release (or by
// deleteModule). T is the module class, TInterface what callers see.
template <class T, class TInterface = T>
class HxRxPseudoStaticModule : public T {
public:
  // A new module object with a reference count of 0.
  static TInterface* createModule(const HxString& moduleName) { return new HxRxPseudoStaticModule(moduleName); }

  static void* operator new(size_t size) { return hxrxAllocOrThrow(size); }
  static void operator delete(void* block) { hxrxFree(block); }

  void addRef() override { m_refCount.fetch_add(1); }
  void release() override
  {
    if (m_refCount.fetch_sub(1) == 1)
      delete this;
  }
  long numRefs() const override { return m_refCount.load(); }
  void* sysData() override { return nullptr; }
  void deleteModule() override { delete this; }
  HxString moduleName() const override { return m_moduleName; }

protected:
  explicit HxRxPseudoStaticModule(const HxString& moduleName) : m_moduleName(moduleName) {}

private:
  std::atomic<int> m_refCount{0};
  HxString m_moduleName;
};
