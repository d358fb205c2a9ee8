#include "kit/HxNumberText.h"

#include <charconv>
#include <string>

#include "kit/HxString.h"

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

double hxStrToD(const char* text, const char** end)
{
  if (end)
    *end = text;
  if (!text)
    return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
    ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-')
    ++p;
  if (*p == '+' || *p == '-')
    return 0; // one sign only
  double value = 0;
  auto result = std::from_chars(p, p + std::char_traits<char>::length(p), value);
  if (result.ec == std::errc::invalid_argument)
    return 0;
  if (end)
    *end = result.ptr;
  // from_chars leaves the value alone when it is out of range: the sign still counts.
  return negative ? -value : value;
}

double hxStrToD(const wchar_t* text)
{
  if (!text)
    return 0;
  std::string narrow = HxString(text).toStdString(CP_UTF_8);
  return hxStrToD(narrow.c_str());
}
