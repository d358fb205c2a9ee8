#pragma once

#include <cstdint>

// A point of a device, in device units.
struct HxGsDCPoint
{
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// A rectangle of a device; a minimum y above the maximum y means rows run top-down.
struct HxGsDCRect
{
  HxGsDCPoint m_min;
  HxGsDCPoint m_max;
};

// A device rectangle in fractional units; like HxGsDCRect it is not normalised.
struct HxGsDCRectDouble
{
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};
