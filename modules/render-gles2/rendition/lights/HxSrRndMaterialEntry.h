#pragma once
// A material component as the shaders take it: a basic block (ambient, diffuse, specular,
// emission) and an extended block (opacity, bump map, channel 6, tint), each 16 floats,
// and four texture channels.

#include <cstdint>

struct HxSrVisMaterialDef;

struct HxSrRndMaterialTexture {
  uint64_t textureId = 0;
  uint32_t values[2] = {};
};

class HxSrRndMaterialEntry {
 public:
  float block[16] = {};
  float extended[16] = {};
  HxSrRndMaterialTexture textures[4];

  void reset() { *this = HxSrRndMaterialEntry(); }
  // From component 0 or 1 of the definition's channels.
  void setFromDef(const HxSrVisMaterialDef& def, uint32_t component);
};

// The entries of both components.
struct HxSrRndMaterial {
  HxSrRndMaterialEntry entries[2];
  void setFromDef(const HxSrVisMaterialDef& def) {
    entries[0].setFromDef(def, 0);
    entries[1].setFromDef(def, 1);
  }
};
