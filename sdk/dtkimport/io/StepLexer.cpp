/*
 * Cuts the text into tokens one at a time, each a view into the caller's text, which must
 * therefore outlive the lexer and its tokens. Control runs from next() or peek() to read(), which
 * skips blanks and comments, picks the token by its first character, tries the section words and
 * leaves the rest to readWord(). The offset and line counter move forward only. One token of
 * look-ahead, shared by peek() and putBack(), stands between read() and the caller.
 */
#include "io/StepLexer.h"

#include <algorithm>
#include <cctype>

namespace dtkimport {
namespace {

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

// The cast keeps bytes past 127 from reaching isalnum as negative values, for which it is
// undefined.
bool isWordCharacter(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Capitals only: "0ff" in double quotes is not taken as a binary.
bool isHexDigit(char c)
{
  return isDigit(c) || (c >= 'A' && c <= 'F');
}

// Whether the text at the offset starts with the word, in any case.
bool startsWithWord(std::string_view text, std::size_t at, std::string_view word)
{
  // The offset must not lie past the end, or the unsigned subtraction wraps. The word must be
  // given in capitals, as only the text is converted.
  if (text.size() - at < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
      return false;
  return true;
}

// The number of characters from the offset on that the predicate accepts; 0 at or past the end, so
// callers need not check the offset first.
std::size_t runOf(std::string_view text, std::size_t at, bool (*in)(char))
{
  std::size_t end = at;
  while (end < text.size() && in(text[end]))
    ++end;
  return end - at;
}

} // namespace

StepLexer::StepLexer(std::string_view text) : m_text(text)
{
  // A UTF-8 byte order mark is passed over, or the first token would not be ISO-10303-21;.
  if (m_text.rfind("\xEF\xBB\xBF", 0) == 0)
    m_at = 3;
}

StepToken StepLexer::next()
{
  if (m_peeked) {
    m_peeked = false;
    return m_next;
  }
  return read();
}

const StepToken& StepLexer::peek()
{
  if (!m_peeked) {
    m_next = read();
    m_peeked = true;
  }
  return m_next;
}

void StepLexer::putBack(const StepToken& token)
{
  // Fills the same slot as peek(), so a token peeked but not yet taken would be overwritten.
  m_next = token;
  m_peeked = true;
}

void StepLexer::skipRecord()
{
  // A semicolon inside a string does not stop the loop, since a string is one token. The kinds
  // that end the text must stop it too: read() answers End again and again, and the loop would not
  // finish.
  for (StepToken t = next(); t.kind != StepToken::Semicolon && t.kind != StepToken::End &&
                             t.kind != StepToken::Finish && t.kind != StepToken::Unclosed;
       t = next()) {}
}

StepToken StepLexer::make(StepToken::Kind kind, std::size_t begin, std::size_t end, std::size_t line)
{
  m_at = end;
  return StepToken{kind, m_text.substr(begin, end - begin), line};
}

void StepLexer::skipBlanksAndComments()
{
  while (m_at < m_text.size()) {
    const char c = m_text[m_at];
    if (c == '\n') {
      ++m_line;
      ++m_at;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
      ++m_at;
    } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '*') {
      const std::size_t close = m_text.find("*/", m_at + 2);
      const std::size_t end = close == std::string_view::npos ? m_text.size() : close + 2;
      m_line += std::size_t(std::count(m_text.begin() + m_at, m_text.begin() + end, '\n'));
      m_unclosedComment = close == std::string_view::npos;
      m_at = end;
    } else {
      return;
    }
  }
}

StepToken StepLexer::read()
{
  // Whatever follows the closing line of the file is not read.
  if (m_finished)
    return StepToken{StepToken::End, {}, m_line};
  skipBlanksAndComments();
  // Taken after the blanks, so that a token carries the line it starts on, even a string that runs
  // over several.
  const std::size_t at = m_at, line = m_line;
  if (at >= m_text.size())
    return StepToken{m_unclosedComment ? StepToken::Unclosed : StepToken::End, {}, line};
  const char c = m_text[at];
  switch (c) {
  case '(': return make(StepToken::Open, at, at + 1, line);
  case ')': return make(StepToken::Close, at, at + 1, line);
  case ',': return make(StepToken::Comma, at, at + 1, line);
  case '=': return make(StepToken::Equals, at, at + 1, line);
  case ';': return make(StepToken::Semicolon, at, at + 1, line);
  case '$': return make(StepToken::Unset, at, at + 1, line);
  case '\'': return readText();
  default: break;
  }
  if (c == '#' && at + 1 < m_text.size() && isDigit(m_text[at + 1])) {
    const std::size_t end = at + 1 + runOf(m_text, at + 1, isDigit);
    std::size_t after = end;
    // Only looks ahead: the token ends at its last digit. A line break is not looked past, so "#12
    // =" gives a Name, but "#12" with the = on the next line a Reference.
    while (after < m_text.size() && (m_text[after] == ' ' || m_text[after] == '\t'))
      ++after;
    const bool names = after < m_text.size() && m_text[after] == '=';
    return make(names ? StepToken::Name : StepToken::Reference, at, end, line);
  }
  if (c == '"') {
    const std::size_t digits = runOf(m_text, at + 1, isHexDigit);
    if (digits > 0 && at + 1 + digits < m_text.size() && m_text[at + 1 + digits] == '"')
      return make(StepToken::Hexa, at, at + digits + 2, line);
    return make(StepToken::Other, at, at + 1, line);
  }
  if (c == '&' && startsWithWord(m_text, at + 1, "SCOPE"))
    return make(StepToken::Scope, at, at + 6, line);
  // Must come before readWord(), which would take HEADER as a keyword and leave its semicolon as a
  // token of its own.
  std::size_t end = 0;
  if (const StepToken::Kind section = sectionAt(at, end); section != StepToken::End) {
    m_finished = section == StepToken::Finish;
    return make(section, at, end, line);
  }
  return readWord();
}

StepToken::Kind StepLexer::sectionAt(std::size_t at, std::size_t& end) const
{
  static const std::pair<std::string_view, StepToken::Kind> words[] = {
      {"HEADER", StepToken::Header},  {"DATA", StepToken::Data},      {"ENDSEC", StepToken::EndSection},
      {"ENDSTEP", StepToken::Finish}, {"ENDSCOPE", StepToken::Scope}, {"END-ISO", StepToken::Finish},
      {"ISO", StepToken::Start},
  };
  for (const auto& [word, kind] : words) {
    if (!startsWithWord(m_text, at, word))
      continue;
    // For "ISO-10303-21;" the run goes from offset 3 to the semicolon at 12, and the token is 13
    // characters long. A word such as DATA without a semicolon directly behind it is no section
    // and is read as a keyword.
    std::size_t i = at + word.size();
    // ISO-10303-21; and END-ISO-10303-21; run on in digits and dashes to their semicolon.
    if (kind == StepToken::Start || word == "END-ISO")
      while (i < m_text.size() && (isDigit(m_text[i]) || m_text[i] == '-'))
        ++i;
    if (kind == StepToken::Scope) {
      if (i < m_text.size() && isWordCharacter(m_text[i]))
        continue;
      end = i;
      return kind;
    }
    if (i < m_text.size() && m_text[i] == ';') {
      end = i + 1;
      return kind;
    }
  }
  return StepToken::End;
}

StepToken StepLexer::readText()
{
  const std::size_t at = m_at, line = m_line;
  for (std::size_t quote = m_text.find('\'', at + 1); quote != std::string_view::npos;
       quote = m_text.find('\'', quote + 1)) {
    // In 'It''s', the first inner quote is followed by a quote and the second by an s, so neither
    // ends the string; the last, before the comma, does.
    std::size_t after = quote + 1;
    while (after < m_text.size() &&
           (m_text[after] == ' ' || m_text[after] == '\t' || m_text[after] == '\n' || m_text[after] == '\r'))
      ++after;
    if (after < m_text.size() && (m_text[after] == ',' || m_text[after] == ')')) {
      // Counts only up to the closing quote: line breaks behind it are counted when the blanks are
      // skipped.
      m_line += std::size_t(std::count(m_text.begin() + at, m_text.begin() + quote, '\n'));
      return make(StepToken::Text, at, quote + 1, line);
    }
  }
  m_line += std::size_t(std::count(m_text.begin() + at, m_text.end(), '\n'));
  return make(StepToken::Unclosed, at, m_text.size(), line);
}

// The longest of an integer, a real, an enumeration and a keyword that the text at the
// offset starts with; on a tie the first of those.
StepToken StepLexer::readWord()
{
  const std::size_t at = m_at, line = m_line;
  const char c = m_text[at];
  const auto isRealCharacter = [](char d) { return isDigit(d) || d == '.'; };
  std::size_t integer = 0, real = 0, enumeration = 0, keyword = 0;
  if (isDigit(c) || c == '-' || c == '+')
    integer = 1 + runOf(m_text, at + 1, isDigit);
  // "12.5E-3" has a mantissa of 4, then E, a sign and one digit, 7 in all, against 2 as an
  // integer. An E without a digit or sign behind it stays outside the number.
  if (isDigit(c) || c == '-' || c == '+' || c == '.') {
    const std::size_t mantissa = 1 + runOf(m_text, at + 1, isRealCharacter);
    if (mantissa >= 2) {
      real = mantissa;
      const std::size_t e = at + mantissa;
      if (e + 1 < m_text.size() && (m_text[e] == 'E' || m_text[e] == 'e') &&
          (isDigit(m_text[e + 1]) || m_text[e + 1] == '-' || m_text[e + 1] == '+'))
        real = mantissa + 2 + runOf(m_text, e + 2, isDigit);
    }
  }
  // ".T." gives one dot, one letter and the closing dot, 3 in all. Without the closing dot it is
  // no enumeration, and the first dot comes out as Other.
  const std::size_t dots = runOf(m_text, at, [](char d) { return d == '.'; });
  if (const std::size_t name = runOf(m_text, at + dots, isWordCharacter);
      name > 0 && at + dots + name < m_text.size() && m_text[at + dots + name] == '.')
    enumeration = dots + name + 1;
  if (c == '!')
    keyword = 1 + runOf(m_text, at + 1, isWordCharacter);
  else
    keyword = runOf(m_text, at, isWordCharacter);
  if (c == '!' && keyword == 1)
    keyword = 0;
  const std::size_t longest = std::max({integer, real, enumeration, keyword});
  // Takes one character even where nothing reads, so that each call moves on.
  if (longest == 0)
    return make(StepToken::Other, at, at + 1, line);
  // The order settles ties: "12" is as long as a real or a keyword but becomes an Integer, and
  // "10." is as long as an enumeration but becomes a Real.
  const StepToken::Kind kind = longest == integer       ? StepToken::Integer
                               : longest == real        ? StepToken::Real
                               : longest == enumeration ? StepToken::Enumeration
                                                        : StepToken::Keyword;
  return make(kind, at, at + longest, line);
}

} // namespace dtkimport
