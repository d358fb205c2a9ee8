#pragma once
// A texture as the rendition receives it: options, the texture and, optionally, a
// resolver of the device's own that can supply it again.

#include <cstdint>

#include "textures/HxSrVisTexture.h"
#include "textures/HxSrVisTextureResolver.h"

struct HxSrVisTextureDef {
  std::uint16_t options = 0;
  HxSmartPtr<HxSrVisTexture> texture;
  HxSmartPtr<HxSrVisTextureResolver> resolver;
};
