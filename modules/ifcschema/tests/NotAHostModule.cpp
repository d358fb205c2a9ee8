// A loadable module that is no IFC host: a schema module must refuse it.
#include "kit/HxRxModule.h"

namespace
{
class NotAHostModule : public HxRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};
}

HX_DEFINE_DYNAMIC_MODULE(NotAHostModule)
