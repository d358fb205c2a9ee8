#pragma once

#include <cstdint>

// The kinds of value the graphics system's variants carry, numbered as the visual styles and
// their files keep them.
struct HxGiVariant
{
  enum VariantType : std::uint32_t
  {
    kNone = 0,
    kBool = 1,
    kInt = 2,
    kDouble = 3,
    kColor = 4,
    kString = 5
  };
};
