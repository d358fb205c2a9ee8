#pragma once
// The value types (HxRxValueType descriptors) of the SDAI value classes, each
// declared beside its class; this header gathers them.
#include "kit/HxRxValue.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIAggrPointerTypes.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISelect.h"
