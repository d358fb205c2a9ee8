// The entry points by which the kit loader binds the module.
#include "module/Ifc2LumisteModule.h"

#include "kit/HxRxModule.h"

HX_DEFINE_DYNAMIC_MODULE(ifcimport::Ifc2LumisteModule)
