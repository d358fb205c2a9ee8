#pragma once
// A light as the device hands it to a rendition, for the viewport's default lights and for
// the scene's own lights alike.

#include <cstdint>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

// `type`: 0 distant, 1 point, 2 spot. A distant light shines along `direction`; a point or
// spot light sits at `position`. `values`: red, green and blue (0 to 1, the intensity
// included), a fourth of the light's own that is not saved; constant, linear and quadratic
// attenuation and the near and far distance limits; the spot's fall-off and hotspot angles
// in degrees; the specular factor. `parameters`: the shadow map's size, softness and
// samples. `flags`: 0x1 on, 0x2 distance limits on, 0x4 casts shadows.
struct HxSrVisLightDef {
  enum Type : uint32_t { kDistant = 0, kPoint = 1, kSpot = 2 };
  enum Value : int { kRed = 0, kConstantAttenuation = 4, kFallOff = 9, kHotspot = 10, kSpecular = 11 };
  enum Flags : uint16_t { kOn = 0x1, kLimits = 0x2, kShadows = 0x4 };

  uint32_t type = 0;
  HxGePoint3d position;
  HxGeVector3d direction;
  float values[12] = {};  // the fourth is the light's own and is not saved
  uint16_t parameters[3] = {};
  uint16_t flags = 0;
};
