#include "LumisteGsDevice.h"
#include "lumiste/HxSkFactory.h"
#include "vectorizer/LumisteDeviceDriver.h"

#include "gs/HxGsModule.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

// The Lumiste GS device module "ExLumisteDevice.sxv". The application loads it once the
// Lumiste SDK is initialised and keeps it while it runs; while it is loaded it draws the
// SDK's GS devices. As a graphics-system module it makes the devices that layouts are
// vectorized through into a Lumiste database.
class LumisteDeviceModule : public HxGsModule
{
public:
  void initApp() override
  {
    if (hxSkGetFactory().isNull())
      throw HxError(kNotInitializedYet, HxString(L"ExLumisteDevice.sxv needs the Lumiste SDK initialised"));
    hxSkSetGsDeviceDriver(&m_driver);
  }

  void uninitApp() override
  {
    if (hxSkGsDeviceDriver() == &m_driver)
      hxSkSetGsDeviceDriver(nullptr);
    m_driver.releaseAll();
  }

  HxGsBaseVectorizeDevicePtr createDevice() override
  {
    return HxRxObjectImpl<lumistedevice::LumisteGsDevice, HxGsBaseVectorizeDevice>::createObject();
  }

  // The module draws Lumiste devices through the render module, never into pictures.
  HxGsDevicePtr createBitmapDevice() override { return HxGsDevicePtr(); }

private:
  lumistedevice::LumisteDeviceDriver m_driver;
};

HX_DEFINE_DYNAMIC_MODULE(LumisteDeviceModule)
