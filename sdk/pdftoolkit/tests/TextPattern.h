#pragma once

#include <regex.h>

#include <string>
#include <vector>

namespace PdfTest {

// A POSIX extended regular expression searched for in text that may hold any bytes (a PDF's
// streams hold NULs). The C library's matcher stands in for std::regex, whose compiler GCC 12
// cannot build under the address sanitizer without warning of an uninitialised read.
class TextPattern
{
public:
  explicit TextPattern(const std::string& expression);
  ~TextPattern();
  TextPattern(const TextPattern&) = delete;
  TextPattern& operator=(const TextPattern&) = delete;

  bool foundIn(const std::string& text) const;
  // Each match in turn, as its groups: the whole match first, then one text per group.
  std::vector<std::vector<std::string>> matchesIn(const std::string& text) const;
  // The text with every match replaced by `with`.
  std::string replacedIn(const std::string& text, const std::string& with) const;

private:
  // The groups of the first match at or after `from`; none where there is no match.
  std::vector<regmatch_t> matchFrom(const std::string& text, std::size_t from) const;

  regex_t m_compiled{};
};

} // namespace PdfTest
