/*
 * Converts text between Open CASCADE's UTF-16 strings, UTF-8 and HxString, and shapes pieces of
 * foreign text for messages. The wide form is the hub: UTF-16 is first joined into one wchar_t per
 * code point, and UTF-8 output is encoded from that. The functions share no state and can be
 * called in any order.
 */
#include "io/OcctText.h"

#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>

#include <cstdint>

namespace dtkimport {
namespace {

std::wstring wideFromUtf16(const TCollection_ExtendedString& text)
{
  std::wstring out;
  const int length = text.Length();
  // Open CASCADE numbers a string's characters from 1, so the last index is the length itself.
  for (int i = 1; i <= length; ++i) {
    std::uint32_t code = text.Value(i);
    if (code >= 0xD800 && code < 0xDC00 && i < length) {
      const std::uint32_t low = text.Value(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. A surrogate without its partner is passed on as it is.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    out.push_back(static_cast<wchar_t>(code));
  }
  return out;
}

} // namespace

HxString toHxString(std::string_view utf8)
{
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload bits: for 0xE2, extra is 2 and 0x3F >> 2 leaves 0x0F,
    // so code starts at 2.
    std::uint32_t code = extra ? c & (0x3F >> extra) : c;
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(static_cast<wchar_t>(code));
    i += extra + 1;
  }
  return HxString(out.c_str());
}

HxString hxStringOf(const TCollection_ExtendedString& text)
{
  return HxString(wideFromUtf16(text).c_str());
}

std::string toUtf8(const HxString& text)
{
  std::string out;
  // Stops at the first zero character.
  for (const wchar_t* p = text.c_str(); *p; ++p) {
    const auto c = static_cast<std::uint32_t>(*p);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8Of(const TCollection_ExtendedString& text)
{
  return toUtf8(hxStringOf(text));
}

std::string quotedStart(std::string_view text)
{
  constexpr std::size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown)
    shown += "...";
  return "\"" + shown + "\"";
}

std::string withOcctDetail(const std::string& what, std::string_view detail)
{
  // Its notes run over several lines, the later ones indented, and may end in a stop.
  std::string line;
  // Each run of blanks becomes one space and leading blanks vanish, so "a\n  b." ends as "a b".
  for (const char c : detail) {
    const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (!blank)
      line += c;
    else if (!line.empty() && line.back() != ' ')
      line += ' ';
  }
  if (!line.empty() && line.back() == ' ')
    line.pop_back();
  // Comes after the trailing space is gone, or a stop before it would be missed.
  if (!line.empty() && line.back() == '.')
    line.pop_back();
  return line.empty() ? what : what + " (" + line + ")";
}

std::string failureDetail(const Standard_Failure& failure)
{
  const char* text = failure.GetMessageString();
  return text && *text ? std::string(text) : std::string(failure.DynamicType()->Name());
}

} // namespace dtkimport
