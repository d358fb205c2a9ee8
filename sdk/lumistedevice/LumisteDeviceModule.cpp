#include "lumiste/HxSkFactory.h"

#include "kit/HxError.h"
#include "kit/HxRxModule.h"

// The Lumiste GS device module "ExLumisteDevice.sxv". The application loads it once the
// Lumiste SDK is initialised and keeps it while it runs; the devices it serves come with the
// rendering views.
class LumisteDeviceModule : public HxRxModule
{
public:
  void initApp() override
  {
    if (hxSkGetFactory().isNull())
      throw HxError(kNotInitializedYet, HxString(L"ExLumisteDevice.sxv needs the Lumiste SDK initialised"));
  }

  void uninitApp() override {}
};

HX_DEFINE_DYNAMIC_MODULE(LumisteDeviceModule)
