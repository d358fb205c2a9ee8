#include "module/HxSrGL2RenderModule.h"

// The module's three exports: hxrxGetAPIVersion, hxrxCreateModuleObject, deleteModuleObject.
HX_DEFINE_DYNAMIC_MODULE(HxSrGL2RenderModule)
