#pragma once

#include "ge/HxGePoint2d.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {

// A box in device units.
struct DeviceBox
{
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void add(const HxGePoint2d& p)
  {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  void add(const DeviceBox& other)
  {
    minX = std::min(minX, other.minX), minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX), maxY = std::max(maxY, other.maxY);
  }
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};

} // namespace SX_PDF_2D_EXPORT
