// A minimal module: it reports its life to the tests' probe and registers one class
// while it is initialised.
#include "KitTestProbe.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxModule.h"

namespace {

void report(const wchar_t* event)
{
  HxRxObjectPtr pProbe = hxrxServiceDictionary()->getAt(kKitTestProbeName);
  if (pProbe)
    static_cast<KitTestProbe*>(pProbe.get())->record(event);
}

} // namespace

class KitTestModuleThing : public HxRxObject {
  HX_DECLARE_MEMBERS(KitTestModuleThing);
};

HX_CONS_DEFINE_MEMBERS(KitTestModuleThing, HxRxObject)

class KitTestModule : public HxRxModule {
public:
  KitTestModule() { report(L"created"); }
  ~KitTestModule() override { report(L"destroyed"); }

  void initApp() override
  {
    if (hxrxServiceDictionary()->has(kKitTestFailInitName))
      throw HxError(L"The test module was asked not to start");
    KitTestModuleThing::rxInit();
    report(L"initApp");
  }
  void uninitApp() override
  {
    KitTestModuleThing::rxUninit();
    report(L"uninitApp");
  }
};

HX_DEFINE_DYNAMIC_MODULE(KitTestModule)
