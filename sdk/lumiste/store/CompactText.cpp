#include "lumiste/store/CompactText.h"

#include <algorithm>
#include <cstring>

namespace lumiste {
namespace {
constexpr char kWideMark = '\x01';

bool fitsBytes(const std::wstring& text)
{
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0 && c < 256; }) &&
         (text.empty() || text.front() != wchar_t(static_cast<unsigned char>(kWideMark)));
}
} // namespace

void CompactText::assign(const std::wstring& text)
{
  if (fitsBytes(text)) {
    m_bytes.resize(text.size());
    std::transform(text.begin(), text.end(), m_bytes.begin(),
                   [](wchar_t c) { return char(static_cast<unsigned char>(c)); });
  } else {
    m_bytes.assign(1, kWideMark);
    m_bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  }
  m_bytes.shrink_to_fit();
}

std::wstring CompactText::wide() const
{
  if (m_bytes.empty() || m_bytes.front() != kWideMark) {
    std::wstring text(m_bytes.size(), L'\0');
    std::transform(m_bytes.begin(), m_bytes.end(), text.begin(),
                   [](char c) { return wchar_t(static_cast<unsigned char>(c)); });
    return text;
  }
  std::wstring text((m_bytes.size() - 1) / sizeof(wchar_t), L'\0');
  std::memcpy(&text[0], m_bytes.data() + 1, text.size() * sizeof(wchar_t));
  return text;
}

} // namespace lumiste
