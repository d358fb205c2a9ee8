/*
 * Finds the code page of a big font from its file name and converts single characters between a
 * code page and Unicode. iconvName picks the path in both directions: a page it names goes through
 * an iconv converter opened and closed within the call, and for the others no converter is opened
 * here. A failed conversion is not reported: the input number comes back, just as for a character
 * that maps to itself.
 */
#include "kit/HxCharMapper.h"

#include <iconv.h>

#include <cstring>

namespace {

struct BigFont
{
  const wchar_t* name;
  HxCodePageId codePage;
};

// The big fonts that CAD programs ship, by the characters they hold.
const BigFont kBigFonts[] = {
    {L"bigfont.shx", CP_ANSI_932}, {L"extfont.shx", CP_ANSI_932}, {L"extfont2.shx", CP_ANSI_932},
    {L"gbcbig.shx", CP_ANSI_936},  {L"whgdtxt.shx", CP_ANSI_949}, {L"whgtxt.shx", CP_ANSI_949},
    {L"whtgtxt.shx", CP_ANSI_949}, {L"whtmtxt.shx", CP_ANSI_949}, {L"chineset.shx", CP_ANSI_950},
};

const char* iconvName(HxCodePageId codePage)
{
  switch (codePage) {
  case CP_ANSI_932: return "CP932";
  case CP_ANSI_936: return "GBK";
  case CP_ANSI_949: return "CP949";
  case CP_ANSI_950: return "BIG5";
  default: return nullptr;
  }
}

// The file name without its folder, in lower case.
HxString baseFileName(const HxString& path)
{
  int slash = std::max(path.reverseFind(L'/'), path.reverseFind(L'\\'));
  HxString name = path.mid(slash + 1);
  return name.makeLower();
}

} // namespace

void HxCharMapper::unicodeToUtf8(const HxString& text, HxAnsiString& utf8)
{
  utf8 = HxAnsiString(text, CP_UTF_8);
}

HxCodePageId HxCharMapper::getCpByBigFont(const HxString& fontFileName)
{
  HxString name = baseFileName(fontFileName);
  // The comparison is exact against a lower-cased name, so entries of kBigFonts must be in lower
  // case and without a folder.
  for (const BigFont& font : kBigFonts)
    if (name == font.name)
      return font.codePage;
  return CP_UNDEFINED;
}

wchar_t HxCharMapper::codepageToUnicode(unsigned int character, HxCodePageId codePage)
{
  const char* page = iconvName(codePage);
  if (!page) {
    // A lone byte above 0x7F is no complete UTF-8 character, so UTF-8 input keeps its number.
    if (character < 0x100 && codePage != CP_UNDEFINED && codePage != CP_UTF_8) {
      char byte = char(character);
      std::wstring wide = hxWidenText(&byte, 1, codePage);
      return wide.empty() ? wchar_t(character) : wide[0];
    }
    return wchar_t(character);
  }
  char bytes[2];
  size_t count = 0;
  // Lead byte first: 0x82A0 in CP_ANSI_932 becomes the bytes 82 A0 and converts to U+3042, while
  // 0x41 is passed as one byte.
  if (character > 0xFF)
    bytes[count++] = char(character >> 8);
  bytes[count++] = char(character & 0xFF);
  // With the byte order named, iconv writes no byte order mark, which would fill the four bytes of
  // out.
  iconv_t converter = iconv_open("UTF-32LE", page);
  if (converter == iconv_t(-1))
    return wchar_t(character);
  char32_t out = 0;
  char* in = bytes;
  size_t inLeft = count;
  char* outPtr = reinterpret_cast<char*>(&out);
  size_t outLeft = sizeof(out);
  size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (done == size_t(-1) || inLeft != 0 || outLeft != 0)
    return wchar_t(character);
  return wchar_t(out);
}

unsigned int HxCharMapper::unicodeToCodepage(wchar_t character, HxCodePageId codePage)
{
  const char* page = iconvName(codePage);
  if (!page)
    return unsigned(character);
  iconv_t converter = iconv_open(page, "UTF-32LE");
  if (converter == iconv_t(-1))
    return unsigned(character);
  char32_t in32 = char32_t(character);
  char* in = reinterpret_cast<char*>(&in32);
  size_t inLeft = sizeof(in32);
  unsigned char bytes[4] = {};
  char* out = reinterpret_cast<char*>(bytes);
  size_t outLeft = sizeof(bytes);
  const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  const size_t count = sizeof(bytes) - outLeft;
  // More than two bytes would not fit the lead-and-trail form returned below.
  if (done == size_t(-1) || inLeft != 0 || count == 0 || count > 2)
    return unsigned(character);
  return count == 2 ? unsigned(bytes[0]) << 8 | bytes[1] : bytes[0];
}
