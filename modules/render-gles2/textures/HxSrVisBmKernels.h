#pragma once
// Derivative kernels of the normal-map generator: flat lists of (dx, dy, weight).

#include <cstdint>
#include <vector>

struct HxSrVisBmKernelEntry {
  std::int32_t dx;
  std::int32_t dy;
  double w;
};

struct HxSrVisBmKernels {
  std::vector<HxSrVisBmKernelEntry> x;
  std::vector<HxSrVisBmKernelEntry> y;
  // How far the kernels reach from the pixel, in pixels.
  std::int32_t reach() const;
};

// The two kernels of a filter 0 to 8; both empty for any other value.
HxSrVisBmKernels hxSrVisBmMakeKernels(std::int32_t filter);
