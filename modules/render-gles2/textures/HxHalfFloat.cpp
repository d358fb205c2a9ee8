// Bit-level conversion between binary32 and binary16.
#include "textures/HxHalfFloat.h"

#include <cstring>

namespace {

std::uint32_t floatBits(float value)
{
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bitsFloat(std::uint32_t bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr std::uint16_t kHalfInfinity = 0x7C00;

} // namespace

std::uint16_t HxHalfFloat::fromFloat(float value)
{
  const std::uint32_t bits = floatBits(value);
  const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
  const std::uint32_t exponent = (bits >> 23) & 0xFFu;
  std::uint32_t mantissa = bits & 0x7FFFFFu;

  if (exponent == 255) {
    if (mantissa == 0)
      return sign | kHalfInfinity;
    std::uint32_t payload = mantissa >> 13;
    if (payload == 0)
      payload = 1; // the dropped bits held the whole payload: stay a NaN
    return static_cast<std::uint16_t>(sign | kHalfInfinity | payload);
  }
  // The exponent biases are 127 and 15, hence the 112; 113 is the first exponent that gives a
  // normal half.
  if (exponent > 112) {
    std::uint32_t halfExponent = exponent - 112;
    if (mantissa & 0x1000u) {
      mantissa += 0x2000u;
      // Rounding can carry out of the 23 mantissa bits: 65520.0 has mantissa 0x7FF000, which
      // becomes 0x801000, and the exponent steps from 30 to 31, so the next test returns infinity.
      if (mantissa >= 0x800000u) {
        mantissa = 0;
        ++halfExponent;
      }
    }
    if (halfExponent >= 31)
      return sign | kHalfInfinity;
    return static_cast<std::uint16_t>(sign | (halfExponent << 10) | (mantissa >> 13));
  }
  // The implicit leading 1 is made explicit and shifted into a subnormal. 2^-25 (exponent 102)
  // shifts to 0x1000, rounds up and gives 0x0001; smaller values end as a signed zero.
  if (exponent >= 102) {
    std::uint32_t shifted = (mantissa | 0x800000u) >> (113 - exponent);
    if (shifted & 0x1000u)
      shifted += 0x2000u;
    return static_cast<std::uint16_t>(sign | (shifted >> 13));
  }
  return sign;
}

float HxHalfFloat::toFloat(std::uint16_t half)
{
  const std::uint32_t sign = std::uint32_t(half & 0x8000u) << 16;
  const std::uint32_t exponent = (half >> 10) & 0x1Fu;
  std::uint32_t mantissa = half & 0x3FFu;

  if (exponent == 31)
    return bitsFloat(sign | 0x7F800000u | (mantissa << 13));
  if (exponent == 0) {
    if (mantissa == 0)
      return bitsFloat(sign);
    std::uint32_t shifts = 0;
    // Moves the leading 1 to bit 10, where the mask drops it: 0x0001 takes 10 shifts and gets
    // exponent 103, which is 2^-24. A zero mantissa would loop forever, so it is handled first.
    while (!(mantissa & 0x400u)) {
      mantissa <<= 1;
      ++shifts;
    }
    return bitsFloat(sign | ((113 - shifts) << 23) | ((mantissa & 0x3FFu) << 13));
  }
  return bitsFloat(sign | ((exponent + 112) << 23) | (mantissa << 13));
}
