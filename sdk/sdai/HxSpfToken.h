#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

namespace HxDAI {

// One lexical unit of an ISO 10303-21 exchange structure. Sixteen bytes: a reader holds one
// per value of a record, and a record of a large triangulated mesh has tens of millions.
struct HxSpfToken
{
  enum Kind : std::uint8_t
  {
    kEnd = 0, // end of the record's parameters or of the input
    kComma,
    kOpen,   // (
    kClose,  // )
    kDollar, // $, an unset value
    kStar,   // *, a derived value
    kInteger,
    kReal,
    kString,      // text holds the decoded bytes (UTF-8)
    kBinary,      // text holds the hex digits, the leading unused-bit count first
    kEnumeration, // text holds the name between the dots
    kReference,   // #label
    kKeyword,     // a typed parameter's or a record's name, upper case
    kEquals,
    kSemicolon,
    kError, // text holds what is wrong
  };

  Kind kind = kEnd;

  std::int64_t integer() const noexcept { return m_value.integer; }
  std::uint64_t label() const noexcept { return m_value.label; }
  // A real too large for a double is NaN, its literal the text.
  double real() const noexcept { return m_size ? std::numeric_limits<double>::quiet_NaN() : m_value.real; }
  // Strings, binaries, enumerations, keywords, errors and reals too large for a double only:
  // numbers and punctuation keep no text. The characters are the file's own where it holds
  // them as they are, else the token list's (or the tokenizer's, for a token it made alone).
  std::string_view text() const noexcept
  {
    return m_size ? std::string_view(m_value.chars, m_size) : std::string_view();
  }

  void setInteger(std::int64_t value) noexcept { m_value.integer = value, m_size = 0; }
  void setLabel(std::uint64_t value) noexcept { m_value.label = value, m_size = 0; }
  void setReal(double value) noexcept { m_value.real = value, m_size = 0; }
  // The characters must outlive the token.
  void setText(std::string_view text) noexcept
  {
    m_value.chars = text.data();
    m_size = static_cast<std::uint32_t>(text.size());
  }
  void clearValue() noexcept { setInteger(0); }

private:
  std::uint32_t m_size = 0;
  union Value
  {
    std::int64_t integer = 0;
    double real;
    std::uint64_t label;
    const char* chars;
  } m_value;
};
static_assert(sizeof(HxSpfToken) == 16, "a record of a large mesh holds tens of millions of tokens");

} // namespace HxDAI
