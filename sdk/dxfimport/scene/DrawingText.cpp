/*
 * Turns the strings of a drawing file into the characters they show, and wide text back into
 * UTF-8. The functions share no state: decodeText makes wide text from bytes, and the others work
 * on wide text. caretDecoded can produce control characters, which plainText and plainMText mostly
 * drop, so reading carets after them would leave those characters in. The two differ in their
 * codes: single-line texts use %% pairs, multiline texts backslashes and braces.
 */
#include "scene/DrawingText.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

namespace dxfimport {
namespace {

// Needs exactly `count` digits from `at` on. On false, value may hold a part of the number and
// must not be used.
bool hexDigits(const std::string& text, std::size_t at, std::size_t count, unsigned& value)
{
  if (at + count > text.size())
    return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0)
      return false;
    value = value * 16 + unsigned(digit);
  }
  return true;
}

// The length of a valid UTF-8 sequence at i, 0 when there is none.
std::size_t utf8Length(const std::string& text, std::size_t i, unsigned& code)
{
  const auto c = static_cast<unsigned char>(text[i]);
  // The lead bytes C0 and C1 are left out, as they could only begin overlong forms of ASCII
  // characters.
  const std::size_t extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
  if (!extra || i + extra >= text.size())
    return 0;
  // The mask keeps the lead byte's payload: 5 bits for one extra byte, 4 for two, 3 for three. C2
  // B0 gives 2, then 2 * 64 + 0x30 = 0xB0, the degree sign.
  code = c & (0x3Fu >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    code = code << 6 | (next & 0x3F);
  }
  return extra + 1;
}

} // namespace

std::wstring decodeText(const std::string& text, bool utf8)
{
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    // Escapes are read whatever the encoding. One with fewer than four hex digits fails the test
    // and stays in the text as written.
    if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') && text[i + 2] == '+' &&
        hexDigits(text, i + 3, 4, code)) {
      out.push_back(wchar_t(code));
      i += 7;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (utf8 && c >= 0x80) {
      if (const std::size_t length = utf8Length(text, i, code)) {
        out.push_back(wchar_t(code));
        i += length;
        continue;
      }
    }
    // Latin-1 bytes equal their code points, so the byte B0 gives U+00B0; the unsigned cast above
    // keeps it from turning negative.
    out.push_back(wchar_t(c));
    ++i;
  }
  return out;
}

std::wstring caretDecoded(const std::wstring& text)
{
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The zero stands in after the last character and matches neither case, so a caret at the end
    // stays.
    const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
    if (text[i] == L'^' && next == L' ') {
      out.push_back(L'^');
      ++i;
    } else if (text[i] == L'^' && next >= L'@' && next <= L'_') {
      // "^I" gives 0x49 - 0x40 = 9, a tab.
      out.push_back(wchar_t(next - L'@'));
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::wstring plainText(const std::wstring& text, TextDecorations* decorations)
{
  std::wstring out;
  bool underline = false, overline = false;
  // All output passes here, so control characters are dropped even when a %%nnn code names them.
  // Decorations are noted only when something other than a space is shown: switching underline on
  // and off around a blank reports nothing.
  const auto put = [&](wchar_t c) {
    if (c < L' ' && c != L'\t' && c != L'\n')
      return;
    out.push_back(c);
    if (decorations && c != L' ') {
      decorations->underlined = decorations->underlined || underline;
      decorations->overlined = decorations->overlined || overline;
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A code needs two percent signs and one more character, so "50%" stays as it is.
    if (text[i] != L'%' || i + 2 >= text.size() || text[i + 1] != L'%') {
      put(text[i]);
      continue;
    }
    const wchar_t code = wchar_t(std::towlower(text[i + 2]));
    if (code == L'd')
      put(L'\u00B0');
    else if (code == L'p')
      put(L'\u00B1');
    else if (code == L'c')
      put(L'\u2300');
    else if (code == L'%')
      put(L'%');
    else if (code == L'u')
      underline = !underline;
    else if (code == L'o')
      overline = !overline;
    else if (std::iswdigit(code) && i + 4 < text.size() && std::iswdigit(text[i + 3]) && std::iswdigit(text[i + 4])) {
      // "%%065" gives 0 * 100 + 6 * 10 + 5 = 65, the letter A. The step here, the one below and
      // the loop's own pass over all five characters.
      put(wchar_t((text[i + 2] - L'0') * 100 + (text[i + 3] - L'0') * 10 + (text[i + 4] - L'0')));
      i += 2;
    } else {
      // An unknown code is shown whole.
      for (std::size_t k = i; k < i + 3; ++k)
        put(text[k]);
    }
    i += 2;
  }
  return out;
}

std::wstring tabsAsSpaces(std::wstring text)
{
  std::replace(text.begin(), text.end(), L'\t', L' ');
  return text;
}

std::wstring plainMText(const std::wstring& text)
{
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // Bare braces only group text and show nothing; escaped ones are kept by the switch below. A
    // lone backslash at the end also stays.
    if (c == L'{' || c == L'}' || (c < L' ' && c != L'\t' && c != L'\n'))
      continue;
    if (c != L'\\' || i + 1 >= text.size()) {
      out.push_back(c);
      continue;
    }
    const wchar_t code = text[++i];
    switch (code) {
    case L'P': out.push_back(L'\n'); break;
    case L'N': out.push_back(L'\v'); break;
    case L'~': out.push_back(L' '); break;
    case L'\\':
    case L'{':
    case L'}': out.push_back(code); break;
    // These switches take no value, so they must not reach the default case, which would swallow
    // the text up to the next semicolon.
    case L'L':
    case L'l':
    case L'O':
    case L'o':
    case L'K':
    case L'k': break;
    case L'S': {
      // A stacked fraction or tolerance: its two parts side by side, apart from what stands
      // before them ("75" and "0^-0.05" read "75 0/-0.05", not "750/-0.05"); a stack of one
      // part (an index, "B" and "^ 1") follows as it is.
      const std::size_t end = text.find(L';', i);
      // "3" followed by the stack "1#2" becomes "3 1/2". "B" with "^ 1" first gives "/1", loses
      // the slash at its edge and becomes "B1".
      std::wstring stacked;
      for (std::size_t k = i + 1; k < std::min(end, text.size()); ++k)
        if (text[k] != L' ')
          stacked.push_back(text[k] == L'^' || text[k] == L'#' ? L'/' : text[k]);
      const std::size_t split = stacked.find(L'/');
      if (split != std::wstring::npos && (split == 0 || split + 1 == stacked.size()))
        stacked.erase(split, 1);
      else if (!out.empty() && out.back() != L' ' && out.back() != L'\n')
        out.push_back(L' ');
      out += stacked;
      // i stops on the semicolon and the loop steps past it; with no semicolon the stack takes the
      // rest of the text.
      i = end == std::wstring::npos ? text.size() : end;
      break;
    }
    default: {
      // Codes with a value run to their semicolon (\f font; \H height; \C colour; ...).
      const std::size_t end = text.find(L';', i);
      i = end == std::wstring::npos ? text.size() : end;
      break;
    }
    }
  }
  return out;
}

// Each range adds a byte: the lead byte tells the length and holds the top bits, and each later
// byte holds six more. U+2300 becomes E2 8C 80.
std::string toUtf8(const std::wstring& text)
{
  std::string out;
  for (const wchar_t w : text) {
    const auto c = static_cast<std::uint32_t>(w);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18);
      out += char(0x80 | (c >> 12 & 0x3F));
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

} // namespace dxfimport
