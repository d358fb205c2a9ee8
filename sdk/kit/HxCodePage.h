#pragma once

#include <string>

#include "kit/HxKitExport.h"

// Code pages the kit converts between 8-bit and wide text with. The numbers are
// stored and passed around by callers, so they never change.
enum HxCodePageId : int {
  CP_UNDEFINED = 0,
  CP_ASCII = 1,
  CP_ANSI_1252 = 30,
  CP_UTF_8 = 45,
  CP_8859_1 = 46,
  // Double-byte code pages of East Asian (big) fonts.
  CP_ANSI_932 = 60, // Japanese, Shift-JIS
  CP_ANSI_936 = 61, // Simplified Chinese, GBK
  CP_ANSI_949 = 62, // Korean
  CP_ANSI_950 = 63, // Traditional Chinese, Big5
};

// 8-bit text to wide characters. UTF-8 maps a byte that is not part of a valid
// sequence to U+DC80..U+DCFF, which narrowing turns back into the same byte, so any
// byte string survives the round trip. Unknown code pages are read as UTF-8.
HXKIT_EXPORT std::wstring hxWidenText(const char* text, size_t length, HxCodePageId codePage);
// Wide characters to 8-bit text. A character the code page cannot hold becomes '?'.
HXKIT_EXPORT std::string hxNarrowText(const wchar_t* text, size_t length, HxCodePageId codePage);
