/*
 * Keeps a GUID's text in a fixed buffer and lets a variant value be converted to it. Every
 * constructor and assignment ends in operator=(const char*) or setUnset, which fill the whole
 * buffer, so the comparisons can rely on a terminating NUL.
 */
#include "ifchub/HxIfcGUID.h"

#include <cstring>

#include "kit/HxRxValue.h"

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
  // At least one byte is left to clear: 22 characters kept leave one NUL. An empty text clears all
  // 23, which is not the unset value.
  std::memset(m_text + length, 0, sizeof m_text - length);
  return *this;
}

HxIfcGUID& HxIfcGUID::operator=(const HxAnsiString& text) noexcept
{
  return *this = text.c_str();
}

bool HxIfcGUID::isUnset() const noexcept
{
  // Both bytes count, since a longer text may also begin with 0xFF.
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
  // strcmp compares bytes as unsigned, so the unset value sorts after every ASCII text.
  return std::strcmp(m_text, other.m_text) < 0;
}

namespace
{
// A GUID is also taken from its text, as a late-bound read hands it out.
class GuidValueType : public HxRxTypedValueType<HxIfcGUID>
{
public:
  GuidValueType() : HxRxTypedValueType<HxIfcGUID>(L"HxIfcGUID") {}

  bool convertFrom(const HxRxValue& source, HxRxValue& destination) const override
  {
    if (const char* const* text = rxvalue_cast<const char*>(&source))
    {
      // A null text is refused and the destination stays as it was; assigning it would have given
      // an unset GUID.
      if (!*text)
        return false;
      destination = HxIfcGUID(*text);
      return true;
    }
    if (const HxAnsiString* text = rxvalue_cast<HxAnsiString>(&source))
    {
      destination = HxIfcGUID(*text);
      return true;
    }
    return false;
  }
};
}

const HxRxValueType& HxRxValueType::Desc<HxIfcGUID>::value()
{
  static const GuidValueType s_type;
  return s_type;
}
