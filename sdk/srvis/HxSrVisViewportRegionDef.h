#pragma once

#include <cstddef>
#include <cstdint>

#include "ge/HxGeTriangleHolds.h"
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

  // The polygons read as triangle strips, the form of a clip region: a polygon of n points
  // gives the n - 2 triangles (p[k], p[k + 1], p[k + 2]), one of fewer than three points none,
  // and one whose points run out ends the region. `found` is given the six coordinates of each
  // triangle in turn; the walk stops at the first it answers true for, and answers whether
  // there was one.
  template <class Found>
  bool findStripTriangle(Found found) const
  {
    std::size_t first = 0;
    for (uint32_t n : counts) {
      if (2 * (first + n) > points.size())
        return false;
      const float* p = points.getPtr() + 2 * first;
      for (uint32_t k = 0; k + 2 < n; ++k)
        if (found(p + 2 * k))
          return true;
      first += n;
    }
    return false;
  }
  // Whether the window point (x, y) lies in a triangle of the strips. Triangles that tile an
  // area hold each of its points once: drawn through a stencil that each triangle flips, they
  // cover the same pixel centres.
  bool stripsHold(double x, double y) const
  {
    return findStripTriangle(
        [x, y](const float* t) { return hxGeTriangleHolds(t[0], t[1], t[2], t[3], t[4], t[5], x, y); });
  }
};
