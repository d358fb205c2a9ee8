#include "sdai/HxSpfTokenizer.h"
#include "sdai/HxSpfCodePages.h"
#include "kit/HxNumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cerrno>
#include <cstdlib>

namespace HxDAI {

namespace {

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}
bool isUpper(char c)
{
  return (c >= 'A' && c <= 'Z') || c == '_';
}
bool isLetter(char c)
{
  return isUpper(c) || (c >= 'a' && c <= 'z');
}
// Of an enumeration between its dots.
bool isEnumerationChar(char c)
{
  return isLetter(c) || isDigit(c);
}
// Of a typed value's or an entity's name after its first letter.
bool isKeywordChar(char c)
{
  return isEnumerationChar(c) || c == '-';
}
bool isHex(char c)
{
  return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// What scanNumber gathers of a real literal while it finds the literal's end.
// When its digits make an integer of at most 2^53 and its power of ten lies
// within 10^-22 and 10^22, both are exact doubles, so one division or
// multiplication rounds the value correctly (Clinger's fast path), to the
// double that hxStrToD gives; any other literal goes to hxStrToD.
struct RealDigits
{
  std::uint64_t mantissa = 0;
  int digits = 0;   // before and after the point, leading zeros counted
  int exponent = 0; // the power of ten, less one per digit after the point
  bool exact() const noexcept
  {
    return digits > 0 && digits <= 19 && mantissa <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22;
  }
  double value(bool negative) const noexcept
  {
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double magnitude = exponent < 0 ? static_cast<double>(mantissa) / kPowers[-exponent]
                                          : static_cast<double>(mantissa) * kPowers[exponent];
    return negative ? -magnitude : magnitude;
  }
};

// Passes the digits at p, adding them to the mantissa (which wraps past
// nineteen digits; exact() then refuses it).
[[gnu::always_inline]] inline const char* passDigits(const char* p, RealDigits& real)
{
  for (; isDigit(*p); ++p, ++real.digits)
    real.mantissa = real.mantissa * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// Reads the number literal at first (its sign included) into token's kind
// and value, and answers where it ends. The text ends in the string's
// terminating '\0', which no test below takes for part of a number, so the
// scan needs no bound; a number holds no line break. Null, with nothing set,
// for a sign without a number and for an integer of more than 18 digits,
// which the caller reads on its own.
[[gnu::always_inline]] inline const char* readNumber(const char* first, HxSpfToken& token)
{
  const bool negative = *first == '-';
  const bool sign = negative || *first == '+';
  const char* p = first + sign;
  if (!isDigit(*p) && *p != '.')
    return nullptr;
  RealDigits digits;
  p = passDigits(p, digits);
  bool real = false;
  if (*p == '.') {
    real = true;
    const int before = digits.digits;
    p = passDigits(p + 1, digits);
    digits.exponent = before - digits.digits;
  }
  if ((*p == 'E' || *p == 'e') && (isDigit(p[1]) || ((p[1] == '+' || p[1] == '-') && isDigit(p[2])))) {
    real = true;
    const bool below = p[1] == '-';
    p += isDigit(p[1]) ? 1 : 2;
    int power = 0;
    for (; isDigit(*p); ++p)
      power = power < 1000 ? power * 10 + (*p - '0') : power; // far out of the exact range already
    digits.exponent += below ? -power : power;
  }
  if (real) {
    token.kind = HxSpfToken::kReal;
    if (digits.exact()) {
      token.setReal(digits.value(negative));
      return p;
    }
    const double value = hxStrToD(first, p); // whatever the C locale says
    // No double holds it: the reader reports the literal and leaves the value unset.
    if (std::isinf(value))
      token.setText(std::string_view(first, static_cast<std::size_t>(p - first)));
    else
      token.setReal(value);
    return p;
  }
  if (digits.digits > 18) // may not fit in 64 bits
    return nullptr;
  token.kind = HxSpfToken::kInteger;
  const auto value = static_cast<std::int64_t>(digits.mantissa);
  token.setInteger(negative ? -value : value);
  return p;
}

// The value of the instance name whose digits start at first, and in end
// where they stop (the text's terminating '\0' stops them). Nineteen digits
// always fit in 64 bits: only longer names are read again, watched digit by
// digit.
unsigned long long readLabel(const char* first, const char*& end, bool& overflow)
{
  unsigned long long label = 0;
  const char* p = first;
  for (; isDigit(*p); ++p)
    label = label * 10 + static_cast<unsigned>(*p - '0');
  end = p;
  overflow = false;
  if (p - first <= 19)
    return label;
  label = 0;
  for (p = first; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    overflow = overflow || label > (~0ULL - digit) / 10;
    label = label * 10 + digit;
  }
  return label;
}

// What is wrong with a token: the words, then the token's own characters.
[[gnu::noinline]] void describeFault(std::string& out, const char* what, const char* token, std::size_t length)
{
  out = what;
  out.append(token, length);
}

[[gnu::noinline]] void describeUnexpected(std::string& out, char c)
{
  out = std::string("unexpected character '") + c + "'";
}

// Whether the integer literal of that many characters fits in 64 bits.
[[gnu::noinline]] bool fitsInteger(const char* literal, std::size_t length)
{
  const std::string copy(literal, length);
  errno = 0;
  std::strtoll(copy.c_str(), nullptr, 10);
  return errno != ERANGE;
}

bool isBlankOrSlash(char c)
{
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '/' || c == '\f' || c == '\v';
}

// Names are ASCII: upper case whatever the C library's locale says of letters.
void upperAscii(std::string& text)
{
  for (char& c : text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
}

// A token's text is at most 4 GiB long.
bool fitsToken(const char* begin, const char* end)
{
  return std::uint64_t(end - begin) <= std::numeric_limits<std::uint32_t>::max();
}

bool hasLowerAscii(std::string_view text)
{
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

int hexValue(char c)
{
  if (isDigit(c))
    return c - '0';
  return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

void appendUtf8(std::string& out, std::uint32_t code)
{
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads one UTF-8 sequence at s[i]; an invalid byte gives -1 and one byte.
long readUtf8(std::string_view s, std::size_t& i)
{
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  if (c < 0x80) {
    ++i;
    return c;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return -1;
  }
  long code = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    code = (code << 6) | (d & 0x3F);
  }
  i += extra + 1;
  return code;
}

// Decodes the hex groups of \X2\ (4 digits) or \X4\ (8 digits) up to \X0\.
bool decodeWide(const std::string& body, std::size_t& i, int digits, std::string& out)
{
  std::uint32_t pendingHigh = 0;
  for (;;) {
    if (body.compare(i, 4, "\\X0\\") == 0) {
      i += 4;
      return pendingHigh == 0;
    }
    if (i + digits > body.size())
      return false;
    std::uint32_t code = 0;
    for (int k = 0; k < digits; ++k) {
      if (!isHex(body[i + k]))
        return false;
      code = (code << 4) | hexValue(body[i + k]);
    }
    i += digits;
    if (digits == 4 && code >= 0xD800 && code < 0xDC00) {
      pendingHigh = code;
      continue;
    }
    if (digits == 4 && code >= 0xDC00 && code < 0xE000 && pendingHigh) {
      code = 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00);
      pendingHigh = 0;
    }
    appendUtf8(out, code);
  }
}

} // namespace

HxSpfTokenizer::HxSpfTokenizer(const std::string& text, std::size_t start)
    : m_text(text), m_pos(std::min(start, text.size()))
{
  m_line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m_pos, '\n'));
  if (m_pos == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    m_pos = 3;
}

void HxSpfTokenizer::seek(std::size_t pos, int line) noexcept
{
  m_pos = std::min(pos, m_text.size());
  m_line = line;
}

std::string_view HxSpfTokenizer::keep(std::string_view text)
{
  return m_texts->add(text);
}

void HxSpfTokenizer::setName(HxSpfToken& token, std::string_view name)
{
  // Files mostly write their names in upper case already: those stay the file's own text.
  if (!hasLowerAscii(name)) {
    token.setText(name);
    return;
  }
  std::string upper(name);
  upperAscii(upper);
  token.setText(keep(upper));
}

bool HxSpfTokenizer::skipParameters(std::string& error, std::string& malformed)
{
  const char* const text = m_text.data();
  const std::size_t size = m_text.size();
  std::size_t i = m_pos;
  int line = m_line;
  int depth = 1;
  auto stop = [&](std::size_t at, const char* why) {
    m_pos = at;
    m_line = line;
    error = why;
    return false;
  };
  // Passes to the closing character of a string, binary or comment; false at the end of the text.
  auto passTo = [&](char close, bool quoteEscapes) {
    for (++i; i < size; ++i) {
      const char c = text[i];
      if (c == '\n') {
        ++line;
      } else if (c == close && close == '*') {
        if (i + 1 < size && text[i + 1] == '/')
          return ++i, true;
      } else if (c == close) {
        if (!(quoteEscapes && i + 1 < size && text[i + 1] == '\''))
          return true;
        ++i; // '' stands for a quote
      } else if (quoteEscapes && c == '\\') {
        // "\\" is one backslash and the character after "\S\" may be a quote.
        if (i + 1 < size && text[i + 1] == '\\')
          ++i;
        else if (i + 3 < size && text[i + 1] == 'S' && text[i + 2] == '\\')
          i += 3;
      }
    }
    return false;
  };
  for (; i < size; ++i) {
    switch (text[i]) {
    case '\n': ++line; break;
    case '\'':
      if (!passTo('\'', true))
        return stop(size, "unterminated string");
      break;
    case '"': {
      const std::size_t open = i;
      if (!passTo('"', false))
        return stop(size, "unterminated binary");
      checkBinary(open, i, malformed);
      break;
    }
    case '/':
      if (i + 1 < size && text[i + 1] == '*') {
        ++i;
        if (!passTo('*', false))
          return stop(size, "unterminated comment");
      } else if (malformed.empty()) {
        malformed = "unexpected character '/'";
      }
      break;
    case '(': ++depth; break;
    case ';': return stop(i + 1, "';' inside the parameter list");
    case ')':
      if (--depth > 0)
        break;
      seek(i + 1, line);
      {
        HxSpfToken end;
        if (!skipBlanksAndComments(end)) {
          error = end.text();
          return false;
        }
      }
      if (at() != ';') {
        error = "';' missing after the record";
        return false;
      }
      advance();
      return true;
    case ' ':
    case '\t':
    case '\r':
    case '\f':
    case '\v':
    case ',':
    case '$':
    case '*':
    case '=': break;
    case '#': {
      // An instance name of at most 18 digits, the first not 0, is one and fits;
      // any other goes to passToken, which says what is wrong with it.
      std::size_t end = i + 1;
      if (text[end] >= '1' && text[end] <= '9') {
        while (isDigit(text[++end])) {}
        if (end - i - 1 <= 18) {
          i = end - 1;
          break;
        }
      }
      i = passToken(i, malformed) - 1;
      break;
    }
    case '.': {
      std::size_t end = i + 1;
      while (isEnumerationChar(text[end]))
        ++end;
      if (text[end] == '.' && end > i + 1) {
        i = end;
        break;
      }
      i = passToken(i, malformed) - 1;
      break;
    }
    default: {
      // Most tokens are numbers: a plain real and an integer short enough to fit are
      // passed here, anything else (exponents, signs alone, names) by passToken. The
      // text ends in its '\0', which stops every loop.
      std::size_t end = i + (text[i] == '-' ? 1 : 0);
      if (isDigit(text[end])) {
        const std::size_t first = end;
        while (isDigit(text[end]))
          ++end;
        const bool point = text[end] == '.';
        if (point)
          while (isDigit(text[++end])) {}
        if (text[end] != 'E' && text[end] != 'e' && (point || end - first <= 18)) {
          i = end - 1;
          break;
        }
      }
      i = passToken(i, malformed) - 1;
      break;
    }
    }
  }
  return stop(size, "the file ends inside the record");
}

std::size_t HxSpfTokenizer::passToken(std::size_t from, std::string& malformed) const
{
  const char* const text = m_text.data();
  const std::size_t size = m_text.size();
  auto at = [&](std::size_t i) { return i < size ? text[i] : '\0'; };
  auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  // The words of a fault are put together out of this function's way: every
  // token of a file passes here, almost none of them faulty.
  auto fault = [&](const char* what, std::size_t start, std::size_t end) {
    if (malformed.empty())
      describeFault(malformed, what, text + start, end - start);
  };
  const char c = text[from];
  std::size_t i = from + 1;
  if (c == '.') {
    while (isUpper(at(i)) || isDigit(at(i)) || isLower(at(i)))
      ++i;
    if (at(i) == '.' && i > from + 1)
      return i + 1;
    fault("malformed enumeration .", from + 1, i);
    return i;
  }
  if (c == '#') {
    const char* end = nullptr;
    bool overflow = false;
    const unsigned long long label = readLabel(text + i, end, overflow);
    i = static_cast<std::size_t>(end - text);
    if (i == from + 1 || overflow || label == 0)
      fault("malformed instance name #", from + 1, i);
    return i;
  }
  if (isDigit(c) || c == '+' || c == '-') {
    i = isDigit(c) ? from : from + 1;
    if (!isDigit(at(i)) && at(i) != '.') {
      fault("a sign without a number", i, i);
      return i;
    }
    bool real = false;
    while (isDigit(at(i)))
      ++i;
    if (at(i) == '.') {
      real = true;
      for (++i; isDigit(at(i)); ++i) {}
    }
    if ((at(i) == 'E' || at(i) == 'e') &&
        (isDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(at(i + 2))))) {
      real = true;
      for (i += 2; isDigit(at(i)); ++i) {}
    }
    if (!real && i - from > 18 && !fitsInteger(text + from, i - from)) // shorter integers always fit
      fault("integer out of range: ", from, i);
    return i;
  }
  if (isUpper(c) || isLower(c) || c == '!') {
    while (isUpper(at(i)) || isDigit(at(i)) || at(i) == '-' || isLower(at(i)))
      ++i;
    return i;
  }
  if (malformed.empty())
    describeUnexpected(malformed, c);
  return i;
}

void HxSpfTokenizer::checkBinary(std::size_t open, std::size_t close, std::string& malformed) const
{
  if (!malformed.empty())
    return;
  std::string digits;
  bool valid = true;
  for (std::size_t i = open + 1; i < close; ++i) {
    const char d = m_text[i];
    if (d == '\r' || d == '\n')
      continue;
    valid = valid && (digits.empty() ? d >= '0' && d <= '3' : isDigit(d) || (d >= 'A' && d <= 'F'));
    digits += d;
  }
  if (!valid || digits.empty())
    malformed = "malformed binary \"" + digits + "\"";
}

bool HxSpfTokenizer::skipBlanksAndComments(HxSpfToken& token)
{
  const char* const text = m_text.data();
  const std::size_t size = m_text.size();
  std::size_t i = m_pos;
  int line = m_line;
  for (;;) {
    for (; i < size; ++i) {
      const char c = text[i];
      if (c == '\n')
        ++line;
      else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v')
        break;
    }
    if (i + 1 >= size || text[i] != '/' || text[i + 1] != '*')
      break;
    const int startLine = line;
    for (i += 2; i < size && !(text[i] == '*' && i + 1 < size && text[i + 1] == '/'); ++i)
      line += text[i] == '\n';
    if (i >= size) {
      m_pos = size;
      m_line = line;
      m_tokenLine = startLine;
      token.kind = HxSpfToken::kError;
      token.setText("unterminated comment");
      return false;
    }
    i += 2;
  }
  m_pos = i;
  m_line = line;
  return true;
}

HxSpfToken HxSpfTokenizer::next()
{
  HxSpfToken token;
  next(token);
  return token;
}

void HxSpfTokenizer::next(HxSpfToken& token)
{
  // A token made alone keeps its text until the next.
  if (m_texts == &m_ownTexts)
    m_ownTexts.clear();
  token.kind = HxSpfToken::kEnd;
  token.clearValue();
  if (!m_warning.empty())
    m_warning.clear();
  // Tokens mostly follow each other without blanks between.
  if (m_pos >= m_text.size() || isBlankOrSlash(m_text[m_pos])) {
    if (!skipBlanksAndComments(token))
      return;
  }
  m_tokenLine = m_line;
  if (m_pos >= m_text.size())
    return;
  // None of the one-character tokens is a line break: the line stays.
  const char c = m_text[m_pos];
  switch (c) {
  case ',': token.kind = HxSpfToken::kComma; break;
  case '(': token.kind = HxSpfToken::kOpen; break;
  case ')': token.kind = HxSpfToken::kClose; break;
  case '$': token.kind = HxSpfToken::kDollar; break;
  case '*': token.kind = HxSpfToken::kStar; break;
  case '=': token.kind = HxSpfToken::kEquals; break;
  case ';': token.kind = HxSpfToken::kSemicolon; break;
  case '\'': scanString(token); return;
  case '"': scanBinary(token); return;
  case '.': scanEnumeration(token); return;
  case '#': scanReference(token); return;
  default:
    if (isDigit(c) || c == '+' || c == '-') {
      scanNumber(token);
    } else if (isLetter(c) || c == '!') {
      scanKeyword(token);
    } else {
      scanUnexpected(token);
    }
    return;
  }
  ++m_pos;
}

HxSpfToken::Kind HxSpfTokenizer::nextParameters(HxSpfTokenList& tokens, std::size_t& countOut, int& depthOut,
                                                std::size_t& enumerationsOut, std::size_t& referencesOut,
                                                std::vector<std::string>& warnings)
{
  // The counts are kept in locals and given back on the way out: through the
  // references, each token's store could change them for all the compiler knows,
  // and every one would be loaded and stored again per token.
  std::size_t count = countOut;
  int depth = depthOut;
  std::size_t enumerations = enumerationsOut;
  std::size_t references = referencesOut;
  const auto stop = [&](HxSpfToken::Kind kind) {
    countOut = count;
    depthOut = depth;
    enumerationsOut = enumerations;
    referencesOut = references;
    return kind;
  };
  // What next() decodes below goes with the record's tokens.
  struct TextsOf
  {
    HxSpfTokenizer& tokenizer;
    ~TextsOf() { tokenizer.m_texts = &tokenizer.m_ownTexts; }
  } restore{*this};
  m_texts = &tokens.texts();
  // The tokens that records are made of are read here with the position in
  // a local, as next() reads them: a call to next() per token, and the
  // reloads of the position after each store into a token, cost more than
  // reading them. Anything else (blanks, comments, escapes, typed values,
  // binaries, faults) goes through next().
  const char* const text = m_text.c_str();
  std::size_t pos = m_pos;
  if (!m_warning.empty())
    m_warning.clear();
  HxSpfToken* slots = tokens.slots();
  std::size_t capacity = tokens.capacity();
  for (;; ++count) {
    if (count == capacity) {
      slots = tokens.grow(count);
      capacity = tokens.capacity();
    }
    HxSpfToken& token = slots[count];
    token.clearValue();
    const char c = text[pos]; // the terminating '\0' at the end
    switch (c) {
    case ',':
    case '$':
    case '*':
      token.kind = c == ',' ? HxSpfToken::kComma : c == '$' ? HxSpfToken::kDollar : HxSpfToken::kStar;
      ++pos;
      continue;
    case '(':
      token.kind = HxSpfToken::kOpen;
      ++pos;
      ++depth;
      continue;
    case ')':
      token.kind = HxSpfToken::kClose;
      ++pos;
      if (--depth > 0)
        continue;
      m_pos = pos;
      return stop(HxSpfToken::kClose);
    case '#': {
      const char* end = nullptr;
      bool overflow = false;
      const unsigned long long label = readLabel(text + pos + 1, end, overflow);
      if (end == text + pos + 1 || overflow || label == 0)
        break;
      token.kind = HxSpfToken::kReference;
      token.setLabel(label);
      ++references;
      pos = static_cast<std::size_t>(end - text);
      continue;
    }
    case '\'': {
      // A string without a doubled quote, escape or line break is the file's own text.
      const char* const begin = text + pos + 1;
      const char* end = begin;
      while (*end != '\'' && *end != '\\' && *end != '\n' && *end != '\r' && *end != '\0')
        ++end;
      if (*end != '\'' || end[1] == '\'' || !fitsToken(begin, end))
        break;
      token.kind = HxSpfToken::kString;
      token.setText(std::string_view(begin, static_cast<std::size_t>(end - begin)));
      pos = static_cast<std::size_t>(end + 1 - text);
      continue;
    }
    case '.': {
      const char* const begin = text + pos + 1;
      const char* end = begin;
      while (isEnumerationChar(*end))
        ++end;
      if (*end != '.' || end == begin || !fitsToken(begin, end))
        break;
      token.kind = HxSpfToken::kEnumeration;
      setName(token, std::string_view(begin, static_cast<std::size_t>(end - begin)));
      ++enumerations;
      pos = static_cast<std::size_t>(end + 1 - text);
      continue;
    }
    default:
      if (isLetter(c)) {
        // A typed value's name.
        const char* end = text + pos + 1;
        while (isKeywordChar(*end))
          ++end;
        if (!fitsToken(text + pos, end))
          break;
        token.kind = HxSpfToken::kKeyword;
        setName(token, std::string_view(text + pos, static_cast<std::size_t>(end - (text + pos))));
        pos = static_cast<std::size_t>(end - text);
        continue;
      }
      if (isDigit(c) || c == '-' || c == '+') {
        if (const char* end = readNumber(text + pos, token)) {
          pos = static_cast<std::size_t>(end - text);
          continue;
        }
      }
      break;
    }
    m_pos = pos;
    next(token);
    pos = m_pos;
    if (!m_warning.empty()) {
      warnings.push_back(m_warning);
      m_warning.clear();
    }
    switch (token.kind) {
    case HxSpfToken::kEnd:
    case HxSpfToken::kError:
    case HxSpfToken::kSemicolon: return stop(token.kind);
    case HxSpfToken::kOpen: ++depth; break;
    case HxSpfToken::kEnumeration: ++enumerations; break;
    case HxSpfToken::kReference: ++references; break;
    case HxSpfToken::kClose:
      if (--depth == 0)
        return stop(HxSpfToken::kClose);
      break;
    default: break;
    }
  }
}

void HxSpfTokenizer::scanUnexpected(HxSpfToken& token)
{
  token.kind = HxSpfToken::kError;
  token.setText(keep(std::string("unexpected character '") + m_text[m_pos] + "'"));
  ++m_pos;
}

void HxSpfTokenizer::scanString(HxSpfToken& token)
{
  // Most strings hold no doubled quote, escape or line break: their text is taken whole.
  const std::size_t begin = m_pos + 1;
  std::size_t end = begin;
  while (end < m_text.size() && m_text[end] != '\'' && m_text[end] != '\\' && m_text[end] != '\n' &&
         m_text[end] != '\r')
    ++end;
  if (end < m_text.size() && m_text[end] == '\'' && (end + 1 == m_text.size() || m_text[end + 1] != '\'') &&
      fitsToken(m_text.data() + begin, m_text.data() + end)) {
    token.kind = HxSpfToken::kString;
    token.setText(std::string_view(m_text).substr(begin, end - begin));
    m_pos = end + 1;
    return;
  }
  advance();
  std::string body;
  for (;;) {
    if (m_pos >= m_text.size()) {
      token.kind = HxSpfToken::kError;
      token.setText("unterminated string");
      return;
    }
    const char c = at();
    if (c == '\'') {
      if (at(1) != '\'')
        break;
      body += '\'';
      advance();
      advance();
    } else if (c == '\r' || c == '\n') {
      advance(); // line breaks inside a string are not part of its value
    } else if (c == '\\') {
      // Escapes go through whole: "\\" must not start another escape, and the
      // character after "\S\" may be a quote.
      const std::size_t length = at(1) == '\\' ? 2 : (at(1) == 'S' && at(2) == '\\' && at(3)) ? 4 : 1;
      for (std::size_t k = 0; k < length; ++k)
        body += at(), advance();
    } else {
      body += c;
      advance();
    }
  }
  advance();
  const std::string decoded = decodeString(body, m_warning);
  if (!fitsToken(decoded.data(), decoded.data() + decoded.size())) {
    token.kind = HxSpfToken::kError;
    token.setText("string too long");
    return;
  }
  token.kind = HxSpfToken::kString;
  token.setText(keep(decoded));
}

void HxSpfTokenizer::scanBinary(HxSpfToken& token)
{
  advance();
  std::string digits;
  while (m_pos < m_text.size() && at() != '"') {
    if (at() != '\r' && at() != '\n')
      digits += at();
    advance();
  }
  if (m_pos >= m_text.size()) {
    token.kind = HxSpfToken::kError;
    token.setText("unterminated binary");
    return;
  }
  advance();
  const bool valid =
      !digits.empty() && digits[0] >= '0' && digits[0] <= '3' &&
      std::all_of(digits.begin(), digits.end(), [](char d) { return isDigit(d) || (d >= 'A' && d <= 'F'); }) &&
      fitsToken(digits.data(), digits.data() + digits.size());
  token.kind = valid ? HxSpfToken::kBinary : HxSpfToken::kError;
  token.setText(keep(valid ? digits : "malformed binary \"" + digits + "\""));
}

void HxSpfTokenizer::scanNumber(HxSpfToken& token)
{
  const char* const first = m_text.c_str() + m_pos;
  if (const char* end = readNumber(first, token)) {
    m_pos += static_cast<std::size_t>(end - first);
    return;
  }
  const bool sign = *first == '-' || *first == '+';
  const char* p = first + sign;
  if (!isDigit(*p)) {
    m_pos += sign;
    token.kind = HxSpfToken::kError;
    token.setText("a sign without a number");
    return;
  }
  while (isDigit(*p))
    ++p;
  const std::size_t length = static_cast<std::size_t>(p - first);
  m_pos += length;
  token.kind = HxSpfToken::kInteger;
  readLongInteger(token, first, length);
}

void HxSpfTokenizer::readLongInteger(HxSpfToken& token, const char* first, std::size_t length)
{
  errno = 0;
  token.setInteger(std::strtoll(first, nullptr, 10));
  if (errno == ERANGE) {
    token.kind = HxSpfToken::kError;
    token.setText(keep("integer out of range: " + std::string(first, length)));
  }
}

void HxSpfTokenizer::scanEnumeration(HxSpfToken& token)
{
  const std::size_t start = ++m_pos;
  while (isEnumerationChar(at()))
    ++m_pos;
  if (at() != '.' || m_pos == start || !fitsToken(m_text.data() + start, m_text.data() + m_pos)) {
    token.kind = HxSpfToken::kError;
    token.setText(keep("malformed enumeration ." + m_text.substr(start, m_pos - start)));
    return;
  }
  token.kind = HxSpfToken::kEnumeration;
  setName(token, std::string_view(m_text).substr(start, m_pos - start));
  ++m_pos;
}

void HxSpfTokenizer::scanReference(HxSpfToken& token)
{
  const char* const first = m_text.c_str() + m_pos + 1;
  const char* end = nullptr;
  bool overflow = false;
  const unsigned long long label = readLabel(first, end, overflow);
  const std::size_t start = ++m_pos;
  m_pos += static_cast<std::size_t>(end - first);
  if (m_pos == start || overflow || label == 0) {
    token.kind = HxSpfToken::kError;
    token.setText(keep("malformed instance name #" + m_text.substr(start, m_pos - start)));
    return;
  }
  token.kind = HxSpfToken::kReference;
  token.setLabel(label);
}

void HxSpfTokenizer::scanKeyword(HxSpfToken& token)
{
  const std::size_t start = m_pos;
  if (at() == '!')
    ++m_pos;
  while (isKeywordChar(at()))
    ++m_pos;
  if (!fitsToken(m_text.data() + start, m_text.data() + m_pos)) {
    token.kind = HxSpfToken::kError;
    token.setText("name too long");
    return;
  }
  token.kind = HxSpfToken::kKeyword;
  setName(token, std::string_view(m_text).substr(start, m_pos - start));
}

bool HxSpfTokenizer::skipPastSemicolon()
{
  for (;;) {
    const HxSpfToken token = next();
    if (token.kind == HxSpfToken::kSemicolon)
      return true;
    if (m_pos >= m_text.size())
      return false;
  }
}

std::string HxSpfTokenizer::decodeString(const std::string& body, std::string& warning)
{
  std::string out;
  std::size_t i = 0;
  char page = 'A'; // \S\ characters are ISO 8859-1 until a \P?\ chooses another part
  auto malformed = [&](const std::string& what) {
    if (warning.empty())
      warning = what;
  };
  while (i < body.size()) {
    const char c = body[i];
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (body.compare(i, 2, "\\\\") == 0) {
      out += '\\';
      i += 2;
    } else if (body.compare(i, 3, "\\S\\") == 0 && i + 3 < body.size()) {
      const std::uint32_t code = hxSpfUpperHalfCharacter(page, static_cast<unsigned char>(body[i + 3]) + 128u);
      if (code == 0xFFFD)
        malformed("\\S\\" + body.substr(i + 3, 1) + " has no character in ISO 8859-" + std::to_string(page - 'A' + 1));
      appendUtf8(out, code);
      i += 4;
    } else if (body.compare(i, 3, "\\X\\") == 0 && i + 5 <= body.size() && isHex(body[i + 3]) && isHex(body[i + 4])) {
      appendUtf8(out, static_cast<std::uint32_t>(hexValue(body[i + 3]) * 16 + hexValue(body[i + 4])));
      i += 5;
    } else if (body.compare(i, 4, "\\X2\\") == 0 || body.compare(i, 4, "\\X4\\") == 0) {
      std::size_t j = i + 4;
      std::string wide;
      if (decodeWide(body, j, body[i + 2] == '2' ? 4 : 8, wide)) {
        out += wide;
        i = j;
      } else {
        malformed("malformed " + body.substr(i, 4) + " escape");
        out += body.substr(i, 4);
        i += 4;
      }
    } else if (body.compare(i, 2, "\\P") == 0 && i + 3 < body.size() && body[i + 3] == '\\' && body[i + 2] >= 'A' &&
               body[i + 2] <= 'I') {
      page = body[i + 2];
      i += 4;
    } else {
      malformed("malformed escape at \"" + body.substr(i, 4) + "\"");
      out += c;
      ++i;
    }
  }
  return out;
}

std::string HxSpfTokenizer::encodeString(const std::string& value)
{
  std::string out;
  appendEncoded(out, value);
  return out;
}

namespace {

// Printable ASCII that a string holds as it stands.
bool isPlain(unsigned char c)
{
  return c >= 0x20 && c < 0x7F && c != '\'' && c != '\\';
}

} // namespace

void HxSpfTokenizer::appendEncoded(std::string& out, std::string_view value)
{
  out += '\'';
  // Characters beyond Latin go in one \X2\ run for as long as they last.
  bool wide = false;
  auto flushWide = [&] {
    if (wide) {
      out += "\\X0\\";
      wide = false;
    }
  };
  static const char* const kHex = "0123456789ABCDEF";
  std::size_t i = 0;
  while (i < value.size()) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x7F) {
      flushWide();
      if (c == '\'') {
        out += "''";
        ++i;
      } else if (c == '\\') {
        out += "\\\\";
        ++i;
      } else {
        // A run of plain characters goes over in one piece.
        std::size_t end = i + 1;
        while (end < value.size() && isPlain(static_cast<unsigned char>(value[end])))
          ++end;
        out.append(value.data() + i, end - i);
        i = end;
      }
      continue;
    }
    const long code = readUtf8(value, i);
    if (code < 0 || code < 0x20 || code == 0x7F) {
      // Bytes that are no text (or not UTF-8) keep their value as \X\hh.
      flushWide();
      const unsigned char byte = code < 0 ? c : static_cast<unsigned char>(code);
      out += "\\X\\";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (code < 0x10000) {
      if (!wide)
        out += "\\X2\\";
      wide = true;
      for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 15];
    } else {
      flushWide();
      out += "\\X4\\";
      for (int shift = 28; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 15];
      out += "\\X0\\";
    }
  }
  flushWide();
  out += '\'';
}

} // namespace HxDAI
