#pragma once

#include "kit/HxRxObject.h"

#include <cstdint>

// The device's colour converter, offered to the renderer as the device property
// "ColorConverter" (the object's address). It converts packed colours before they are drawn.
class HxColorConverterCallback : public HxRxObject
{
public:
  virtual std::uint32_t convert(std::uint32_t color) const = 0;
  // Whether background colours are converted as well.
  virtual bool convertBackgroundColors() const = 0;
};
