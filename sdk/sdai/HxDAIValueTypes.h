#pragma once
// Value types (HxRxValueType descriptors) of the SDAI value classes, so that
// an HxRxValue can hold them.
#include "kit/HxArray.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISelect.h"

#define HX_SDAI_EXPORT __attribute__((visibility("default")))

HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAIObjectId);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Boolean);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Logical);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Enum);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Select);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Enum*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Select*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Aggr*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxDAIObjectId>);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxDAI::Select>);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxArray<HxDAIObjectId> >);
