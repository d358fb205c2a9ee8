#pragma once

#include "srvis/HxSrVisMetafileFactory.h"

#include <cstdint>

// A texture of the device's pixels, made as the module's own rendition textures are.
HxSmartPtr<HxSrVisBuiltTexture> hxSrGL2BuildTexture(std::uint32_t width, std::uint32_t height,
                                                   const std::uint32_t* colors);
