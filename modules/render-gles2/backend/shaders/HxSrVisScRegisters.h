#pragma once

#include <cstdint>
#include <map>
#include <string>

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
  std::string& textForAppend(std::uint32_t index) { return m_texts[index]; }

private:
  std::map<std::uint32_t, std::int32_t> m_numbers;
  std::map<std::uint32_t, std::string> m_texts;
};
