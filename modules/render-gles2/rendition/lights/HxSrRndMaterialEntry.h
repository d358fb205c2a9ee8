#pragma once
// A material component as the shaders take it: a basic block (ambient, diffuse, specular,
// emission) and an extended block (opacity, bump map, channel 6, tint), each 16 floats,
// and four texture channels.

#include <cstdint>

#include "persistence/HxSrVisRenditionDefs.h"

class HxGsFiler;
class HxSrVisIdMap;

struct HxSrRndMaterialTexture
{
  uint64_t textureId = 0;
  uint32_t values[2] = {};

  void saveState(HxGsFiler& filer) const;
  // The texture id goes through the map when it has one for it.
  void loadState(HxGsFiler& filer, const HxSrVisIdMap* idMap);
};

class HxSrRndMaterialEntry
{
public:
  using Component = HxSrVisMaterialChannelComponent;
  enum MaterialComponent : uint32_t
  {
    kComponent0 = 0,
    kComponent1 = 1
  };
  enum TextureChannel : uint32_t
  {
    kDiffuseTexture = 0,
    kOpacityTexture,
    kBumpTexture,
    kChannel6Texture
  };

  float block[16] = {};
  float extended[16] = {};
  HxSrRndMaterialTexture textures[4];

  void reset() { *this = HxSrRndMaterialEntry(); }
  // From component 0 or 1 of the definition's channels.
  void setFromDef(const HxSrVisMaterialDef& def, uint32_t component);
  void setupSimplifiedBasicMaterialData(const Component& ambient, const Component& diffuse, const Component& specular,
                                        const Component& emission);
  void setupSimplifiedExtendedMaterialData(const Component& opacity, const Component& bump, const Component& sixth,
                                           const Component& tint);
  void setupTextureChannel(TextureChannel channel, const Component& component, bool enable);

  // Back into component 0 or 1 of the definition: the simplified values (a channel that was
  // off comes back with its defaults, the opacity colour as its luma); fields no value
  // comes from keep theirs.
  void copyToDef(HxSrVisMaterialDef& def, uint32_t component) const;
  void extractSimplifiedBasicMaterialData(Component& ambient, Component& diffuse, Component& specular,
                                          Component& emission) const;
  void extractSimplifiedExtendedMaterialData(Component& opacity, Component& bump, Component& sixth,
                                             Component& tint) const;
  void extractTextureChannel(TextureChannel channel, Component& component) const;

  void saveState(HxGsFiler& filer) const;
  void loadState(HxGsFiler& filer, const HxSrVisIdMap* idMap);
};

// The entries of both components.
struct HxSrRndMaterial
{
  HxSrRndMaterialEntry entries[2];
  void setFromDef(const HxSrVisMaterialDef& def)
  {
    entries[0].setFromDef(def, 0);
    entries[1].setFromDef(def, 1);
  }
  void saveState(HxGsFiler& filer) const;
  void loadState(HxGsFiler& filer, const HxSrVisIdMap* idMap);
};
