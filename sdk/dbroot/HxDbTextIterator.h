#pragma once

#include <cstdint>

// What the iterator tells of the character it gave last.
struct HxDbCharacterProperties
{
  // The character ends the text: nothing follows it.
  bool bLastChar = false;
  // The character came from a control sequence rather than standing as itself.
  bool bInControlSeq = false;
  // The character is one of the style's big font: the iterator gave it as that font's code
  // (a double-byte character of the font's code page).
  bool bInBigFont = false;
};

struct HxGiTextStyle;

// Walks the characters of a drawing text as the database shows them. Unless the text is
// raw, control codes give the character they stand for: %%d the degree sign, %%p the
// plus-minus sign, %%c the diameter sign, %%% a percent sign, %%nnn the character of that
// decimal code; %%o and %%u switch over- and underlining and give no character; \U+XXXX
// gives the Unicode character of that hexadecimal code. A raw text gives every character
// as it stands. With a style whose big font is loaded, a character that big font holds (in
// the code page its file name gives) comes as the big font's code.
class HxDbTextIterator
{
public:
  HxDbTextIterator(const wchar_t* text, int length, bool raw, const HxGiTextStyle* pStyle = nullptr);
  virtual ~HxDbTextIterator();

  // The next character; 0 at the end (and from then on).
  virtual wchar_t nextChar();
  // Of the character nextChar gave last.
  virtual const HxDbCharacterProperties& currProperties() const { return m_properties; }

private:
  bool atEnd() const { return m_pos >= m_length; }
  bool startsWith(const wchar_t* prefix) const;
  // The character a control sequence at the position stands for, the position moved past
  // it; 0 (and the position kept) when none starts there. Switches give -1.
  long controlChar();
  long percentCode();
  long unicodeEscape();

  const wchar_t* m_text;
  int m_length;
  int m_pos = 0;
  bool m_raw;
  const HxGiTextStyle* m_pStyle;
  HxDbCharacterProperties m_properties;
  // The big font's code of a character it holds, else the character as it is.
  wchar_t bigFontCode(wchar_t character);
};
