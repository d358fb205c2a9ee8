#include "lumiste/import/TextScanner.h"

#include "lumiste/store/Failure.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace lumiste {

bool parseNumber(const std::string& text, double& value)
{
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(value);
}

void TextScanner::fail(const std::string& message) const
{
  throw Failure(eHxSkDamagedFile, m_format + ", line " + std::to_string(m_line) + ": " + message);
}

void TextScanner::skipSpace()
{
  while (m_pos < m_bytes.size() && std::isspace(m_bytes[m_pos]))
  {
    if (m_bytes[m_pos] == '\n')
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
  while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n')
    ++m_pos;
}

} // namespace lumiste
