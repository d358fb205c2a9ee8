#pragma once

#include <cstdint>

// A selection (highlighting) style of the graphics system: two pairs of sub-styles, the first
// and second pass of each pair. A sub-style holds the lines part (flags, colour as a kit
// entity-colour word, level 0-255 with 255 opaque, a width) and the faces part (flags, colour,
// level). Part flags: bit 0 enabled, bit 1 stipple, bit 2 the colour and level apply.
struct HxGiSelectionStyle
{
  static constexpr std::uint32_t kColorByColor = 0xC2000000u;
  enum PartFlags : std::uint32_t
  {
    kEnabled = 0x1,
    kStipple = 0x2,
    kColored = 0x4
  };

  struct SubStyle
  {
    std::uint32_t lineFlags = 0;
    std::uint32_t lineColor = kColorByColor;
    std::uint32_t lineLevel = 255;
    std::uint32_t width = 0;
    std::uint32_t faceFlags = 0;
    std::uint32_t faceColor = kColorByColor;
    std::uint32_t faceLevel = 255;
  };
  SubStyle subStyles[4];

  // The kit's stippling preset: everything reset, then lines and faces of the first pass
  // drawn enabled with the stipple pattern.
  void setForStippling()
  {
    *this = HxGiSelectionStyle();
    subStyles[0].lineFlags = kEnabled | kStipple;
    subStyles[0].faceFlags = kEnabled | kStipple;
  }
};
