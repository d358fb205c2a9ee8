#pragma once

#include <cstddef>
#include <cwctype>

// Compares two strings without regard to case, as towlower folds their characters: below
// 0, 0 or above 0 as the first sorts before, with or after the second.
inline int Hx_stricmp(const wchar_t* a, const wchar_t* b)
{
  for (;; ++a, ++b) {
    const wint_t ca = std::towlower(wint_t(*a)), cb = std::towlower(wint_t(*b));
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == 0)
      return 0;
  }
}

// Compares at most `count` bytes of two 8-bit strings without regard to the case of ASCII
// letters, whatever the C locale: below 0, 0 or above 0 as the first sorts before, with or
// after the second.
inline int Hx_strnicmpA(const char* a, const char* b, std::size_t count)
{
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < count; ++i, ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(fold(*a)), cb = static_cast<unsigned char>(fold(*b));
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == 0)
      return 0;
  }
  return 0;
}
