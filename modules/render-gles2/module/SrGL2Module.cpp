#include "HxSrGL2ModuleObject.h"

// The module's three exports: hxrxGetAPIVersion, hxrxCreateModuleObject, deleteModuleObject.
HX_DEFINE_DYNAMIC_MODULE(HxSrGL2ModuleObject)
