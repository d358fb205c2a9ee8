#pragma once

#include <cstddef>
#include <string_view>

namespace dtkimport {

// One token of a STEP file's text, as Open CASCADE's own reader takes it: numbers, strings,
// enumerations and binaries as their text (strings with their quotes, escapes undecoded),
// keywords whole, comments and blanks skipped.
struct StepToken
{
  enum Kind
  {
    End,       // the text is over
    Open,      // (
    Close,     // )
    Comma,     // ,
    Equals,    // =
    Semicolon, // ;
    Name,      // #12 that names a record (an = follows)
    Reference, // #12 anywhere else
    Keyword,   // an entity or a typed parameter's name
    Integer,
    Real,
    Text,        // 'a string', quotes included
    Hexa,        // "0FF", a binary
    Enumeration, // .T.
    Unset,       // $
    Other,       // any other character (* for a derived value)
    Start,       // ISO-10303-21;
    Header,      // HEADER;
    Data,        // DATA;
    EndSection,  // ENDSEC;
    Finish,      // END-ISO-10303-21;
    Scope,       // &SCOPE
    Unclosed,    // a string or a comment the text ends in
  };

  Kind kind = End;
  std::string_view text;
  std::size_t line = 1;
};

// Reads a STEP file's text token by token, without limit on a token's length. A string ends
// at a quote that a comma or a closing parenthesis follows (blanks between), as Open
// CASCADE's reader ends it, so that a quote a writer left undoubled inside a name stays in
// the name. A number, a keyword and an enumeration take the longest run of characters that
// reads as one, a number where both read.
class StepLexer
{
public:
  explicit StepLexer(std::string_view text);

  StepToken next();
  // The token next() answers next, without taking it.
  const StepToken& peek();
  // Gives the token back: next() answers it again. At most one is given back at a time.
  void putBack(const StepToken& token);
  // Passes over the tokens up to the next semicolon, and it.
  void skipRecord();
  std::size_t line() const { return m_line; }

private:
  StepToken read();
  void skipBlanksAndComments();
  StepToken make(StepToken::Kind kind, std::size_t begin, std::size_t end, std::size_t line);
  StepToken readText();
  StepToken readWord();
  // The section keyword (HEADER;) that starts at the offset, or End for none.
  StepToken::Kind sectionAt(std::size_t at, std::size_t& end) const;

  std::string_view m_text;
  std::size_t m_at = 0;
  std::size_t m_line = 1;
  bool m_finished = false; // past END-ISO-10303-21;
  bool m_peeked = false;
  bool m_unclosedComment = false;
  StepToken m_next;
};

} // namespace dtkimport
