#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxModule.h"

// The dynamic-block module "SX_DynBlocks". Dynamic blocks are entities, so it holds a load
// of the entity module for as long as it is loaded itself.
class DynBlocksModule : public HxRxModule
{
public:
  void initApp() override { hxrxLoadModule(HxString(L"SX_DbEntities")); }

  void uninitApp() override { hxrxDynamicLinker()->unloadModule(HxString(L"SX_DbEntities")); }
};

HX_DEFINE_DYNAMIC_MODULE(DynBlocksModule)
