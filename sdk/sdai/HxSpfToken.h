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
  std::string text;
  std::int64_t integer = 0;
  double real = 0.0;
  std::uint64_t label = 0;
  int line = 0;
  // A problem that did not stop the token (a malformed escape).
  std::string warning;
};

}  // namespace HxDAI
