#pragma once

#include <cstdint>

// One 32-bit pixel: in memory blue, green, red, alpha.
struct HxGiPixelBGRA32
{
  std::uint8_t b = 0;
  std::uint8_t g = 0;
  std::uint8_t r = 0;
  std::uint8_t a = 0;
};

// An image of such pixels, rows one after another with no gap, the first row first.
struct HxGiImageBGRA32
{
  HxGiPixelBGRA32* pixels = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
