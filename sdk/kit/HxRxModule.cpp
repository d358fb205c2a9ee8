#include "kit/HxRxModule.h"

#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxModule, HxRxObject)
