// ToUnicode maps and the WinAnsi code page.
#include "pdftoolkit/PDFToUnicode.h"

#include <cstdio>

namespace SX_PDF
{
namespace
{
// 0x80..0x9F of WinAnsiEncoding; 0 marks the unused codes.
const uint16_t kWinAnsiHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                   0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                   0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Translates between WinAnsi codes and Unicode and writes the CMap text that lets a reader recover
// Unicode from font codes. The two lookups share one table for 0x80 to 0x9F and treat other codes
// as equal to their characters. The CMap writer formats codes at the font's byte width and
// characters as UTF-16.
std::string hex(uint32_t value, int bytes)
{
  char text[16];
  // The width is a minimum: 0x41 in two bytes gives 0041, but a value too large for the width is
  // not cut.
  std::snprintf(text, sizeof text, "%0*X", bytes * 2, value);
  return text;
}

std::string utf16Hex(uint32_t unicode)
{
  if (unicode < 0x10000)
    return hex(unicode, 2);
  // Beyond the 16-bit range a surrogate pair is needed: U+1F600 leaves 0xF600, which gives D83D
  // and DE00.
  unicode -= 0x10000;
  return hex(0xD800 + (unicode >> 10), 2) + hex(0xDC00 + (unicode & 0x3FF), 2);
}
} // namespace

uint32_t winAnsiUnicode(uint8_t code)
{
  if (code >= 0x80 && code < 0xA0)
    return kWinAnsiHigh[code - 0x80];
  return code;
}

uint8_t winAnsiCode(uint32_t unicode)
{
  if (unicode < 0x80 || (unicode >= 0xA0 && unicode < 0x100))
    return static_cast<uint8_t>(unicode);
  // The character is at least 0x80 here, so the zeros marking unused codes cannot match. U+20AC is
  // found at index 0 and gives 0x80.
  for (int i = 0; i < 32; ++i)
    if (kWinAnsiHigh[i] == unicode)
      return static_cast<uint8_t>(0x80 + i);
  return 0;
}

std::string toUnicodeCMap(const std::map<uint32_t, uint32_t>& codeToUnicode, int codeBytes)
{
  std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<" +
                     hex(0, codeBytes) + "> <" + hex(codeBytes == 1 ? 0xFF : 0xFFFF, codeBytes) +
                     ">\nendcodespacerange\n";
  // At most 100 entries per block.
  auto it = codeToUnicode.begin();
  while (it != codeToUnicode.end())
  {
    // Collected apart because the count is written before the entries: 250 codes give blocks of
    // 100, 100 and 50, and an empty map gives none.
    std::string block;
    int count = 0;
    for (; it != codeToUnicode.end() && count < 100; ++it, ++count)
      block += "<" + hex(it->first, codeBytes) + "> <" + utf16Hex(it->second) + ">\n";
    text += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
  }
  return text + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace SX_PDF
