// The index words of OBJ statements, read loosely for free-form geometry and strictly for
// points, lines and faces.
#include "io/HxObjIndexText.h"

#include "objtoolkit/HxObjImport.h"

#include <climits>
#include <cstdint>

namespace ObjKit {
namespace HxObjIndexText {
namespace {
const char* fieldEnd(const char* p)
{
  while (*p && *p != '/')
    ++p;
  return p;
}
} // namespace

LooseField readLoose(const char*& p)
{
  LooseField field;
  // Tested before blanks are skipped, so a field with a blank ahead of its minus sign gets a
  // negative value but is not counted from the end.
  field.fromEnd = *p == '-';
  const char* q = p;
  while (*q == ' ' || (*q >= '\t' && *q <= '\r'))
    ++q;
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-')
    ++q;
  // Up to 18 digits cannot overflow; only longer runs are checked against the limit.
  const unsigned long limit =
      negative ? 0ul - static_cast<unsigned long>(LONG_MIN) : static_cast<unsigned long>(LONG_MAX);
  unsigned long magnitude = 0;
  const char* digits = q;
  for (; *q >= '0' && *q <= '9'; ++q) {
    const unsigned digit = static_cast<unsigned>(*q - '0');
    if (q - digits < 18)
      magnitude = magnitude * 10 + digit;
    else
      magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  // The magnitude of LONG_MIN does not fit in long, so that value is returned directly instead of
  // being negated.
  if (negative)
    field.value = magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
  else
    field.value = static_cast<long>(magnitude);
  p = fieldEnd(q);
  return field;
}

unsigned resolveLoose(const LooseField& field, std::size_t poolLength)
{
  // With a pool length of 5, -1 gives 4, the last entry. The result is not range-checked: -6 wraps
  // to UINT_MAX.
  if (field.fromEnd)
    return static_cast<unsigned>(static_cast<long>(poolLength) + field.value);
  return static_cast<unsigned>(field.value);
}

LooseTriple readLooseTriple(const char* word)
{
  LooseTriple t;
  const char* p = word;
  t.vertex = readLoose(p);
  // For 3//5 the empty texture field leaves p on the second slash, so the normal is still found;
  // for 3/ both parts stay absent.
  if (*p == '/' && p[1]) {
    ++p;
    t.hasTexture = true;
    t.texture = readLoose(p);
    if (*p == '/' && p[1]) {
      ++p;
      t.hasNormal = true;
      t.normal = readLoose(p);
    }
  }
  return t;
}

Index readIndex(const char*& p, std::size_t poolLength)
{
  Index read;
  const bool negative = *p == '-';
  const bool empty = !*p || *p == '/';
  if (*p == '+' || *p == '-')
    ++p;
  // Held just past 32 bits: every larger magnitude names nothing all the same.
  const std::uint64_t kPast32Bits = std::uint64_t(UINT_MAX) + 1;
  std::uint64_t magnitude = 0;
  bool digits = false;
  for (; *p >= '0' && *p <= '9'; ++p, digits = true) {
    magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
    // Clamping after each digit keeps the next multiplication by ten far inside 64 bits.
    if (magnitude > kPast32Bits)
      magnitude = kPast32Bits;
  }
  // The order picks the problem reported: a lone sign is not a number, and -0 counts as zero. A
  // relative index must stay below the pool length, or it would land on the placeholder at 0 or
  // wrap: with length 5, -4 gives 1 and -5 is refused.
  if (empty)
    read.problem = kRefMissing;
  else if (!digits || (*p && *p != '/'))
    read.problem = kRefNotANumber;
  else if (magnitude == 0)
    read.problem = kRefZero;
  else if (!negative)
    read.index = magnitude > UINT_MAX ? UINT_MAX : static_cast<unsigned>(magnitude);
  else if (magnitude >= poolLength)
    read.problem = kRefBeforeFirst;
  else
    read.index = static_cast<unsigned>(poolLength - magnitude);
  p = fieldEnd(p);
  return read;
}

} // namespace HxObjIndexText
} // namespace ObjKit
