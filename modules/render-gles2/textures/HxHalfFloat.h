#pragma once
// IEEE 754 binary16 values as stored in half-float textures. Decoding is exact for every
// pattern; encoding rounds to nearest with ties away from zero, decided by the first
// dropped bit, keeps NaNs NaNs and saturates to infinity.

#include <cstdint>

class HxHalfFloat {
public:
  HxHalfFloat() = default;
  explicit HxHalfFloat(float value) : m_bits(fromFloat(value)) {}
  explicit operator float() const { return toFloat(m_bits); }

  static HxHalfFloat fromBits(std::uint16_t bits)
  {
    HxHalfFloat half;
    half.m_bits = bits;
    return half;
  }
  std::uint16_t bits() const { return m_bits; }

  static std::uint16_t fromFloat(float value);
  static float toFloat(std::uint16_t bits);

private:
  std::uint16_t m_bits = 0;
};
