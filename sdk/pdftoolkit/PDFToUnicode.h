#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace SX_PDF
{

// The text of a /ToUnicode CMap mapping codes of codeBytes bytes to Unicode.
std::string toUnicodeCMap(const std::map<uint32_t, uint32_t>& codeToUnicode, int codeBytes);

// WinAnsiEncoding: the code of a Unicode character, or 0 when it has none.
uint8_t winAnsiCode(uint32_t unicode);
uint32_t winAnsiUnicode(uint8_t code);

} // namespace SX_PDF
