#pragma once

#include <cstdint>

// An opaque colour of three bytes.
struct HxSkRGBColor
{
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  // Packed as red | green << 8 | blue << 16.
  std::uint32_t packed() const { return red | green << 8 | std::uint32_t(blue) << 16; }
  static HxSkRGBColor fromPacked(std::uint32_t c)
  {
    return HxSkRGBColor{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)};
  }
  bool operator==(const HxSkRGBColor& o) const { return packed() == o.packed(); }
  bool operator!=(const HxSkRGBColor& o) const { return !(*this == o); }
};
