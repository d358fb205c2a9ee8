#pragma once

#include <string>

namespace SX_PDF
{

// Baseline JPEG of 8-bit pixels (1 grey or 3 RGB components, rows top to bottom) at a
// quality of 1 to 100, through libjpeg. Empty when the pixels do not fit the size.
std::string encodeJpeg(const std::string& pixels, int width, int height, int components, int quality);

} // namespace SX_PDF
