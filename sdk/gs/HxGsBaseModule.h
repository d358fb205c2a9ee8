#pragma once

#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsModule.h"
#include "kit/HxRxModule.h"
#include "kit/HxRxPseudoStaticModule.h"

// A graphics module: it makes the devices and views of one kind of output.
class HxGsBaseModule : public HxGsModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
  // A new device that creates its views through this module.
  HxGsBaseVectorizeDevicePtr createDevice() override;
  // The module's bitmap device, as createBitmapDeviceObject makes it.
  HxGsDevicePtr createBitmapDevice() override;

  virtual HxGsBaseVectorizeDevicePtr createDeviceObject() = 0;
  virtual HxGsViewImplPtr createViewObject() = 0;
  // A module that renders no pictures makes no bitmap device.
  virtual HxGsDevicePtr createBitmapDeviceObject() { return HxGsDevicePtr(); }
};
