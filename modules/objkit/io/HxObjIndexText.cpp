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

Field fieldAt(const char* begin)
{
  Field field;
  field.begin = begin;
  field.end = fieldEnd(begin);
  field.present = true;
  return field;
}
} // namespace

LooseField readLoose(const char*& p)
{
  LooseField field;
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
  if (negative)
    field.value = magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
  else
    field.value = static_cast<long>(magnitude);
  p = fieldEnd(q);
  return field;
}

unsigned resolveLoose(const LooseField& field, std::size_t poolLength)
{
  if (field.fromEnd)
    return static_cast<unsigned>(static_cast<long>(poolLength) + field.value);
  return static_cast<unsigned>(field.value);
}

LooseTriple readLooseTriple(const char* word)
{
  LooseTriple t;
  const char* p = word;
  t.vertex = readLoose(p);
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

Reference splitReference(const char* word)
{
  Reference r;
  r.vertex = fieldAt(word);
  if (*r.vertex.end != '/')
    return r;
  r.texture = fieldAt(r.vertex.end + 1);
  if (*r.texture.end != '/')
    return r;
  r.normal = fieldAt(r.texture.end + 1);
  r.texture.none = r.texture.begin == r.texture.end;
  return r;
}

Index readIndex(const Field& field, std::size_t poolLength)
{
  Index read;
  const char* p = field.begin;
  if (p == field.end) {
    read.problem = kRefMissing;
    return read;
  }
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-')
    ++p;
  if (p == field.end) {
    read.problem = kRefNotANumber;
    return read;
  }
  // Held just past 32 bits: every larger magnitude names nothing all the same.
  const std::uint64_t kPast32Bits = std::uint64_t(UINT_MAX) + 1;
  std::uint64_t magnitude = 0;
  for (; p < field.end; ++p) {
    if (*p < '0' || *p > '9') {
      read.problem = kRefNotANumber;
      return read;
    }
    magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
    if (magnitude > kPast32Bits)
      magnitude = kPast32Bits;
  }
  if (magnitude == 0)
    read.problem = kRefZero;
  else if (!negative)
    read.index = magnitude > UINT_MAX ? UINT_MAX : static_cast<unsigned>(magnitude);
  else if (magnitude >= poolLength)
    read.problem = kRefBeforeFirst;
  else
    read.index = static_cast<unsigned>(poolLength - magnitude);
  return read;
}

} // namespace HxObjIndexText
} // namespace ObjKit
