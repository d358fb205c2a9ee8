// The flags and the TrueType description of a text style.
#include "gi/HxGiGeometry.h"

uint32_t HxGiTextStyle::flags() const
{
  return (backward ? kBackward : 0u) | (vertical ? kVertical : 0u) | (underlined ? kUnderlined : 0u) |
         (overlined ? kOverlined : 0u) | (shapeFont ? kShxFont : 0u) | (upsideDown ? kUpsideDown : 0u);
}

uint32_t HxGiTextStyle::trueTypeDescription() const
{
  return uint32_t(charset) << 8 | (italic ? 1u << 24 : 0u) | (bold ? 1u << 25 : 0u);
}
