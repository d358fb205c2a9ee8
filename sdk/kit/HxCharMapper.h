#pragma once

#include "kit/HxAnsiString.h"
#include "kit/HxCodePage.h"
#include "kit/HxKitExport.h"
#include "kit/HxString.h"

// Character conversions for text output: between Unicode and UTF-8, and from the
// code pages of East Asian big fonts.
class HXKIT_EXPORT HxCharMapper
{
public:
  // The text as UTF-8 bytes.
  static void unicodeToUtf8(const HxString& text, HxAnsiString& utf8);
  // The code page that an SHX big font's characters are coded in, from the font's
  // file name ("gbcbig.shx": CP_ANSI_936); CP_UNDEFINED for a font the kit does not know.
  static HxCodePageId getCpByBigFont(const HxString& fontFileName);
  // The Unicode character of a character in a code page: a double-byte character
  // carries its lead byte in the high 8 bits. A character the code page does not map
  // (or a page the kit cannot read) comes back unchanged.
  static wchar_t codepageToUnicode(unsigned int character, HxCodePageId codePage);
  // The character of a code page for a Unicode character, a double-byte one with its lead
  // byte in the high 8 bits; the character unchanged when the page does not hold it (or is
  // a page the kit cannot read).
  static unsigned int unicodeToCodepage(wchar_t character, HxCodePageId codePage);
};
