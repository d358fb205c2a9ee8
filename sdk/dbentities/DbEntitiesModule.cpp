#include "kit/HxRxModule.h"

// The drawing database's entity module "SX_DbEntities". The application loads it with the
// drawing-database kit and holds it while it runs; the entity classes come with the drawing
// database itself.
class DbEntitiesModule : public HxRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};

HX_DEFINE_DYNAMIC_MODULE(DbEntitiesModule)
