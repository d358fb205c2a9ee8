#include "kit/HxRoundToLong.h"

#include "kit/HxError.h"

int64_t HxRoundToLong(double value)
{
  constexpr double kLimit = 9223372036854775808.0;
  const double shifted = value >= 0 ? value + 0.5 : value - 0.5;
  // Written so that a NaN fails too: it has no integer value.
  if (!(shifted < kLimit && shifted >= -kLimit))
    throw HxError(HxResult(309));
  return int64_t(shifted);
}
