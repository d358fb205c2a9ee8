/*
 * Works out pixel storage from the record's fields alone, each size building on the one before.
 */
#include "lumiste/store/RasterLayout.h"

namespace lumiste {

unsigned rasterBitsPerPixel(const RasterImageRecord& image)
{
  switch (image.kind)
  {
    case 2: return image.eightBitsPerIndex ? 8 : 4;
    case 3: return 1;
    case 1:
      if (image.format == 1 || image.format == 3)
        return 32;
      return image.format == 4 ? 16 : 24;
    default: return 24;
  }
}

std::size_t rasterRowBytes(const RasterImageRecord& image)
{
  // Widened before multiplying, so a 64-bit size_t holds bit counts past 32 bits.
  const std::size_t bits = std::size_t(image.width) * rasterBitsPerPixel(image);
  // Ten monochrome pixels: 10 bits, 2 bytes, padded to 4.
  return ((bits + 7) / 8 + 3) / 4 * 4;
}

std::size_t rasterDataSize(const RasterImageRecord& image)
{
  // Zero width or height gives 0.
  return rasterRowBytes(image) * image.height;
}

std::size_t rasterPaletteEntrySize(std::uint8_t format)
{
  if (format == 0 || format == 2)
    return 3;
  return format == 4 ? 2 : 4;
}

} // namespace lumiste
