#pragma once

#include <cstdint>

// The plot-style line type and fill style a render client is asked to draw a stipple
// pattern for (fill styles are numbered from 64).
struct HxSrVisLinetype
{
  std::uint32_t lineType = 0;
};

struct HxSrVisFillStyle
{
  std::uint32_t fillStyle = 64;
};
