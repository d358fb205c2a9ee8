#include "lumiste/import/TextScanner.h"

#include "lumiste/store/Failure.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace lumiste {

std::string counted(std::uint64_t count, const std::string& noun)
{
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool parseNumber(const std::string& text, double& value)
{
  // from_chars ignores the C locale, which a GUI application may have set to decimal commas.
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+' && (last - first == 1 || first[1] != '-'))
    ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return first != last && error == std::errc() && end == last && std::isfinite(value);
}

std::string TextScanner::where() const
{
  return m_format + ", line " + std::to_string(m_line) + ": ";
}

void TextScanner::fail(const std::string& message) const
{
  throw Failure(eHxSkDamagedFile, where() + message);
}

void TextScanner::skipSpace()
{
  while (m_pos < m_bytes.size() && std::isspace(m_bytes[m_pos])) {
    // A line ends in LF, CR LF or a CR alone.
    if (m_bytes[m_pos] == '\n' ||
        (m_bytes[m_pos] == '\r' && (m_pos + 1 == m_bytes.size() || m_bytes[m_pos + 1] != '\n')))
      ++m_line;
    ++m_pos;
  }
}

bool TextScanner::atEnd()
{
  skipSpace();
  return m_pos >= m_bytes.size();
}

std::string TextScanner::word(const char* expected)
{
  if (atEnd())
    fail(std::string("unexpected end of file, expected ") + expected);
  const std::size_t start = m_pos;
  while (m_pos < m_bytes.size() && !std::isspace(m_bytes[m_pos]))
    ++m_pos;
  return std::string(m_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos));
}

void TextScanner::expect(const char* keyword)
{
  const std::string w = word(keyword);
  if (w != keyword)
    fail(std::string("expected ") + keyword + ", found \"" + w + "\"");
}

double TextScanner::number(const char* what)
{
  const std::string w = word(what);
  double v = 0.0;
  if (!parseNumber(w, v))
    fail(std::string("bad number \"") + w + "\" in " + what);
  return v;
}

void TextScanner::skipLine()
{
  while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
    ++m_pos;
}

} // namespace lumiste
