#pragma once
// How many lights a viewport packs: the computed count (top bit: computed), the limit the
// device asked for ("LightSourcesLimit"), and the minimum and maximum the rendition allows.

#include <cstdint>
#include <cstdlib>

struct HxSrRndNumLightsLimits
{
  static constexpr uint32_t kComputed = 0x80000000u;

  uint32_t computed = 0;
  int32_t requested = 0;
  uint32_t minimum = 2;
  uint32_t maximum = 8;

  bool isComputed() const { return computed & kComputed; }
  uint32_t numLights() const { return computed & ~kComputed; }
  // The number of shader lights that fit the uniform vectors available after the reserved
  // ones at perLight vectors a light, within the limit, the minimum and the maximum.
  uint32_t maxUniformVectorsToNumLights(uint32_t available, uint32_t reserved, uint32_t perLight) const;
  // The same, stored as the computed count (the computed flag keeps its value).
  void initialize(uint32_t available, uint32_t reserved, uint32_t perLight);
  // The number of lights to pack for `count` lights of a branch: the minimum for none, else
  // the count capped at the magnitude of the requested limit (no cap for a limit of 0).
  uint32_t getHardLimitedNumLights(uint32_t count) const;
  // The number of lights a shader is built for when `count` are asked: the minimum for none,
  // else the count capped at the computed number (0xFFFFFFFF asks for that number itself).
  uint32_t getShaderNumLights(uint32_t count) const;
  // The magnitude of the requested limit, for every 32-bit value the device may give.
  uint32_t limitMagnitude() const { return requested < 0 ? 0u - uint32_t(requested) : uint32_t(requested); }
};
