#pragma once
#include <cstring>

#include "kit/HxRxValue.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIModel.h"

// What the late-bound operations share beyond the member forms: the match of
// an asked attribute name, and the read by code of an inverse attribute from
// the instance's holder.
namespace HxIfcSchema {
// Whether the caller's name is the attribute's lower-case name, byte for
// byte. A null name is no attribute's: it goes up the chain unmatched.
inline bool isAttrName(const char* asked, const char* name)
{
  return asked && std::strcmp(asked, name) == 0;
}

// A SET-valued inverse attribute as the address of its live set, or a
// single-valued one as a copy of its id. The holder's storage is made on the
// first read; without a key the answer is a null set pointer or the null id.
HxRxValue inverseSetValue(const HxDAI::ApplicationInstance& instance, const char* key);
HxRxValue inverseSingleValue(const HxDAI::ApplicationInstance& instance, const char* key);
} // namespace HxIfcSchema
