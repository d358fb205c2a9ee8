#pragma once

#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDevice.h"
#include "kit/HxRxModule.h"

// A graphics-system module as its users see it once loaded by name: it makes the devices
// of its kind of output, and pictures when it can.
class HxGsModule : public HxRxModule
{
public:
  // The module as a graphics-system module, with a reference; null for a module of
  // another kind.
  static HxSmartPtr<HxGsModule> cast(HxRxModule* pModule)
  {
    return HxSmartPtr<HxGsModule>(dynamic_cast<HxGsModule*>(pModule));
  }

  // A new device of the module's kind.
  virtual HxGsBaseVectorizeDevicePtr createDevice() = 0;
  // A new device that renders into a picture (its "RasterImage"); null from a module that
  // makes none.
  virtual HxGsDevicePtr createBitmapDevice() = 0;
};
