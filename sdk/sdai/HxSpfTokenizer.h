#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sdai/HxSpfToken.h"
#include "sdai/HxSpfTokenList.h"

namespace HxDAI {

// Splits an ISO 10303-21 text into tokens. Handles a UTF-8 byte-order mark,
// "/* */" comments, strings with their '' and \\ \S\ \X\ \X2\ \X4\ escapes
// (decoded to UTF-8), binary literals, every real form, enumerations,
// references and keywords. Never reads past the end of the text.
class HxSpfTokenizer
{
public:
  explicit HxSpfTokenizer(const std::string& text, std::size_t start = 0);
  // Tokens point into the text and into the tokenizer's own texts.
  HxSpfTokenizer(const HxSpfTokenizer&) = delete;
  HxSpfTokenizer& operator=(const HxSpfTokenizer&) = delete;

  // The next token. Its text is the text's own, or the tokenizer's until the next token.
  HxSpfToken next();
  void next(HxSpfToken& token);
  // What next() does when the character at the position is c, a token of one
  // character ('(' or ';'), without making the token; false, and nothing done,
  // for any other character (a blank or a comment before c among them).
  bool passChar(char c) noexcept
  {
    if (m_pos >= m_text.size() || m_text[m_pos] != c)
      return false;
    if (!m_warning.empty())
      m_warning.clear();
    m_tokenLine = m_line;
    ++m_pos;
    return true;
  }
  // The line the last token of next() starts on.
  int tokenLine() const noexcept { return m_tokenLine; }
  // What was wrong with the last token without stopping it (a malformed
  // escape in a string); empty when nothing was.
  const std::string& warning() const noexcept { return m_warning; }
  std::size_t offset() const noexcept { return m_pos; }
  int line() const noexcept { return m_line; }
  // The tokens of a record's parameters, read on from just inside their '('
  // into tokens[count] onwards (the list grows as needed and holds the texts
  // the file does not; count says how many it holds), as next() reads them:
  // each '(' deepens depth, each
  // enumeration adds to enumerations and each instance name to references,
  // each string's warning goes to
  // warnings (and warning() is empty after). Stops at the ')' that brings
  // depth to 0, at the end, at an error or at a ';', that token left at
  // tokens[count] (not counted) and its kind answered.
  HxSpfToken::Kind nextParameters(HxSpfTokenList& tokens, std::size_t& count, int& depth, std::size_t& enumerations,
                                  std::size_t& references, std::vector<std::string>& warnings);
  // Moves on to just after the next ';' outside strings and comments; false
  // at the end of the text.
  bool skipPastSemicolon();
  // Continues at a position of the text whose line is known.
  void seek(std::size_t pos, int line) noexcept;
  // From just inside the '(' that opens a record's parameters to just past
  // the ';' that ends the record, over strings, binaries and comments,
  // without making tokens. False with the reason when the record's
  // parentheses or its end are wrong; the position is then where that was
  // found (past a ';' inside the parameters, at the end of the text when a
  // string, binary or comment runs to it). A token that next() would answer
  // with an error does not stop the walk: the first one's words go to
  // `malformed`, so that a record that cannot be read is known without
  // splitting it into tokens.
  bool skipParameters(std::string& error, std::string& malformed);

  // Decodes the body of a string literal (between the quotes, '' already
  // undone); malformed escapes are kept as text and described in warning.
  static std::string decodeString(const std::string& body, std::string& warning);
  // The literal form of a decoded (UTF-8) string, quotes included.
  static std::string encodeString(const std::string& value);
  // The same literal, appended to out.
  static void appendEncoded(std::string& out, std::string_view value);

private:
  char at(std::size_t ahead = 0) const noexcept
  {
    const std::size_t i = m_pos + ahead;
    return i < m_text.size() ? m_text[i] : '\0';
  }
  void advance() noexcept
  {
    if (m_pos < m_text.size()) {
      m_line += m_text[m_pos] == '\n';
      ++m_pos;
    }
  }
  bool skipBlanksAndComments(HxSpfToken& token);
  // Where the number, enumeration, instance name or keyword starting at `from`
  // ends, as next() reads it; one that next() answers with an error (or a
  // character that starts no token) sets `malformed` to next()'s words when
  // it is still empty.
  std::size_t passToken(std::size_t from, std::string& malformed) const;
  // Whether the binary literal between the quotes at `open` and `close` is one
  // next() reads; if not, `malformed` as above.
  void checkBinary(std::size_t open, std::size_t close, std::string& malformed) const;
  void scanString(HxSpfToken& token);
  void scanBinary(HxSpfToken& token);
  void scanNumber(HxSpfToken& token);
  void scanEnumeration(HxSpfToken& token);
  void scanReference(HxSpfToken& token);
  void scanKeyword(HxSpfToken& token);
  // Out of the way of the tokens that files are made of: their words would
  // give every call a frame.
  [[gnu::noinline]] void scanUnexpected(HxSpfToken& token);
  // A copy of a text the file does not hold as it stands, for as long as the token.
  std::string_view keep(std::string_view text);
  // The name as the token's text, in upper case.
  void setName(HxSpfToken& token, std::string_view name);
  [[gnu::noinline]] void readLongInteger(HxSpfToken& token, const char* first, std::size_t length);

  const std::string& m_text;
  std::size_t m_pos;
  int m_line = 1;
  int m_tokenLine = 1;
  std::string m_warning;
  // The texts of the tokens next() makes alone, and where decoded texts go: those, or the
  // list's whose parameters are read.
  HxSpfTokenTexts m_ownTexts;
  HxSpfTokenTexts* m_texts = &m_ownTexts;
};

} // namespace HxDAI
