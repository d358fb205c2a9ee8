#pragma once
#include <cstdint>

#include "kit/HxRxValueType.h"
#include "sdai/HxDAIExport.h"

namespace HxDAI {

// BOOLEAN and LOGICAL values: one 32-bit code each. The last code of each is
// the unset value that a constructor stores.
enum Boolean : std::int32_t { kBooleanFalse = 0, kBooleanTrue = 1, kBooleanUnset = 2 };

enum Logical : std::int32_t {
  kLogicalFalse = 0,
  kLogicalTrue = 1,
  kLogicalUnknown = 2,
  kLogicalUnset = 3,
};

}  // namespace HxDAI

// Value types, so that an HxRxValue can hold them.
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Boolean);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Logical);
