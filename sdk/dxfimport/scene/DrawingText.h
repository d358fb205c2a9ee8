#pragma once

#include <string>

// The texts of a drawing as the scene shows them.
namespace dxfimport {

// A file's text as wide characters: UTF-8 when the drawing says so (bytes that are no
// UTF-8 are then read as Latin-1), else Latin-1; \U+XXXX escapes become their characters.
std::wstring decodeText(const std::string& text, bool utf8);

// A text's content with its caret notation read: "^I" is a tab, "^J" a line feed and
// "^@" to "^_" the other control characters, "^ " a caret itself; any other caret stays.
std::wstring caretDecoded(const std::wstring& text);

// Whether some of a text's letters are underlined or overlined.
struct TextDecorations
{
  bool underlined = false;
  bool overlined = false;
};

// A single-line text's string with its control codes turned into what they show: %%d a
// degree sign, %%p plus-minus, %%c a diameter sign, %%% a percent sign and %%nnn the
// character of that number; %%u and %%o switch the underline and overline on and off,
// which `decorations` tells when given. Tabs and line feeds stay; other control characters
// show nothing.
std::wstring plainText(const std::wstring& text, TextDecorations* decorations = nullptr);

// A text with each tab a space, for texts that set no tab stops (single-line texts, dimension
// and leader texts).
std::wstring tabsAsSpaces(std::wstring text);

// A multiline text's string without its formatting codes; paragraph breaks (\P) and line
// feeds become line breaks, column breaks (\N) vertical tabs, tabs stay, other control
// characters show nothing.
std::wstring plainMText(const std::wstring& text);

// Wide text as UTF-8, for messages.
std::string toUtf8(const std::wstring& text);

} // namespace dxfimport
