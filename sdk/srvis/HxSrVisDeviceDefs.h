#pragma once
// Definitions the device hands a rendition that the display-list layer does not keep:
// overlays and textures.

#include <cstdint>
#include <vector>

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

// Fog of a viewport: bit 0 of `flags` fog on, bit 1 fog background; the colour red, green,
// blue, alpha (the greatest fog opacity); the distances from the eye where fog starts and
// where it is full, and the opacity factors at those distances.
struct HxSrVisViewportFogDef {
  uint8_t flags = 0;
  uint8_t color[4] = {0, 0, 0, 255};
  double nearDistance = 0;
  double farDistance = 0;
  double nearFactor = 0;
  double farFactor = 1;
};

// The clip boundary of a viewport: border shown, colour (red in the low byte, alpha in the
// high byte), weight in pixels, and polygons of window pixels with the lower left corner at
// the origin (x, y pairs, `counts` points each). With `clip` the viewport draws only inside
// the polygons (a point inside an odd number of them).
struct HxSrVisViewportClipDef {
  bool clip = false;
  bool border = false;
  uint32_t borderColor = 0xFF000000;
  int32_t borderWeight = 1;
  std::vector<uint32_t> counts;
  std::vector<float> points;
};
