/*
 * Converts between 8-bit and wide text in two ways. In the single-byte pages one byte stands for
 * one character, by table or by equal value; for other page numbers the bytes are taken as UTF-8.
 * A byte that does not decode becomes a lone low surrogate, and narrowing turns that range back
 * into bytes, so the decoder and the encoder must agree on it.
 */
#include "kit/HxCodePage.h"

namespace {

// Windows-1252 characters for the bytes 0x80..0x9F; 0 marks the five unused bytes.
const wchar_t kAnsi1252High[32] = {
  0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
  0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

const wchar_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at text[i]; answers its length, or 0 when it is invalid.
size_t decodeUtf8(const unsigned char* text, size_t length, size_t i, wchar_t& out)
{
  unsigned char lead = text[i];
  // The top bits of the lead byte give the length; a stray continuation byte (0x80..0xBF) or a
  // lead from 0xF8 up fits no pattern and gives 0.
  size_t count = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (count == 0 || i + count > length)
    return 0;
  if (count == 1) {
    out = lead;
    return 1;
  }
  // The mask strips the length marker from the lead. E2 82 AC has count 3 and leaves 2, then 0x82,
  // then 0x20AC.
  unsigned long cp = lead & (0x7F >> count);
  for (size_t k = 1; k < count; ++k) {
    if (!isContinuation(text[i + k]))
      return 0;
    cp = (cp << 6) | (text[i + k] & 0x3F);
  }
  // Overlong forms and encoded surrogates are refused because they would not narrow to the same
  // bytes: C0 80 would come back as 00, and ED B2 80, read as U+DC80, as 80.
  static const unsigned long kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[count] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  out = static_cast<wchar_t>(cp);
  return count;
}

std::wstring widenUtf8(const unsigned char* text, size_t length)
{
  std::wstring result;
  result.reserve(length);
  for (size_t i = 0; i < length;) {
    wchar_t ch = 0;
    size_t used = decodeUtf8(text, length, i, ch);
    if (used == 0) {
      // Only the one byte is consumed, so a valid sequence that starts at the next byte is still
      // found.
      result += static_cast<wchar_t>(kEscapeBase + text[i]);
      ++i;
    } else {
      result += ch;
      i += used;
    }
  }
  return result;
}

void appendUtf8(std::string& out, unsigned long cp)
{
  // This test has to precede the three-byte branch, which would otherwise encode the escaped byte
  // as a surrogate.
  if (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF) {
    out += static_cast<char>(cp - kEscapeBase);
  } else if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += '?';
  }
}

wchar_t widenSingleByte(unsigned char byte, HxCodePageId codePage)
{
  if (codePage == CP_ANSI_1252 && byte >= 0x80 && byte < 0xA0)
    return kAnsi1252High[byte - 0x80] ? kAnsi1252High[byte - 0x80] : wchar_t(byte);
  if (codePage == CP_ASCII && byte >= 0x80)
    return L'?';
  return byte;
}

char narrowSingleByte(wchar_t ch, HxCodePageId codePage)
{
  unsigned long cp = static_cast<unsigned long>(ch);
  if (codePage == CP_ASCII)
    return cp < 0x80 ? char(cp) : '?';
  if (codePage == CP_ANSI_1252) {
    // Zero entries are skipped, or U+0000 would match the first unused slot and narrow to 0x81
    // instead of 0.
    for (int i = 0; i < 32; ++i)
      if (kAnsi1252High[i] && kAnsi1252High[i] == ch)
        return static_cast<char>(0x80 + i);
    // These values cannot pass through unchanged: U+0080 written as 0x80 would read back as
    // U+20AC.
    if (cp >= 0x80 && cp < 0xA0)
      return '?';
  }
  return cp < 0x100 ? static_cast<char>(cp) : '?';
}

bool isSingleByte(HxCodePageId codePage)
{
  return codePage == CP_ASCII || codePage == CP_ANSI_1252 || codePage == CP_8859_1;
}

} // namespace

std::wstring hxWidenText(const char* text, size_t length, HxCodePageId codePage)
{
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!isSingleByte(codePage))
    return widenUtf8(bytes, length);
  std::wstring result(length, L'\0');
  for (size_t i = 0; i < length; ++i)
    result[i] = widenSingleByte(bytes[i], codePage);
  return result;
}

std::string hxNarrowText(const wchar_t* text, size_t length, HxCodePageId codePage)
{
  std::string result;
  result.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    if (isSingleByte(codePage))
      result += narrowSingleByte(text[i], codePage);
    else
      appendUtf8(result, static_cast<unsigned long>(text[i]));
  }
  return result;
}
