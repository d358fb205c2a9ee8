#pragma once
#include <cstdint>
#include <string>

namespace HxDAI {

// One lexical unit of an ISO 10303-21 exchange structure.
struct HxSpfToken {
  enum Kind : int {
    kEnd = 0,      // end of the record's parameters or of the input
    kComma,
    kOpen,         // (
    kClose,        // )
    kDollar,       // $, an unset value
    kStar,         // *, a derived value
    kInteger,
    kReal,
    kString,       // text holds the decoded bytes (UTF-8)
    kBinary,       // text holds the hex digits, the leading unused-bit count first
    kEnumeration,  // text holds the name between the dots
    kReference,    // #label
    kKeyword,      // a typed parameter's or a record's name, upper case
    kEquals,
    kSemicolon,
    kError,        // text holds what is wrong
  };

  Kind kind = kEnd;
  int line = 0;
  union {
    std::int64_t integer = 0;
    double real;
    std::uint64_t label;
  };
  // Strings, binaries, enumerations, keywords and errors only: numbers and
  // punctuation keep no text, as a file holds millions of them. A real too
  // large for a double is the exception: its real is NaN and text its literal.
  std::string text;
};

}  // namespace HxDAI
