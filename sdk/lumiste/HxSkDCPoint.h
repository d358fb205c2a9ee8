#pragma once

#include <cstdint>

// A device point in pixels, from the view's top left corner.
struct HxSkDCPoint
{
  HxSkDCPoint() = default;
  HxSkDCPoint(std::int64_t px, std::int64_t py) : x(px), y(py) {}

  bool operator==(const HxSkDCPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const HxSkDCPoint& o) const { return !(*this == o); }

  std::int64_t x = 0;
  std::int64_t y = 0;
};
