#pragma once

#include <string>

namespace HxDAI {

// ASCII case helpers: EXPRESS and STEP names compare without regard to case, the
// dictionary keys them in lower case and files carry them in upper case.
std::string lowerCopy(const std::string& text);
std::string upperCopy(const std::string& text);
// Inline: enumeration items are looked up by it for every item a file gives.
inline bool equalsNoCase(const char* a, const char* b)
{
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a && *b; ++a, ++b)
    if (*a != *b && lower(*a) != lower(*b))
      return false;
  return *a == *b;
}

} // namespace HxDAI
