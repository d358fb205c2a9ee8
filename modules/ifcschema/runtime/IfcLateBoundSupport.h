#pragma once
#include "kit/HxRxValue.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIModel.h"

// What the late-bound operations by attribute code share beyond the member
// forms: the read of an inverse attribute from the instance's holder.
namespace HxIfcSchema
{
// A SET-valued inverse attribute as the address of its live set, or a
// single-valued one as a copy of its id. The holder's storage is made on the
// first read; without a key the answer is a null set pointer or the null id.
HxRxValue inverseSetValue(const HxDAI::ApplicationInstance& instance, const char* key);
HxRxValue inverseSingleValue(const HxDAI::ApplicationInstance& instance, const char* key);
}
