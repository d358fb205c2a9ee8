#include "sdai/HxDAIValueTypes.h"

HX_DEFINE_VALUE_TYPE(L"HxDAIObjectId", HxDAIObjectId)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Boolean", HxDAI::Boolean)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Logical", HxDAI::Logical)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Enum", HxDAI::Enum)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Select", HxDAI::Select)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Enum*", HxDAI::Enum*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Select*", HxDAI::Select*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Aggr*", HxDAI::Aggr*)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxDAIObjectId>", HxArray<HxDAIObjectId>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxDAI::Select>", HxArray<HxDAI::Select>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxArray<HxDAIObjectId>>", HxArray<HxArray<HxDAIObjectId> >)
