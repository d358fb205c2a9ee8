#pragma once

#include "gi/HxGiRasterImage.h"

#include <cstdint>
#include <vector>

// Encoders of raster images into file bytes.
namespace HxRasterWriters
{
  // Baseline JPEG of the image's RGB pixels; false when the image is empty or encoding fails.
  bool writeJpeg(const HxGiRasterImage& image, int quality, std::vector<std::uint8_t>& out);
  // Uncompressed 24-bit BMP, rows bottom-up and padded to four bytes.
  bool writeBmp(const HxGiRasterImage& image, std::vector<std::uint8_t>& out);
}
