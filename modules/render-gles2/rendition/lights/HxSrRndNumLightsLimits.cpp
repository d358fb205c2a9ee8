// The light-count limits of a rendition.
#include "lights/HxSrRndNumLightsLimits.h"

#include <algorithm>

uint32_t HxSrRndNumLightsLimits::maxUniformVectorsToNumLights(uint32_t available, uint32_t reserved,
                                                              uint32_t perLight) const
{
  if (available < reserved || perLight < 2)
    return minimum;
  const uint32_t rest = available - reserved;
  const uint32_t full = rest / perLight, half = rest / (perLight / 2);
  const uint32_t magnitude = limitMagnitude();
  const uint32_t cap = magnitude ? std::max(magnitude, minimum) : maximum;
  if (half < minimum)
    return minimum;
  if (full > cap)
    return cap;
  return std::min(std::max((full + half) / 2, minimum), maximum);
}

void HxSrRndNumLightsLimits::initialize(uint32_t available, uint32_t reserved, uint32_t perLight)
{
  computed = (computed & kComputed) | maxUniformVectorsToNumLights(available, reserved, perLight);
}

uint32_t HxSrRndNumLightsLimits::getHardLimitedNumLights(uint32_t count) const
{
  if (count == 0)
    return minimum;
  const uint32_t cap = limitMagnitude();
  return cap ? std::min(count, cap) : count;
}

uint32_t HxSrRndNumLightsLimits::getShaderNumLights(uint32_t count) const
{
  if (count == 0)
    return minimum;
  return std::min(count, numLights());
}
