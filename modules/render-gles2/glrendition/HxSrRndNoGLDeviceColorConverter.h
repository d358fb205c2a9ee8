#pragma once

#include "modifiers/HxSrRndRenderDataModifiers.h"
#include "srvis/HxColorConverterCallback.h"

#include <cstdint>

// The device's colour converter ("ColorConverter") as the reader passes colours through it:
// packed colours, red in the low byte, alpha in the high one. Without a converter colours
// stay as they are.
class HxSrRndNoGLDeviceColorConverter : public HxSrRndColorUserFunction
{
public:
  void setConverter(const HxColorConverterCallback* converter) { m_converter = converter; }
  const HxColorConverterCallback* converter() const { return m_converter; }
  std::uint32_t apply(std::uint32_t color) const override { return m_converter ? m_converter->convert(color) : color; }

private:
  const HxColorConverterCallback* m_converter = nullptr;
};
