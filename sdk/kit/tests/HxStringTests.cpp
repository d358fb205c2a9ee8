/*
 * Checks wide and 8-bit strings, the conversions between them by code page, and the mapping of
 * font character codes to Unicode. String copies share one buffer until one of them is written.
 * The conversion tests go both ways, from bytes to wide text and back, so a loss in either
 * direction shows.
 */
#include <gtest/gtest.h>

#include "kit/HxAnsiString.h"
#include "kit/HxCharMapper.h"
#include "kit/HxError.h"
#include "kit/HxString.h"

namespace {

TEST(HxStringTest, CharactersAreFourBytesWide)
{
  static_assert(sizeof(wchar_t) == 4, "HxString holds UTF-32 characters");
  // U+1F600 is a single character here, not a surrogate pair, so the length is 2. Index 2 equals
  // the length and is already out of range.
  HxString s(L"\U0001F600x");
  EXPECT_EQ(s.getLength(), 2);
  EXPECT_EQ(s.getAt(0), wchar_t(0x1F600));
  EXPECT_EQ(HxString::kEmpty.getLength(), 0);
  EXPECT_THROW(s.getAt(2), HxError_InvalidIndex);
}

TEST(HxStringTest, CopiesShareUntilOneIsWritten)
{
  HxString a(L"shared");
  HxString b(a);
  EXPECT_EQ(a.c_str(), b.c_str());
  // The write has to give b a buffer of its own first; otherwise a would change too.
  b.setAt(0, L'S');
  EXPECT_EQ(a, HxString(L"shared"));
  EXPECT_EQ(b, HxString(L"Shared"));
  b += L"!";
  EXPECT_EQ(b, HxString(L"Shared!"));
}

TEST(HxStringTest, ConvertsWithCodePagesAndRoundTripsAnyBytes)
{
  struct Case {
    const char* bytes;
    HxCodePageId codePage;
    const wchar_t* wide;
  };
  // The same character can have different bytes: the euro sign is E2 82 AC in UTF-8 but the single
  // byte 80 in code page 1252.
  const Case cases[] = {
    {"caf\xC3\xA9", CP_UTF_8, L"caf\u00E9"},
    {"\xE2\x82\xAC", CP_UTF_8, L"\u20AC"},
    {"\x80", CP_ANSI_1252, L"\u20AC"},
    {"caf\xE9", CP_8859_1, L"caf\u00E9"},
    {"\xFF", CP_8859_1, L"\u00FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    HxString wide(c.bytes, c.codePage);
    EXPECT_EQ(wide, HxString(c.wide));
    EXPECT_EQ(HxAnsiString(wide, c.codePage), HxAnsiString(c.bytes));
  }
  // Bytes that are no UTF-8 come back unchanged.
  const char raw[] = "a\xFF\xC3(\xED\xA0\x80";
  // 0xFF never occurs in UTF-8, C3 lacks its continuation byte before "(", and ED A0 80 would
  // encode a surrogate.
  HxAnsiString back(HxString(raw, CP_UTF_8), CP_UTF_8);
  EXPECT_EQ(back, HxAnsiString(raw));
  // Here the way back loses information: a character that the code page lacks becomes "?".
  EXPECT_EQ(HxAnsiString(HxString(L"\u4E2D"), CP_8859_1), HxAnsiString("?"));
}

TEST(HxStringTest, FormatsAndEdits)
{
  HxString s;
  // Even in a wide format, %s takes 8-bit text, which the next case shows is decoded as UTF-8; %ls
  // takes wide text.
  s.format(L"%ls=%d (%s)", L"count", 42, "narrow");
  EXPECT_EQ(s, HxString(L"count=42 (narrow)"));
  s.format(L"%s", "caf\xC3\xA9");
  EXPECT_EQ(s, HxString(L"caf\u00E9"));
  EXPECT_EQ(HxString::kEmpty.compare(""), 0);
  EXPECT_NE(HxString::kEmpty.compare("x"), 0);
  EXPECT_EQ(HxString(L"  padded \t").trimLeft().trimRight(), HxString(L"padded"));
  EXPECT_EQ(HxString(L"abcdef").mid(2, 3), HxString(L"cde"));
  EXPECT_EQ(HxString(L"abcdef").right(2), HxString(L"ef"));
  // A count beyond the length is cut down to the whole string.
  EXPECT_EQ(HxString(L"abcdef").left(99), HxString(L"abcdef"));
  HxString r(L"a-b-c");
  EXPECT_EQ(r.replace(L"-", L"+"), 2);
  EXPECT_EQ(r, HxString(L"a+b+c"));
  EXPECT_EQ(HxString(L"Wall").makeUpper(), HxString(L"WALL"));
  EXPECT_EQ(HxString(L"Wall").iCompare(HxString(L"wALL")), 0);
  EXPECT_EQ(HxString(L"abc").find(L'c'), 2);
  EXPECT_EQ(HxString(L"abc").find(L"zz"), -1);
  EXPECT_LT(HxString(L"a"), HxString(L"b"));
}

TEST(HxCharMapperTest, MapsBigFontCodePagesToUnicode)
{
  struct Case {
    const wchar_t* font;
    unsigned int character;
    wchar_t expected;
  };
  // The code page follows from the file name alone, whatever its case, folder or kind of slash.
  const Case cases[] = {
    {L"C:\\Fonts\\GBCBIG.SHX", 0xD6D0, L'\u4E2D'}, // GBK
    {L"chineset.shx", 0xA4A4, L'\u4E2D'},          // Big5
    {L"/fonts/bigfont.shx", 0x82A0, L'\u3042'},    // Shift-JIS
    {L"whgtxt.shx", 0xB0A1, L'\uAC00'},            // Korean
    {L"txt.shx", 0x41, L'A'},                       // not a big font: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(HxString(c.font).toStdString());
    EXPECT_EQ(HxCharMapper::codepageToUnicode(c.character, HxCharMapper::getCpByBigFont(c.font)), c.expected);
  }
  EXPECT_EQ(HxCharMapper::codepageToUnicode(0xFFFF, CP_ANSI_936), wchar_t(0xFFFF)) << "unmapped: unchanged";
  HxAnsiString utf8;
  HxCharMapper::unicodeToUtf8(L"\u00E9", utf8);
  EXPECT_EQ(utf8, HxAnsiString("\xC3\xA9"));
}

} // namespace
