#pragma once
// How many lights a viewport packs: the computed count (top bit: computed), the limit the
// device asked for ("LightSourcesLimit"), and the minimum and maximum the rendition allows.

#include <cstdint>
#include <cstdlib>

struct HxSrRndNumLightsLimits {
  static constexpr uint32_t kComputed = 0x80000000u;

  uint32_t computed = 0;
  int32_t requested = 0;
  uint32_t minimum = 2;
  uint32_t maximum = 8;

  bool isComputed() const { return computed & kComputed; }
  uint32_t numLights() const { return computed & ~kComputed; }
  // Recomputes the count from the requested limit, clamped to the minimum and the maximum;
  // the computed flag is kept as it is.
  void initialize(uint32_t request, uint32_t min, uint32_t max);
  // The number of lights to pack for `count` lights of a branch: the minimum for none, else
  // the count capped at the magnitude of the requested limit (no cap for a limit of 0).
  uint32_t getHardLimitedNumLights(uint32_t count) const;
};
