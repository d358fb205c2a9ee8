#pragma once

#include <cstdint>
#include <string>

#include "HxSrVisScDynamicRegisters.h"

// The builder's register machine: boolean and flag bits, integers, floats and texts in one
// index space. Registers are created on first touch, so a build without them allocates nothing.
class HxSrVisScRegisters
{
public:
  enum Bank { kBool, kFlag, kInt, kFloat, kText };
  static Bank bankOf(std::uint32_t index);

  std::int32_t rawNumber(std::uint32_t index) const; // bools, flags, ints as is; floats as bits
  void setRawNumber(std::uint32_t index, std::int32_t value);
  const std::string& text(std::uint32_t index) const;
  void setText(std::uint32_t index, const std::string& text);
  std::string& textForAppend(std::uint32_t index);

private:
  // Booleans: the first 64 in one word, the rest in 64-bit words of the sparse store.
  std::uint64_t m_firstBools = 0;
  HxSrVisScDynamicRegisters<std::uint64_t, 2> m_moreBools;
  std::uint16_t m_flags = 0;
  HxSrVisScDynamicRegistersPredefined<std::int32_t, 4, 4> m_ints;
  HxSrVisScDynamicRegisters<std::int32_t, 4> m_floats; // float bits
  HxSrVisScDynamicRegisters<std::string, 4> m_texts;
  std::string m_discarded;
};
