#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace HxDAI {

// A fault in an EXPRESS text, with the line where it was found.
class ExpressError : public std::runtime_error {
public:
  ExpressError(int line, const std::string& message);
  int line() const noexcept { return m_line; }

private:
  int m_line;
};

struct ExpressToken {
  enum Kind : int { kEnd, kWord, kInteger, kReal, kString, kSymbol };
  Kind kind = kEnd;
  std::string text;   // a word as written; a symbol's characters
  std::string upper;  // a word in upper case, for keyword tests
  std::int64_t integer = 0;
  int line = 0;

  bool isWord(const char* keyword) const noexcept { return kind == kWord && upper == keyword; }
  bool isSymbol(const char* symbol) const noexcept { return kind == kSymbol && text == symbol; }
};

// Splits an EXPRESS text into tokens, dropping "--" line comments and
// "(* *)" block comments (which may nest).
class ExpressLexer {
public:
  static std::vector<ExpressToken> tokenize(const char* text);
};

}  // namespace HxDAI
