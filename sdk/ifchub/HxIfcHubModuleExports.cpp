// The exports of the loadable module "IfcHub.dll".
#include "ifchub/HxIfcHubModule.h"

HX_DEFINE_DYNAMIC_MODULE(HxIfc::HxIfcHubModule)
