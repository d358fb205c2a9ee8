#include "pdfexport/DeviceRounding.h"

#include "kit/HxError.h"

namespace SX_PDF_2D_EXPORT {

int64_t roundToDeviceUnits(double value)
{
  constexpr double kLimit = 9223372036854775808.0;
  const double shifted = value >= 0 ? value + 0.5 : value - 0.5;
  // Written so that a NaN fails too.
  if (!(shifted < kLimit && shifted >= -kLimit))
    throw HxError(HxResult(309));
  return int64_t(shifted);
}

} // namespace SX_PDF_2D_EXPORT
