/*
 * Turns colour indices into RGB from fixed entries, computed hues and greys, then builds two
 * 256-entry palettes that differ only at index 7. Both are filled once, on the first call, and
 * callers get a pointer into that shared static storage, so they must not free it.
 */
#include "gi/HxCmEntityColor.h"

#include <cmath>

// The first nine indices are fixed colours; the rest follow the standard hue wheel:
// 24 hues of 10 steps (5 brightnesses, full and half saturation), then 6 greys.
std::uint32_t HxCmEntityColor::lookUpRGB(std::uint16_t index)
{
  static const std::uint32_t kFixed[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                           0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (index < 10)
    return kFixed[index];
  if (index >= 250)
  {
    static const std::uint8_t kGreys[6] = {0x33, 0x50, 0x69, 0x82, 0xBE, 0xFF};
    // The modulo keeps indices above 255 inside the table: 256 wraps to the first grey.
    const std::uint32_t g = kGreys[(index - 250) % 6];
    return (g << 16) | (g << 8) | g;
  }
  // Dividing before multiplying gives ten indices one hue: 35 has hue 30 and step 5, and ends as
  // 0x806040.
  const int hue = (index - 10) / 10 * 15;
  const int step = (index - 10) % 10;
  static const double kValues[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  const double value = kValues[step / 2];
  const double saturation = step % 2 == 0 ? 1.0 : 0.5;
  const double c = value * saturation;
  const double h = hue / 60.0;
  const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (int(h) % 6)
  {
  case 0: r = c; g = x; break;
  case 1: r = x; g = c; break;
  case 2: g = c; b = x; break;
  case 3: g = x; b = c; break;
  case 4: r = x; b = c; break;
  default: r = c; b = x; break;
  }
  const double m = value - c;
  auto byte = [m](double v) { return static_cast<std::uint32_t>((v + m) * 255.0 + 0.5); };
  return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

const std::uint32_t* hxcmDoziPalette(std::uint32_t background)
{
  struct Palettes
  {
    std::uint32_t light[256], dark[256];
  };
  static const Palettes palettes = [] {
    Palettes p{};
    for (std::uint16_t i = 0; i < 256; ++i)
    {
      const std::uint32_t rgb = HxCmEntityColor::lookUpRGB(i);
      // Red and blue trade places here; green already sits in the middle byte.
      p.light[i] = p.dark[i] = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    p.light[7] = 0x000000;
    p.dark[7] = 0xFFFFFF;
    return p;
  }();
  const std::uint32_t r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
  // The weights sum to 100, so a grey of 128 just counts as light.
  return 30 * r + 59 * g + 11 * b >= 100 * 128 ? palettes.light : palettes.dark;
}
