#pragma once

#include "srvis/HxSrVisMetafileFactory.h"
#include "textures/HxSrVisTexture.h"

#include <cstdint>

// A texture of the device's pixels, made as the module's own rendition textures are.
HxSmartPtr<HxSrVisBuiltTexture> hxSrGL2BuildTexture(std::uint32_t width, std::uint32_t height,
                                                   const std::uint32_t* colors);
// A texture the module already holds, such as a font's atlas, announced with the texture
// definition's flags; null for a null texture.
HxSmartPtr<HxSrVisBuiltTexture> hxSrGL2BuiltTextureOf(const HxSmartPtr<HxSrVisTexture>& texture,
                                                      std::uint16_t flags = 0);
