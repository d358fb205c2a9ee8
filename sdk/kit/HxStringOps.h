#pragma once

#include <algorithm>
#include <cwctype>
#include <string>

// Text operations shared by the wide and the 8-bit string (internal to the kit).
namespace hxStringOps {

inline wchar_t toUpper(wchar_t ch) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch))); }
inline wchar_t toLower(wchar_t ch) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch))); }
// 8-bit text is upper- and lower-cased in ASCII only: its bytes may be of any code page.
inline char toUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }
inline char toLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch; }

template <class CharT>
bool isSpace(CharT ch)
{
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

template <class CharT>
std::basic_string<CharT> upper(std::basic_string<CharT> text)
{
  for (CharT& ch : text)
    ch = toUpper(ch);
  return text;
}

template <class CharT>
std::basic_string<CharT> lower(std::basic_string<CharT> text)
{
  for (CharT& ch : text)
    ch = toLower(ch);
  return text;
}

template <class CharT>
std::basic_string<CharT> trimLeft(const std::basic_string<CharT>& text)
{
  size_t first = 0;
  while (first < text.size() && isSpace(text[first]))
    ++first;
  return text.substr(first);
}

template <class CharT>
std::basic_string<CharT> trimRight(const std::basic_string<CharT>& text)
{
  size_t end = text.size();
  while (end > 0 && isSpace(text[end - 1]))
    --end;
  return text.substr(0, end);
}

template <class CharT>
int replaceAll(std::basic_string<CharT>& text, const std::basic_string<CharT>& from, const std::basic_string<CharT>& to)
{
  if (from.empty())
    return 0;
  int count = 0;
  for (size_t pos = text.find(from); pos != std::basic_string<CharT>::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
    ++count;
  }
  return count;
}

template <class CharT>
int caseInsensitiveCompare(const std::basic_string<CharT>& a, const std::basic_string<CharT>& b)
{
  return lower(a).compare(lower(b));
}

} // namespace hxStringOps
