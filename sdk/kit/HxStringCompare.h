#pragma once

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
