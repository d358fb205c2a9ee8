#pragma once

#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxModule.h"

// A graphics module: it makes the devices and views of one kind of output.
class HxGsBaseModule : public HxRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
  // A new device that creates its views through this module.
  HxGsBaseVectorizeDevicePtr createDevice();

  virtual HxGsBaseVectorizeDevicePtr createDeviceObject() = 0;
  virtual HxGsViewImplPtr createViewObject() = 0;
};

// A module that lives inside another module's file: created by name, destroyed by its last release.
template <class T, class TInterface = T>
class HxRxPseudoStaticModule : public T
{
public:
  static TInterface* createModule(const HxString& name) { return new HxRxPseudoStaticModule(name); }

  void addRef() override { ++m_refCount; }
  void release() override
  {
    if (--m_refCount == 0)
      delete this;
  }
  long numRefs() const override { return m_refCount; }
  void* sysData() override { return nullptr; }
  void deleteModule() override { delete this; }
  HxString moduleName() const override { return m_name; }

private:
  explicit HxRxPseudoStaticModule(const HxString& name) : m_name(name) {}

  std::atomic<int> m_refCount{0};
  HxString m_name;
};
