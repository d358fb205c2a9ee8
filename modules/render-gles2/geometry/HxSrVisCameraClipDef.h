#pragma once
// The viewport's clip as the camera reads it: the normalised viewport rectangle
// (fractions of the surface, or corner points in the parent's world space for a nested
// viewport), followed by clip boundary data the camera does not use. The device's clip
// boundary is the other struct, HxSrVisViewportClipDef.

#include <cstdint>
#include <vector>

#include "ge/HxGePoint2d.h"
#include "gs/HxGsDCRect.h"

struct HxSrVisCameraClipDef {
  std::uint32_t flags = 0;
  HxGsDCRectDouble normalizedRect{0.0, 0.0, 1.0, 1.0};
  std::vector<HxGePoint2d> boundary;
};
