#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

// Whitespace-separated words of a text file with line numbers for error messages. Every
// failure throws Failure(eHxSkDamagedFile) naming the format, the line and what was expected.
class TextScanner
{
public:
  TextScanner(const std::vector<std::uint8_t>& bytes, std::string format) : m_bytes(bytes), m_format(std::move(format))
  {}

  // The next word; fails at the end of the text.
  std::string word(const char* expected);
  void expect(const char* keyword);
  double number(const char* what);
  // Passes over the rest of the line, which ends in LF, CR or both.
  void skipLine();
  bool atEnd();
  // "STL, line 12: ", for a message about where the scanner stands.
  std::string where() const;

  [[noreturn]] void fail(const std::string& message) const;

private:
  void skipSpace();

  const std::vector<std::uint8_t>& m_bytes;
  std::string m_format;
  std::size_t m_pos = 0;
  std::size_t m_line = 1;
};

// Parses the whole text as a finite number with a decimal point, whatever the C locale;
// false for anything else (also "1.5abc", "nan", "1e999").
bool parseNumber(const std::string& text, double& value);

// "1 point", "2 points": a count and its noun for the readers' messages.
std::string counted(std::uint64_t count, const std::string& noun);

} // namespace lumiste
