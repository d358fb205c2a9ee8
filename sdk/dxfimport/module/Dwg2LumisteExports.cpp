// The entry points by which the kit loader binds the module.
#include "module/Dwg2LumisteModule.h"

#include "kit/HxRxModule.h"

HX_DEFINE_DYNAMIC_MODULE(dxfimport::Dwg2LumisteModule)
