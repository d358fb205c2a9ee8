#include "io/MessageText.h"

#include <cstdio>

namespace dxfimport {
namespace {

// The length of a well-formed UTF-8 sequence of more than one byte at i; 0 when there is none.
std::size_t sequenceLength(const std::string& text, std::size_t i)
{
  const auto c = static_cast<unsigned char>(text[i]);
  const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (!length || i + length > text.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
      return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  // Overlong forms, surrogates and codes past U+10FFFF are no UTF-8.
  if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
      (c == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

} // namespace

std::string printable(const std::string& raw)
{
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      ++i;
    } else if (const std::size_t length = c >= 0x80 ? sequenceLength(raw, i) : 0) {
      out.append(raw, i, length);
      i += length;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
      out += escaped;
      ++i;
    }
  }
  return out;
}

} // namespace dxfimport
