#include "kit/HxNumberText.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

HxAnsiString hxDToStr(double value, char format, int precision, int trimZeros)
{
  std::chars_format style = format == 'e' || format == 'E' ? std::chars_format::scientific
                            : format == 'g' || format == 'G' ? std::chars_format::general
                                                             : std::chars_format::fixed;
  if (precision < 0)
    precision = 6;
  // A fixed double needs at most 309 digits before the point.
  std::string buffer(size_t(precision) + 400, '\0');
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, style, precision);
  std::string text(buffer.data(), result.ptr);
  if (trimZeros && text.find('.') != std::string::npos && text.find_first_of("eEn") == std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
      text.pop_back();
  }
  return HxAnsiString(text);
}

namespace {

bool isBlank(char ch)
{
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// A number that from_chars finds out of range: too large (infinity) or too close to
// zero (zero), told by the decimal exponent of its first significant digit.
double outOfRange(const char* digits, const char* end)
{
  long leadingZeros = 0, integerDigits = 0;
  bool inFraction = false, significant = false;
  const char* p = digits;
  for (; p != end && ((*p >= '0' && *p <= '9') || *p == '.'); ++p) {
    if (*p == '.')
      inFraction = true;
    else if (*p != '0' || significant)
      significant = true, integerDigits += inFraction ? 0 : 1;
    else if (inFraction)
      ++leadingZeros;
  }
  long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E'))
    exponent = std::strtol(std::string(p + 1, end).c_str(), nullptr, 10);
  const long magnitude = exponent + (integerDigits ? integerDigits : -leadingZeros);
  return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

double hxStrToD(const char* first, const char* last, const char** end)
{
  if (end)
    *end = first;
  if (!first || first >= last)
    return 0;
  const char* p = first;
  while (p != last && isBlank(*p))
    ++p;
  bool negative = p != last && *p == '-';
  if (p != last && (*p == '+' || *p == '-'))
    ++p;
  if (p != last && (*p == '+' || *p == '-'))
    return 0; // one sign only
  double value = 0;
  auto result = std::from_chars(p, last, value);
  if (result.ec == std::errc::invalid_argument)
    return 0;
  if (end)
    *end = result.ptr;
  if (result.ec == std::errc::result_out_of_range)
    value = outOfRange(p, result.ptr);
  return negative ? -value : value;
}

double hxStrToD(const wchar_t* first, const wchar_t* last)
{
  if (!first)
    return 0;
  // Numbers are ASCII: the narrow copy stops at the first character that is not.
  std::string narrow;
  for (const wchar_t* p = first; p < last && *p > 0 && *p < 0x80; ++p)
    narrow += char(*p);
  return hxStrToD(narrow.data(), narrow.data() + narrow.size());
}
