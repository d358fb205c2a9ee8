#pragma once

#include <cstdint>

#include "kit/HxString.h"

namespace SX_PDF_2D_EXPORT {

// The TrueType font a text asks for, as the 2D export geometry describes it to setText.
struct Hx2dFont
{
  // Bits of `flags`.
  enum Flags : uint32_t
  {
    kVertical = 0x01,
    kUpsideDown = 0x02,
    kBackward = 0x04,
    kUnderlined = 0x08,
    kOverlined = 0x10
  };

  HxString typeface;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underlined = 0;
  int32_t charset = 1;
  int32_t pitch = 0;
  int32_t family = 0;
  double height = 1.0;
  // Degrees from the x axis to the base line.
  double rotation = 0.0;
  double widthFactor = 1.0;
  // Radians the up direction leans from the perpendicular to the base line.
  double oblique = 0.0;
  // The design units the description is given in.
  double designUnits = 1024.0;
  uint32_t flags = 0;
};

} // namespace SX_PDF_2D_EXPORT
