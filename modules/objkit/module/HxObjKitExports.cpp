// The entry points by which the kit loader binds the module.
#include "module/HxObjKitModuleImpl.h"

#include "kit/HxRxModule.h"

HX_DEFINE_DYNAMIC_MODULE(ObjKit::HxObjKitModuleImpl)
