/*
 * Turns the characters of an EXPRESS text into a flat token list for the parser. tokenize() runs a
 * Scanner over a null-terminated text; its loop drops blanks and comments, notes the line, then
 * picks a scan method by the first character. Characters are consumed through advance(), which
 * keeps the line count, and the list ends with a kEnd token. An unclosed string or comment throws
 * ExpressError.
 */
#include "sdai/express/ExpressLexer.h"

#include <cctype>
#include <cstring>

namespace HxDAI {

ExpressError::ExpressError(int line, const std::string& message)
    : std::runtime_error("EXPRESS line " + std::to_string(line) + ": " + message), m_line(line) {}

namespace {

class Scanner {
public:
  explicit Scanner(const char* text) : m_p(text) {}

  std::vector<ExpressToken> run() {
    std::vector<ExpressToken> tokens;
    for (;;) {
      skipBlanksAndComments();
      ExpressToken token;
      // Noted before scanning, so a string that runs over several lines carries the line it starts
      // on.
      token.line = m_line;
      if (!*m_p) {
        // The closing kEnd token is pushed even for an empty text, so the list has at least one
        // element; ExpressParser::peek() and take() depend on that.
        tokens.push_back(token);
        return tokens;
      }
      scanToken(token);
      tokens.push_back(std::move(token));
    }
  }

private:
  void advance() {
    if (*m_p == '\n')
      ++m_line;
    ++m_p;
  }

  void skipBlanksAndComments() {
    for (;;) {
      // Where char is signed, the cast keeps bytes above 127 from reaching isspace() as negative
      // values, which is undefined behaviour.
      if (std::isspace(static_cast<unsigned char>(*m_p))) {
        advance();
      } else if (m_p[0] == '-' && m_p[1] == '-') {
        while (*m_p && *m_p != '\n')
          advance();
      } else if (m_p[0] == '(' && m_p[1] == '*') {
        skipBlockComment();
      } else {
        return;
      }
    }
  }

  // Entered with m_p on "(*": the first pass of the loop raises depth from 0 to 1. In "(* a (* b
  // *) c *)" depth goes 1, 2, 1, 0, and the last "*)" returns.
  void skipBlockComment() {
    const int startLine = m_line;
    int depth = 0;
    while (*m_p) {
      if (m_p[0] == '(' && m_p[1] == '*') {
        ++depth;
        advance();
        advance();
      } else if (m_p[0] == '*' && m_p[1] == ')') {
        advance();
        advance();
        if (--depth == 0)
          return;
      } else {
        advance();
      }
    }
    throw ExpressError(startLine, "unterminated comment");
  }

  void scanToken(ExpressToken& token) {
    const unsigned char c = static_cast<unsigned char>(*m_p);
    if (std::isalpha(c) || c == '_')
      scanWord(token);
    else if (std::isdigit(c))
      scanNumber(token);
    else if (c == '\'')
      scanString(token);
    else if (c == '"')
      scanEncodedString(token);
    else
      scanSymbol(token);
  }

  void scanWord(ExpressToken& token) {
    token.kind = ExpressToken::kWord;
    while (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '_') {
      token.text += *m_p;
      token.upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*m_p)));
      advance();
    }
  }

  void scanNumber(ExpressToken& token) {
    token.kind = ExpressToken::kInteger;
    while (std::isdigit(static_cast<unsigned char>(*m_p)))
      token.text += *m_p, advance();
    // A '.' belongs to the number only when a digit follows: "2.5" is one kReal, while "2." gives
    // the integer 2 and a '.' symbol.
    if (*m_p == '.' && std::isdigit(static_cast<unsigned char>(m_p[1]))) {
      token.kind = ExpressToken::kReal;
      token.text += *m_p, advance();
      while (std::isdigit(static_cast<unsigned char>(*m_p)))
        token.text += *m_p, advance();
    }
    if ((*m_p == 'E' || *m_p == 'e') &&
        (std::isdigit(static_cast<unsigned char>(m_p[1])) ||
         ((m_p[1] == '+' || m_p[1] == '-') && std::isdigit(static_cast<unsigned char>(m_p[2]))))) {
      token.kind = ExpressToken::kReal;
      token.text += *m_p, advance();
      token.text += *m_p, advance();
      while (std::isdigit(static_cast<unsigned char>(*m_p)))
        token.text += *m_p, advance();
    }
    // 18 digits always fit std::int64_t; longer runs give INT64_MAX, so stoll() cannot throw
    // out_of_range.
    if (token.kind == ExpressToken::kInteger)
      token.integer = token.text.size() > 18 ? INT64_MAX : std::stoll(token.text);
  }

  void scanString(ExpressToken& token) {
    token.kind = ExpressToken::kString;
    const int startLine = m_line;
    advance();
    for (;;) {
      if (!*m_p)
        throw ExpressError(startLine, "unterminated string");
      // A doubled quote stands for one: in 'it''s' the first of the pair is stepped over and the
      // second appended, giving it's.
      if (*m_p == '\'') {
        advance();
        if (*m_p != '\'')
          return;
      }
      token.text += *m_p;
      advance();
    }
  }

  void scanEncodedString(ExpressToken& token) {
    token.kind = ExpressToken::kString;
    const int startLine = m_line;
    advance();
    while (*m_p != '"') {
      if (!*m_p)
        throw ExpressError(startLine, "unterminated string");
      token.text += *m_p;
      advance();
    }
    advance();
  }

  void scanSymbol(ExpressToken& token) {
    static const char* const kPairs[] = {":=", "<=", ">=", "<>", ":<>:", "=:", "<*", "||", "**"};
    token.kind = ExpressToken::kSymbol;
    // Tried before the single-character case; otherwise ":=" would come out as ':' and '='.
    for (const char* pair : kPairs) {
      const size_t n = std::strlen(pair);
      if (std::strncmp(m_p, pair, n) == 0) {
        token.text = pair;
        for (size_t i = 0; i < n; ++i)
          advance();
        return;
      }
    }
    token.text = std::string(1, *m_p);
    advance();
  }

  const char* m_p;
  int m_line = 1;
};

}  // namespace

std::vector<ExpressToken> ExpressLexer::tokenize(const char* text) {
  if (!text)
    throw ExpressError(0, "no schema text");
  return Scanner(text).run();
}

}  // namespace HxDAI
