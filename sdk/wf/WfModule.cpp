#include "wf/HxWfModule.h"

#include "db/HxDbInitialize.h"

// The revision storage module. So far it binds itself to the application's host-application
// services; the storage itself comes with the revision history.
class WfModule : public HxWfModule
{
public:
  void initApp() override { m_hostApp = hxDbHostAppServices(); }
  void uninitApp() override { m_hostApp = nullptr; }

  void initialize(HxDbBaseHostAppServices* pHostApp) override { m_hostApp = pHostApp; }
  HxDbBaseHostAppServices* hostAppServices() const override { return m_hostApp; }

private:
  HxDbBaseHostAppServices* m_hostApp = nullptr;
};

HX_DEFINE_DYNAMIC_MODULE(WfModule)
