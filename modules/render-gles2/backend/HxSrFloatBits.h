#pragma once

#include <cstdint>
#include <cstring>

// Shader numbers and state codes travel as 32-bit words; a float keeps its bit pattern in one.
namespace HxSrFloatBits {

template <class Word>
float toFloat(Word bits)
{
  static_assert(sizeof(Word) == sizeof(float), "a 32-bit word");
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

template <class Word>
Word toBits(float f)
{
  static_assert(sizeof(Word) == sizeof(float), "a 32-bit word");
  Word bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

} // namespace HxSrFloatBits
