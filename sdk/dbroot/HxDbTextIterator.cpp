#include "dbroot/HxDbTextIterator.h"

#include "gi/HxFont.h"
#include "gi/HxGiGeometry.h"
#include "kit/HxCharMapper.h"

#include <cwctype>

namespace {
constexpr long kSwitch = -1;
constexpr wchar_t kDegree = 0x00B0, kPlusMinus = 0x00B1, kDiameter = 0x2205;

int hexDigit(wchar_t c)
{
  if (c >= L'0' && c <= L'9')
    return c - L'0';
  if (c >= L'a' && c <= L'f')
    return c - L'a' + 10;
  if (c >= L'A' && c <= L'F')
    return c - L'A' + 10;
  return -1;
}
} // namespace

HxDbTextIterator::HxDbTextIterator(const wchar_t* text, int length, bool raw, const HxGiTextStyle* pStyle)
    : m_text(text), m_length(text && length > 0 ? length : 0), m_raw(raw), m_pStyle(pStyle)
{}

wchar_t HxDbTextIterator::bigFontCode(wchar_t character)
{
  if (!m_pStyle || !m_pStyle->bigFont || character == 0)
    return character;
  const unsigned code = HxCharMapper::unicodeToCodepage(character, HxCharMapper::getCpByBigFont(m_pStyle->bigFontFile));
  HxGePoint2d advance;
  if (!m_pStyle->bigFont->advance(code, advance))
    return character;
  m_properties.bInBigFont = true;
  return wchar_t(code);
}

HxDbTextIterator::~HxDbTextIterator() = default;

bool HxDbTextIterator::startsWith(const wchar_t* prefix) const
{
  int i = m_pos;
  for (; *prefix; ++prefix, ++i)
    if (i >= m_length || std::towlower(wint_t(m_text[i])) != std::towlower(wint_t(*prefix)))
      return false;
  return true;
}

wchar_t HxDbTextIterator::nextChar()
{
  m_properties = HxDbCharacterProperties();
  while (!atEnd()) {
    const long control = m_raw ? 0 : controlChar();
    if (control == kSwitch)
      continue;
    wchar_t c = m_text[m_pos];
    if (control > 0)
      c = wchar_t(control), m_properties.bInControlSeq = true;
    else
      ++m_pos;
    m_properties.bLastChar = atEnd() || c == 0;
    return bigFontCode(c);
  }
  m_properties.bLastChar = true;
  return 0;
}

long HxDbTextIterator::controlChar()
{
  if (startsWith(L"%%"))
    return percentCode();
  if (startsWith(L"\\U+"))
    return unicodeEscape();
  return 0;
}

long HxDbTextIterator::percentCode()
{
  if (m_pos + 2 >= m_length)
    return 0;
  const wchar_t code = wchar_t(std::towlower(wint_t(m_text[m_pos + 2])));
  long value = 0;
  switch (code) {
  case L'd': value = kDegree; break;
  case L'p': value = kPlusMinus; break;
  case L'c': value = kDiameter; break;
  case L'%': value = L'%'; break;
  case L'o':
  case L'u': value = kSwitch; break;
  default:
    if (code >= L'0' && code <= L'9') {
      // Up to three decimal digits name the character.
      int end = m_pos + 2;
      for (; end < m_length && end < m_pos + 5 && m_text[end] >= L'0' && m_text[end] <= L'9'; ++end)
        value = value * 10 + (m_text[end] - L'0');
      m_pos = end;
      return value > 0 ? value : kSwitch;
    }
    return 0;
  }
  m_pos += 3;
  return value;
}

long HxDbTextIterator::unicodeEscape()
{
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = m_pos + 3 + i < m_length ? hexDigit(m_text[m_pos + 3 + i]) : -1;
    if (digit < 0)
      return 0;
    value = value * 16 + digit;
  }
  m_pos += 7;
  return value > 0 ? value : kSwitch;
}
