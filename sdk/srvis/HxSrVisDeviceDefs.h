#pragma once
// Definitions the device hands a rendition that the display-list layer does not keep:
// overlays and textures.

#include <cstdint>

#include "kit/HxRxObject.h"

struct HxSrVisOverlayDef {
  enum Flags : uint16_t { kVisible = 0x1, kLightsDependOnContent = 0x40 };
  uint16_t flags = 0;
  int16_t renderOrder = 0;
};

// A texture as the device describes it: flags, the texture object and its resolver (both
// the device's, reference counted).
struct HxSrVisTextureDef {
  uint16_t flags = 0;
  HxSmartPtr<HxRxObject> texture;
  HxSmartPtr<HxRxObject> resolver;
};
