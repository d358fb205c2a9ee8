#include "db/HxDbInitialize.h"

#include "kit/HxError.h"
#include "kit/HxRxModule.h"

// The drawing database's entity module "SX_DbEntities". It serves the application's
// drawing-database kit and so needs it initialised.
class DbEntitiesModule : public HxRxModule
{
public:
  void initApp() override
  {
    if (!hxIsInitialized())
      throw HxError(kNotInitializedYet, HxString(L"SX_DbEntities needs the drawing database kit initialised"));
  }

  void uninitApp() override {}
};

HX_DEFINE_DYNAMIC_MODULE(DbEntitiesModule)
