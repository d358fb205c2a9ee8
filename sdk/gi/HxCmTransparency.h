#pragma once

#include <cstdint>

// An opacity as a byte: 255 opaque, 0 clear.
class HxCmTransparency
{
public:
  HxCmTransparency() = default;
  explicit HxCmTransparency(uint8_t alpha) : m_alpha(alpha) {}
  uint8_t alpha() const { return m_alpha; }
  void setAlpha(uint8_t alpha) { m_alpha = alpha; }
  bool isClear() const { return m_alpha == 0; }

private:
  uint8_t m_alpha = 255;
};
