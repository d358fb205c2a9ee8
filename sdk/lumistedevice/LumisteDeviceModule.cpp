#include "lumiste/HxSkFactory.h"
#include "vectorizer/LumisteDeviceDriver.h"

#include "kit/HxError.h"
#include "kit/HxRxModule.h"

// The Lumiste GS device module "ExLumisteDevice.sxv". The application loads it once the
// Lumiste SDK is initialised and keeps it while it runs; while it is loaded it draws the
// SDK's GS devices.
class LumisteDeviceModule : public HxRxModule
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

private:
  lumistedevice::LumisteDeviceDriver m_driver;
};

HX_DEFINE_DYNAMIC_MODULE(LumisteDeviceModule)
