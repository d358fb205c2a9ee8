/*
 * Edits either go straight to the base's assign and append or build the new text aside and then
 * replace the whole string. Case changes, trims and replacements pass through hxStringOps, and
 * formatting measures first and writes second. Lengths travel with the text, so zero bytes
 * survive; only a plain char pointer is measured to its first zero byte, and a null one counts as
 * empty.
 */
#include "kit/HxAnsiString.h"

#include <cstdio>

#include "kit/HxError.h"
#include "kit/HxString.h"
#include "kit/HxStringOps.h"
#include "kit/HxUtf8LocaleScope.h"

HxAnsiString::HxAnsiString(char ch, int count)
{
  // A zero or negative count gives empty text.
  std::string text(count > 0 ? size_t(count) : 0, ch);
  assign(text.data(), text.size());
}

HxAnsiString::HxAnsiString(const HxString& text, HxCodePageId codePage)
{
  std::string narrow = hxNarrowText(text.c_str(), size_t(text.getLength()), codePage);
  assign(narrow.data(), narrow.size());
}

HxAnsiString& HxAnsiString::operator=(const char* text)
{
  assign(text, text ? std::strlen(text) : 0);
  return *this;
}

HxAnsiString& HxAnsiString::operator+=(const HxAnsiString& text)
{
  append(text.c_str(), size_t(text.getLength()));
  return *this;
}

HxAnsiString& HxAnsiString::operator+=(const char* text)
{
  append(text, text ? std::strlen(text) : 0);
  return *this;
}

HxAnsiString& HxAnsiString::operator+=(char ch)
{
  append(&ch, 1);
  return *this;
}

int HxAnsiString::iCompare(const HxAnsiString& other) const
{
  return hxStringOps::caseInsensitiveCompare(str(), other.str());
}

HxAnsiString HxAnsiString::right(int count) const
{
  // Clamping keeps the start inside the text: of 5 characters, right(2) is mid(3), right(9) is
  // mid(0) and right(-1) is mid(5).
  return mid(getLength() - std::clamp(count, 0, getLength()));
}

HxAnsiString& HxAnsiString::makeUpper()
{
  return *this = HxAnsiString(hxStringOps::upper(str()));
}

HxAnsiString& HxAnsiString::makeLower()
{
  return *this = HxAnsiString(hxStringOps::lower(str()));
}

HxAnsiString& HxAnsiString::trimLeft()
{
  return *this = HxAnsiString(hxStringOps::trimLeft(str()));
}

HxAnsiString& HxAnsiString::trimRight()
{
  return *this = HxAnsiString(hxStringOps::trimRight(str()));
}

int HxAnsiString::replace(char from, char to)
{
  std::string text = str();
  int count = hxStringOps::replaceAll(text, std::string(1, from), std::string(1, to));
  // With nothing replaced the string is not assigned, so it keeps the buffer it may share.
  if (count)
    *this = HxAnsiString(text);
  return count;
}

HxAnsiString& HxAnsiString::format(const char* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

HxAnsiString& HxAnsiString::formatV(const char* fmt, va_list args)
{
  HxUtf8LocaleScope utf8; // %ls and %s convert as UTF-8
  // The measuring pass uses up the list it is given, so it gets a copy and args stays unread for
  // the writing pass.
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (needed < 0)
    throw HxError(kInvalidInput, L"Text cannot be formatted");
  // One more for the closing zero that vsnprintf writes: "%d" with 42 needs 2, the buffer holds 3
  // and assign takes 2. As the text is built here first, an argument may point into this string's
  // own text.
  std::string text(size_t(needed) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  assign(text.data(), size_t(needed));
  return *this;
}

HxAnsiString operator+(const HxAnsiString& a, const HxAnsiString& b)
{
  HxAnsiString result(a);
  return result += b;
}

HxAnsiString operator+(const HxAnsiString& a, const char* b)
{
  HxAnsiString result(a);
  return result += b;
}

HxAnsiString operator+(const char* a, const HxAnsiString& b)
{
  HxAnsiString result(a);
  return result += b;
}
