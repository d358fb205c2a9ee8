#pragma once

#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxModule.h"
#include "kit/HxRxPseudoStaticModule.h"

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
