#pragma once

#include <cstdint>

#include "kit/HxArray.h"

// Polygons of window pixels with the lower left corner at the origin: `counts` points each,
// their x, y pairs one after another in `points`. Copies share the two arrays' buffers.
struct HxSrVisViewportRegionDef
{
  HxArray<uint32_t> counts;
  HxArray<float> points;

  bool empty() const { return counts.isEmpty(); }
  // Both arrays go back to the kit's shared empty buffer, releasing what they held.
  void reset()
  {
    counts = HxArray<uint32_t>();
    points = HxArray<float>();
  }
};
