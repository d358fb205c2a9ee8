#pragma once

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "gi/HxGiConveyorGeometry.h"

namespace SX_PDF_2D_EXPORT {

// What the conveyor from `geometry` on would cut of a box, as its boundary-status bits.
uint32_t clipStatus(const HxGeExtents3d& extents, const HxGiConveyorGeometry& geometry);
// Nothing of the box would be kept.
bool isFullyClipped(uint32_t status);
// Some of the box would be cut off.
bool isPartiallyClipped(uint32_t status);

// The nearest whole number, halves away from zero, held at the ends of a signed 64-bit value.
int64_t HxSafeRoundToLong(double value);

} // namespace SX_PDF_2D_EXPORT
