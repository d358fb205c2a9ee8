#include "HxSrVisScRegisters.h"

#include "HxSrVisScOps.h"

using namespace HxSrVisScOps;

HxSrVisScRegisters::Bank HxSrVisScRegisters::bankOf(std::uint32_t index)
{
  if (index < kFirstFlagReg)
    return kBool;
  if (index < kFirstIntReg)
    return kFlag;
  if (index < kFirstFloatReg)
    return kInt;
  if (index < kFirstTextReg)
    return kFloat;
  return kText;
}

std::int32_t HxSrVisScRegisters::rawNumber(std::uint32_t index) const
{
  switch (bankOf(index)) {
  case kBool:
    if (index < 64)
      return std::int32_t(m_firstBools >> index & 1u);
    if (const std::uint64_t* word = m_moreBools.find((index - 64) / 64))
      return std::int32_t(*word >> (index - 64) % 64 & 1u);
    return 0;
  case kFlag: return m_flags >> (index - kFirstFlagReg) & 1u;
  case kInt: {
    const std::int32_t* value = m_ints.find(index - kFirstIntReg);
    return value ? *value : 0;
  }
  case kFloat: {
    const std::int32_t* value = m_floats.find(index - kFirstFloatReg);
    return value ? *value : 0;
  }
  case kText: break;
  }
  return 0;
}

void HxSrVisScRegisters::setRawNumber(std::uint32_t index, std::int32_t value)
{
  switch (bankOf(index)) {
  case kBool: {
    std::uint64_t& word = index < 64 ? m_firstBools : m_moreBools.at((index - 64) / 64);
    const std::uint64_t bit = std::uint64_t(1) << (index < 64 ? index : (index - 64) % 64);
    word = value ? word | bit : word & ~bit;
    break;
  }
  case kFlag: {
    const std::uint16_t bit = std::uint16_t(1u << (index - kFirstFlagReg));
    m_flags = value ? std::uint16_t(m_flags | bit) : std::uint16_t(m_flags & ~bit);
    break;
  }
  case kInt: m_ints.at(index - kFirstIntReg) = value; break;
  case kFloat: m_floats.at(index - kFirstFloatReg) = value; break;
  case kText: break;
  }
}

const std::string& HxSrVisScRegisters::text(std::uint32_t index) const
{
  static const std::string empty;
  const std::string* text = index >= kFirstTextReg ? m_texts.find(index - kFirstTextReg) : nullptr;
  return text ? *text : empty;
}

void HxSrVisScRegisters::setText(std::uint32_t index, const std::string& text)
{
  textForAppend(index) = text;
}

// Text appended to a register of another bank is never read back.
std::string& HxSrVisScRegisters::textForAppend(std::uint32_t index)
{
  if (index < kFirstTextReg) {
    m_discarded.clear();
    return m_discarded;
  }
  return m_texts.at(index - kFirstTextReg);
}
