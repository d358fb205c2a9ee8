// The entry points by which the kit loader binds the module.
#include "module/Dtk2LumisteModule.h"

#include "kit/HxRxModule.h"

HX_DEFINE_DYNAMIC_MODULE(dtkimport::Dtk2LumisteModule)
