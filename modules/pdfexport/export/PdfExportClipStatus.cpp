/*
 * Asks a conveyor how it would cut a box, reads the answer's status bits, and rounds doubles to
 * 64-bit integers. The two predicates take the status that clipStatus returns.
 */
#include "export/PdfExportClipStatus.h"

#include "ge/HxGeBoundBlock3d.h"

#include <limits>

namespace SX_PDF_2D_EXPORT {

uint32_t clipStatus(const HxGeExtents3d& extents, const HxGiConveyorGeometry& geometry)
{
  uint32_t status = 0;
  geometry.conveyorBoundaryInfo(HxGeBoundBlock3d(extents.minPoint(), extents.maxPoint()), status);
  return status;
}

bool isFullyClipped(uint32_t status)
{
  return (status & HxGiConveyorGeometry::kBoundaryFullyClipped) != 0;
}

bool isPartiallyClipped(uint32_t status)
{
  return (status & HxGiConveyorGeometry::kBoundaryPartiallyClipped) != 0;
}

int64_t HxSafeRoundToLong(double value)
{
  // 2^63: the first value beyond the range, exactly a double.
  constexpr double kLimit = 9.223372036854775807e18;
  if (value >= 0.0) {
    const double rounded = value + 0.5;
    // Adding a half and truncating turns 2.5 into 3. The limit is tested before the cast, because
    // converting an out-of-range double is undefined.
    return rounded >= kLimit ? std::numeric_limits<int64_t>::max() : int64_t(rounded);
  }
  if (value < 0.0) {
    const double rounded = value - 0.5;
    return rounded <= -kLimit ? std::numeric_limits<int64_t>::min() : int64_t(rounded);
  }
  return 0; // not a number
}

} // namespace SX_PDF_2D_EXPORT
