#pragma once

#include <cstdint>

namespace SX_PDF_2D_EXPORT {

// The nearest whole device unit, halves away from zero. A value whose shifted form lies
// outside the 64-bit range (or is not a number) has no such unit: HxError with result
// code 309, as the kit's rounding gives.
int64_t roundToDeviceUnits(double value);

} // namespace SX_PDF_2D_EXPORT
