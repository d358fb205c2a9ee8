#pragma once
// A light in the packed form the shaders take: a 16-float light block (position, type,
// direction, colour, attenuation) and a 16-float extended block (shadow parameters,
// distance limits), converted to and from the device's light definition.

#include <algorithm>
#include <cstdint>

#include "kit/HxRoundToLong.h"

class HxGsFiler;
struct HxSrVisLightDef;

class HxSrRndLight
{
public:
  enum Extended : uint32_t
  {
    kCastsShadows = 11,
    kLimitsOn = 15
  };

  float block[16] = {};
  float extended[16] = {};

  // Switched on (type = definition type + 1) only when bit 0 of the definition's flags is set.
  void setFromDef(const HxSrVisLightDef& def);
  void setupSimplifiedBasicLightData(const HxSrVisLightDef& def);
  void setupSimplifiedExtendedLightData(const HxSrVisLightDef& def);
  // Every field of the definition, its flags exactly the on, limits and shadows bits.
  void copyToDef(HxSrVisLightDef& def) const;
  // The halves of copyToDef; the flag bits they do not write are kept.
  void extractSimplifiedBasicLightData(HxSrVisLightDef& def) const;
  void extractSimplifiedExtendedLightData(HxSrVisLightDef& def) const;

  // Every float 0: the light is off.
  void reset()
  {
    std::fill_n(block, 16, 0.0f);
    std::fill_n(extended, 16, 0.0f);
  }
  // Sets the kind (a HxSrVisLightDef::Type), which also switches the light on.
  void setType(uint32_t lightType) { block[3] = float(lightType + 1); }
  void setOff() { block[3] = 0.0f; }

  float type() const { return block[3]; }
  bool isOn() const { return block[3] > 0.5f; }
  bool shadowsEnabled() const { return extended[kCastsShadows] > 0.5f; }
  bool attenuationLimitsEnabled() const { return extended[kLimitsOn] > 0.5f; }
  void enableShadows(bool on) { extended[kCastsShadows] = on ? 1.0f : 0.0f; }
  void enableAttenuationLimits(bool on) { extended[kLimitsOn] = on ? 1.0f : 0.0f; }
  // 0 distant, 1 point, 2 spot; a light that is off answers distant.
  uint32_t lightType() const { return block[3] < 1.5f ? 0 : block[3] < 2.5f ? 1 : 2; }
  uint16_t shadowMapSize() const;
  uint16_t shadowMapSoftness() const;
  uint16_t shadowMapSamples() const;
  // The two blocks, each as one array of 16 floats.
  void saveState(HxGsFiler& filer) const;
  void loadState(HxGsFiler& filer);
  // Red, green and blue: floats 8 to 10 of the light block.
  const float* color() const { return block + 8; }
};

// Copies the groups of `mask` (the definition's change-mask bits) from `from` into `to`.
void hxSrRndCopyLightGroups(const HxSrVisLightDef& from, uint32_t mask, HxSrVisLightDef& to);
// Which groups differ; -1 (all ones) for different types, and for any difference when quick.
uint32_t hxSrRndDiffLightDefs(const HxSrVisLightDef& a, const HxSrVisLightDef& b, bool quick);
