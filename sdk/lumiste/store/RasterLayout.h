#pragma once

#include "lumiste/store/SceneRecords.h"

#include <cstddef>

namespace lumiste {

// Bits of one pixel: by format for binary pixels (and decoded file pixels, taken as RGB), by
// index width for a palette image, one for a monochrome image.
unsigned rasterBitsPerPixel(const RasterImageRecord& image);
// The bytes of one pixel row, padded to a multiple of 4.
std::size_t rasterRowBytes(const RasterImageRecord& image);
std::size_t rasterDataSize(const RasterImageRecord& image);
// Bytes of one palette entry of the colour format: 3 RGB and BGR, 2 BGR_16, else 4.
std::size_t rasterPaletteEntrySize(std::uint8_t format);

} // namespace lumiste
