#include "ifchub/HxIfcGUID.h"

#include <cstring>

namespace
{
constexpr char kUnsetByte = '\xff';
}

HxIfcGUID::HxIfcGUID() noexcept
{
  setUnset();
}

HxIfcGUID::HxIfcGUID(const char* text) noexcept
{
  *this = text;
}

HxIfcGUID::HxIfcGUID(const HxAnsiString& text) noexcept
{
  *this = text;
}

HxIfcGUID& HxIfcGUID::operator=(const char* text) noexcept
{
  if (!text)
  {
    setUnset();
    return *this;
  }
  // The buffer is fixed: a longer text cannot be a GUID and is cut rather
  // than allowed to overrun.
  const std::size_t length = strnlen(text, kLength);
  std::memcpy(m_text, text, length);
  std::memset(m_text + length, 0, sizeof m_text - length);
  return *this;
}

HxIfcGUID& HxIfcGUID::operator=(const HxAnsiString& text) noexcept
{
  return *this = text.c_str();
}

bool HxIfcGUID::isUnset() const noexcept
{
  return m_text[0] == kUnsetByte && m_text[1] == '\0';
}

void HxIfcGUID::setUnset() noexcept
{
  std::memset(m_text, 0, sizeof m_text);
  m_text[0] = kUnsetByte;
}

bool HxIfcGUID::operator==(const HxIfcGUID& other) const noexcept
{
  return std::strcmp(m_text, other.m_text) == 0;
}

bool HxIfcGUID::operator<(const HxIfcGUID& other) const noexcept
{
  return std::strcmp(m_text, other.m_text) < 0;
}

HX_DEFINE_VALUE_TYPE(L"HxIfcGUID", HxIfcGUID)
