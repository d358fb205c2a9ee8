#pragma once

#include <cstdint>

// The nearest whole number, halves away from zero. A value whose shifted form lies outside
// the signed 64-bit range, or is not a number, has none: HxError with result code 309.
int64_t HxRoundToLong(double value);
