#include "sdai/HxDAIText.h"

namespace HxDAI {

namespace {

// Schema names are ASCII: their letters change case without the C library's
// locale, which could make one of two spellings of a name another letter.
char lowerAscii(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upperAscii(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string lowerCopy(const std::string& text)
{
  std::string out = text;
  for (char& c : out)
    c = lowerAscii(c);
  return out;
}

std::string upperCopy(const std::string& text)
{
  std::string out = text;
  for (char& c : out)
    c = upperAscii(c);
  return out;
}

} // namespace HxDAI
