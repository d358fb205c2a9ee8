#include "wf/HxWfModule.h"

#include "db/HxDbInitialize.h"

#include "kit/HxError.h"

// The revision storage module. So far it binds itself to the application's drawing-database
// kit; the storage itself comes with the revision history.
class WfModule : public HxWfModule
{
public:
  void initApp() override
  {
    if (!hxIsInitialized() || !hxDbHostAppServices())
      throw HxError(kNotInitializedYet,
                    HxString(L"SX_Wf needs the drawing database kit initialised with host-application services"));
    m_hostApp = hxDbHostAppServices();
  }

  void uninitApp() override { m_hostApp = nullptr; }

  HxDbBaseHostAppServices* hostAppServices() const override { return m_hostApp; }

private:
  HxDbBaseHostAppServices* m_hostApp = nullptr;
};

HX_DEFINE_DYNAMIC_MODULE(WfModule)
