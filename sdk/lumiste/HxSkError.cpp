#include "lumiste/HxSkError.h"

#include "lumiste/detail/HxSkText.h"

namespace {

std::string utf8(const std::wstring& text)
{
  std::string out;
  for (wchar_t wc : text)
  {
    const auto c = static_cast<std::uint32_t>(wc);
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    else
      out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

std::wstring latin(const char* text)
{
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

} // namespace

HxSkError::HxSkError(HxSkResult code)
  : m_code(code), m_description(latin(hxSkResultText(code))), m_what(hxSkResultText(code))
{
}

HxSkError::HxSkError(HxSkResult code, const HxString& description)
  : m_code(code), m_description(lumiste::toWide(description)), m_what(utf8(m_description))
{
}

HxString HxSkError::description() const
{
  return lumiste::toHx(m_description);
}

void HxSkBaseIObjectPtr::hxSkThrow(HxSkResult code)
{
  throw HxSkError(code);
}
