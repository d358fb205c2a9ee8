/*
 * Looks up a record's groups by code and turns their text into numbers. Single values go through
 * find, so the first group of a code wins, and parseReal or parseInteger reads the text. Both
 * parsers write their output only on success, which lets callers preload it with the fallback.
 */
#include "document/DxfRecord.h"

#include "io/MessageText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace dxfimport {

std::string DxfRecord::named() const
{
  const std::string handle = text(5);
  return handle.empty() ? place : place + " (handle " + printable(handle) + ")";
}

bool parseReal(const std::string& text, double& value)
{
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(parsed))
    return false;
  while (*end == ' ' || *end == '\t')
    ++end;
  if (*end != '\0')
    return false;
  value = parsed;
  return true;
}

bool parseInteger(const std::string& text, long long& value)
{
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(begin, &end, 10);
  // Out of range shows in errno alone, since strtoll then returns its largest or smallest value,
  // which is also a valid result; hence the reset before the call.
  if (end == begin || errno == ERANGE)
    return false;
  while (*end == ' ' || *end == '\t')
    ++end;
  if (*end != '\0')
    return false;
  value = parsed;
  return true;
}

bool wholeNumberIn(double value, long long low, long long high, long long& whole)
{
  // Compared as reals one past the bounds, so that bounds no real holds exactly still keep
  // the truncated value within them.
  if (!(value > double(low) - 1.0 && value < double(high) + 1.0))
    return false;
  // The cast is defined because the test above stops NaN and values beyond long long. With bounds
  // 0 and 10, 10.9 becomes 10 and -0.5 becomes 0.
  const auto truncated = static_cast<long long>(value);
  if (truncated < low || truncated > high)
    return false;
  whole = truncated;
  return true;
}

const DxfGroup* DxfRecord::find(int code) const
{
  for (const DxfGroup& g : groups)
    if (g.code == code)
      return &g;
  return nullptr;
}

double DxfRecord::real(int code, double fallback) const
{
  const DxfGroup* g = find(code);
  double value = fallback;
  return g && parseReal(g->value, value) ? value : fallback;
}

double DxfRecord::coordinate(int code, double fallback) const
{
  const DxfGroup* g = find(code);
  double value = fallback;
  if (g && !parseReal(g->value, value))
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

const DxfGroup* DxfRecord::unreadableNumber() const
{
  for (const DxfGroup& g : groups) {
    double value = 0.0;
    if (valueTypeOf(g.code) == DxfValueType::kReal && !parseReal(g.value, value))
      return &g;
  }
  return nullptr;
}

long long DxfRecord::integer(int code, long long fallback) const
{
  const DxfGroup* g = find(code);
  long long value = fallback;
  // A value with a decimal point is no integer here: "3.0" gives the fallback.
  return g && parseInteger(g->value, value) ? value : fallback;
}

std::string DxfRecord::text(int code, const std::string& fallback) const
{
  const DxfGroup* g = find(code);
  return g ? g->value : fallback;
}

std::vector<double> DxfRecord::reals(int code) const
{
  std::vector<double> values;
  for (const DxfGroup& g : groups) {
    double value = 0.0;
    // Values that do not parse are skipped, so a position in the result need not match the
    // position among the code's groups.
    if (g.code == code && parseReal(g.value, value))
      values.push_back(value);
  }
  return values;
}

} // namespace dxfimport
