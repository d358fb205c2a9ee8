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
  auto it = m_numbers.find(index);
  return it == m_numbers.end() ? 0 : it->second;
}

void HxSrVisScRegisters::setRawNumber(std::uint32_t index, std::int32_t value)
{
  m_numbers[index] = value;
}

const std::string& HxSrVisScRegisters::text(std::uint32_t index) const
{
  static const std::string empty;
  auto it = m_texts.find(index);
  return it == m_texts.end() ? empty : it->second;
}

void HxSrVisScRegisters::setText(std::uint32_t index, const std::string& text)
{
  m_texts[index] = text;
}
