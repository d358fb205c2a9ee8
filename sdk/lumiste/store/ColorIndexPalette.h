#pragma once

#include <cstdint>

namespace lumiste {

// The colour of a CAD colour index (0 to 255) as packed red | green << 8 | blue << 16:
// 1 to 9 the named colours, 10 to 249 twenty-four hues in ten shades, 250 to 255 greys.
// Index 7 is the foreground colour: white on a dark background, black on a light one.
std::uint32_t colorIndexToRgb(std::uint8_t index, std::uint32_t background);

} // namespace lumiste
