#include "kit/HxRxThreadPoolService.h"

#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxThreadPoolService, HxRxModule)
