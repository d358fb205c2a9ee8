#include "kit/HxRxValueIterator.h"

#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxValueIterator, HxRxObject)
