// The light-count limits of a rendition.
#include "lights/HxSrRndNumLightsLimits.h"

#include <algorithm>

void HxSrRndNumLightsLimits::initialize(uint32_t request, uint32_t min, uint32_t max) {
  requested = int32_t(request);
  minimum = min;
  maximum = max;
  uint32_t count = request ? std::clamp(request, min, max) : max;
  computed = (computed & kComputed) | count;
}

uint32_t HxSrRndNumLightsLimits::getHardLimitedNumLights(uint32_t count) const {
  if (count == 0) return minimum;
  uint32_t cap = uint32_t(std::abs(requested));
  return cap ? std::min(count, cap) : count;
}
