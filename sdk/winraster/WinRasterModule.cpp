// The module object of "WinRaster.sxv": a graphics module whose devices render pictures.
#include "HxWinRasterDevice.h"

#include "gs/HxGsModule.h"
#include "kit/HxRxObjectImpl.h"

class HxWinRasterModule : public HxGsModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
  // The module renders pictures only: it has no vectorizing device.
  HxGsBaseVectorizeDevicePtr createDevice() override { return HxGsBaseVectorizeDevicePtr(); }
  HxGsDevicePtr createBitmapDevice() override
  {
    return HxGsDevicePtr(HxRxObjectImpl<HxWinRasterDevice>::createObject().get());
  }
};

HX_DEFINE_DYNAMIC_MODULE(HxWinRasterModule)
