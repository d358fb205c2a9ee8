// The characters of drawing texts as the database's text iterator gives them.
#include "dbroot/HxDbTextIterator.h"
#include "gi/HxGiGeometry.h"

#include <cwchar>
#include <string>

#include <gtest/gtest.h>

namespace {

std::wstring walk(const std::wstring& text, bool raw)
{
  HxDbTextIterator iterator(text.c_str(), int(text.size()), raw);
  std::wstring shown;
  for (wchar_t c = iterator.nextChar(); c != 0; c = iterator.nextChar()) {
    shown += c;
    if (iterator.currProperties().bLastChar)
      break;
  }
  return shown;
}

TEST(HxDbTextIterator, ControlCodesGiveTheCharactersTheyStandFor)
{
  const struct
  {
    const wchar_t* text;
    bool raw;
    const wchar_t* shown;
  } cases[] = {
      {L"50%%d", false, L"50\u00b0"},
      {L"%%P0.5 %%C20", false, L"\u00b10.5 \u220520"},
      {L"100%%%", false, L"100%"},
      {L"%%065%%66x", false, L"ABx"},
      {L"%%uunder%%u", false, L"under"},
      {L"\\U+00E9t\\u+4E2D", false, L"\u00e9t\u4e2d"},
      {L"\u00fc\u4e2d\u6587", false, L"\u00fc\u4e2d\u6587"},
      // Sequences cut short stand as themselves.
      {L"5%%", false, L"5%%"},
      {L"\\U+12", false, L"\\U+12"},
      {L"%%x", false, L"%%x"},
      // A raw text is given as it stands.
      {L"50%%d\\U+00E9", true, L"50%%d\\U+00E9"},
      {L"", false, L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(walk(c.text, c.raw), c.shown) << std::string(c.text, c.text + std::wcslen(c.text));
}

TEST(HxDbTextIterator, TheLastCharacterIsMarkedAndAnEmbeddedZeroEndsTheText)
{
  const std::wstring text = L"a%%d";
  HxDbTextIterator iterator(text.c_str(), int(text.size()), false);
  EXPECT_EQ(iterator.nextChar(), L'a');
  EXPECT_FALSE(iterator.currProperties().bLastChar);
  EXPECT_EQ(iterator.nextChar(), wchar_t(0x00b0));
  EXPECT_TRUE(iterator.currProperties().bLastChar);
  EXPECT_TRUE(iterator.currProperties().bInControlSeq);
  EXPECT_EQ(iterator.nextChar(), 0);

  const wchar_t withZero[] = {L'a', 0, L'b'};
  HxDbTextIterator cut(withZero, 3, false);
  EXPECT_EQ(cut.nextChar(), L'a');
  EXPECT_EQ(cut.nextChar(), 0);
  HxDbTextIterator none(nullptr, 5, false);
  EXPECT_EQ(none.nextChar(), 0);
}

} // namespace

// Each character tells whether it is underlined and overlined: %%u and %%o switch the lines
// from where the style starts them; a raw text keeps the style's lines whatever it holds.
TEST(HxDbTextIterator, CharactersTellTheLinesTheSwitchesAndTheStyleGiveThem)
{
  const struct
  {
    const wchar_t* text;
    bool raw, styleUnderlined, styleOverlined;
    const char* lines; // per character: '_' under, '^' over, '=' both, '.' neither
  } cases[] = {
      {L"a%%ub%%uc", false, false, false, "._."}, {L"%%Oab%%o%%uc", false, false, false, "^^_"},
      {L"a%%ub", false, true, false, "_."},       {L"%%uab", false, false, true, "=="},
      {L"a%%ub", true, true, false, "_____"},     {L"plain", false, false, false, "....."},
  };
  for (const auto& c : cases) {
    HxGiTextStyle style;
    style.underlined = c.styleUnderlined;
    style.overlined = c.styleOverlined;
    const std::wstring text(c.text);
    HxDbTextIterator iterator(text.c_str(), int(text.size()), c.raw, &style);
    std::string lines;
    for (wchar_t ch = iterator.nextChar(); ch != 0; ch = iterator.nextChar()) {
      const HxDbCharacterProperties& p = iterator.currProperties();
      lines += p.bUnderlined ? (p.bOverlined ? '=' : '_') : (p.bOverlined ? '^' : '.');
      if (p.bLastChar)
        break;
    }
    EXPECT_EQ(lines, c.lines) << std::string(text.begin(), text.end());
  }
}
