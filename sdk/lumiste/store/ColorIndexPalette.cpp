/*
 * Computes a colour from its index by range: a fixed table for the low indexes, hue and shade
 * arithmetic for the middle ones, and a grey table for the top six.
 */
#include "lumiste/store/ColorIndexPalette.h"

#include <cmath>

namespace lumiste {
namespace {

std::uint32_t pack(double r, double g, double b)
{
  // Rounds down, so 0.5 gives 127; the parts must lie in [0, 1] to stay within their byte.
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::floor(v * 255.0)); };
  return byte(r) | byte(g) << 8 | byte(b) << 16;
}

// Hue in degrees, saturation and value in [0, 1].
std::uint32_t fromHsv(double hue, double saturation, double value)
{
  const double max = value;
  const double min = value * (1.0 - saturation);
  const double sector = hue / 60.0;
  const int i = static_cast<int>(sector) % 6;
  const double f = sector - std::floor(sector);
  const double rising = min + (max - min) * f;
  const double falling = max - (max - min) * f;
  switch (i)
  {
    case 0: return pack(max, rising, min);
    case 1: return pack(falling, max, min);
    case 2: return pack(min, max, rising);
    case 3: return pack(min, falling, max);
    case 4: return pack(rising, min, max);
    default: return pack(max, min, falling);
  }
}

bool isLight(std::uint32_t c)
{
  // The weights sum to 1, so the result runs from 0 to 255: pure green, about 150, counts as light
  // and pure red, about 76, as dark.
  const double luminance = 0.299 * (c & 0xFF) + 0.587 * (c >> 8 & 0xFF) + 0.114 * (c >> 16 & 0xFF);
  return luminance >= 128.0;
}

} // namespace

std::uint32_t colorIndexToRgb(std::uint8_t index, std::uint32_t background)
{
  static const std::uint32_t kNamed[10] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                           0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  static const std::uint8_t kGreys[6] = {51, 91, 132, 173, 214, 255};
  static const double kShadeValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  // Tested before the table, whose own entry for 7 is therefore not used.
  if (index == 7)
    return isLight(background) ? 0x000000 : 0xFFFFFF;
  if (index < 10)
    return kNamed[index];
  if (index >= 250)
  {
    const std::uint32_t g = kGreys[index - 250];
    return g | g << 8 | g << 16;
  }
  const int hue = (index - 10) / 10;
  const int shade = (index - 10) % 10;
  // Even shades are fully saturated, odd ones half, and each pair shares a value. Index 30 has hue
  // step 2 (30 degrees) and shade 0, giving red 255, green 127, blue 0.
  return fromHsv(hue * 15.0, shade % 2 ? 0.5 : 1.0, kShadeValue[shade / 2]);
}

} // namespace lumiste
