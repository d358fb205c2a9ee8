// The writing half of the filer: each value in its ISO 10303-21 form.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstring>

#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxDAITypes.h"
#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfTokenizer.h"

namespace HxDAI {

namespace {

// Characters from begin to end: the (pointer, length) append, not the
// iterator-range one, which goes the long way through replace.
void appendChars(std::string& out, const char* begin, const char* end)
{
  out.append(begin, static_cast<std::size_t>(end - begin));
}

// Names and items of the schema are ASCII: upper case without the locale.
void upperInto(const char* text, std::size_t length, char* target)
{
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    target[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
  }
}

// BINARY, or an aggregate (of aggregates) of BINARY, once defined types are resolved.
bool isBinaryType(const BaseType* type)
{
  for (type = type ? type->finalType() : nullptr; type; type = type->finalType()) {
    if (type->typeKind() == TypeKind::kSimple)
      return static_cast<const SimpleType*>(type)->kind() == SimpleKind::kBinary;
    if (type->typeKind() != TypeKind::kAggregation)
      return false;
    type = static_cast<const AggregationType*>(type)->elementType();
  }
  return false;
}

// A binary value sits in its string as its literal: the hex digits in quotes.
bool isBinaryText(const char* text, std::size_t length)
{
  if (length < 3 || text[0] != '"' || text[length - 1] != '"' || text[1] < '0' || text[1] > '3')
    return false;
  for (std::size_t i = 2; i + 1 < length; ++i)
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'A' && text[i] <= 'F')))
      return false;
  return true;
}

} // namespace

namespace {

// Most reals of a model are whole or have a few decimals: such a value is
// written as fixed digits without the general shortest-digits search. Small
// whole numbers are shorter as fixed digits than in any exponent form. A value
// of at least 0.001 with one to six decimals is the integer M / 10^k of the
// least k that reads back to it; its at most 15 digits are the only text of
// that length that does, so it is what the general search would give. Returns
// the end of the text, or null for any other value (and for -0, whose sign the
// integer would lose).
char* shortDecimalText(double value, char* text, char* end)
{
  const double magnitude = std::fabs(value);
  if (magnitude < 1e4 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
    char* last = std::to_chars(text, end - 1, static_cast<int>(value)).ptr;
    *last = '.';
    return last + 1;
  }
  if (!(magnitude >= 1e-3 && magnitude < 1e9) || value == std::trunc(value))
    return nullptr;
  static constexpr double kScales[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  for (int k = 1; k <= 6; ++k) {
    const double scaled = std::nearbyint(magnitude * kScales[k - 1]);
    if (scaled / kScales[k - 1] != magnitude)
      continue;
    char digits[24];
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
    const int count = static_cast<int>(digitsEnd - digits);
    char* out = text;
    if (value < 0)
      *out++ = '-';
    if (count <= k) { // 0.00ddd
      *out++ = '0';
      *out++ = '.';
      out = std::fill_n(out, k - count, '0');
      return std::copy(digits, digitsEnd, out);
    }
    out = std::copy(digits, digitsEnd - k, out);
    *out++ = '.';
    return std::copy(digitsEnd - k, digitsEnd, out);
  }
  return nullptr;
}

// The shortest text that reads back to the same double, with a decimal point
// and a capital exponent: "1.", "0.25", "1.5E-07". Returns its end.
char* realText(double value, char* text, char* end)
{
  if (std::isinf(value)) {
    const char* infinity = value > 0 ? "1.E+999" : "-1.E+999";
    const std::size_t length = std::strlen(infinity);
    std::memcpy(text, infinity, length);
    return text + length;
  }
  if (char* written = shortDecimalText(value, text, end))
    return written;
  char* last = std::to_chars(text, end - 1, value).ptr;
  // One pass finds the decimal point (which comes before any exponent) and the exponent.
  char* exponent = last;
  bool point = false;
  for (char* c = text; c != last; ++c) {
    if (*c == '.') {
      point = true;
    } else if (*c == 'e') {
      exponent = c;
      break;
    }
  }
  if (!point) {
    std::memmove(exponent + 1, exponent, static_cast<std::size_t>(last - exponent));
    *exponent++ = '.';
    ++last;
  }
  if (exponent != last)
    *exponent = 'E';
  return last;
}

} // namespace

std::string HxSpfFilerBase::formatReal(double value)
{
  char text[40];
  return std::string(text, realText(value, text, text + sizeof text));
}

void HxSpfFilerBase::failNoOutput() const
{
  fail("no output to write to");
}

std::vector<char> HxSpfFilerBase::binaryFields(const std::vector<const Attribute*>& attributes)
{
  std::vector<char> flags(attributes.size());
  for (std::size_t i = 0; i < attributes.size(); ++i)
    flags[i] = isBinaryType(attributes[i]->domain());
  return flags;
}

void HxSpfFilerBase::setRecordAttributes(const std::vector<const Attribute*>* attributes) noexcept
{
  m_ownBinaryFields.clear();
  if (attributes) {
    for (const Attribute* attribute : *attributes)
      m_ownBinaryFields.push_back(isBinaryType(attribute->domain()));
  }
  setRecordBinaryFields(attributes ? &m_ownBinaryFields : nullptr);
}

void HxSpfFilerBase::setRecordBinaryFields(const std::vector<char>* binaryFields) noexcept
{
  m_binaryFields = binaryFields;
  m_field = 0;
}

void HxSpfFilerBase::writeText(const HxAnsiString& value, bool binary)
{
  const std::size_t length = static_cast<std::size_t>(value.getLength());
  if (Utils::isUnset(value))
    write("$");
  else if (binary && isBinaryText(value.c_str(), length))
    write(std::string_view(value.c_str(), length));
  else
    HxSpfTokenizer::appendEncoded(output(), std::string_view(value.c_str(), length));
}

void HxSpfFilerBase::writeEnumeration(const char* item)
{
  std::string& out = output();
  if (!item || !*item) {
    out += '$';
    return;
  }
  const std::size_t start = out.size();
  const std::size_t length = std::strlen(item);
  out.resize(start + length + 2);
  char* text = &out[start];
  *text++ = '.';
  upperInto(item, length, text);
  text[length] = '.';
}

HxResult HxSpfFilerBase::wrHxAnsiString(const HxAnsiString& value, bool, bool comma)
{
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrDouble(const double& value, bool, bool comma)
{
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrInt(const int& value, bool, bool comma)
{
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrBoolean(const Boolean& value, bool, bool comma)
{
  writeComma(comma);
  write(value == kBooleanTrue ? ".T." : value == kBooleanFalse ? ".F." : "$");
  return kOk;
}

HxResult HxSpfFilerBase::wrLogical(const Logical& value, bool, bool comma)
{
  writeComma(comma);
  write(value == kLogicalTrue ? ".T." : value == kLogicalFalse ? ".F." : value == kLogicalUnknown ? ".U." : "$");
  return kOk;
}

HxResult HxSpfFilerBase::wrSelect(const Select& value, bool, bool comma)
{
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrReference(const HxDAIObjectId& value, bool comma)
{
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrEnumerationStr(const HxAnsiString& text, bool, bool comma)
{
  writeComma(comma);
  writeEnumeration(text.isEmpty() ? nullptr : text.c_str());
  return kOk;
}

HxResult HxSpfFilerBase::wrEnumeration(const Enum& value, bool, bool comma)
{
  writeComma(comma);
  const EnumerationType* type = value.getSchemaType();
  writeEnumeration(value.exists() && type ? type->items()[static_cast<std::size_t>(value.getIntValue())].c_str()
                                          : nullptr);
  return kOk;
}

HxResult HxSpfFilerBase::wrLimitedString(const char* text, int length, bool, bool comma)
{
  writeComma(comma);
  if (!text || Utils::isUnset(text) || length < 0) {
    write("$");
    return kOk;
  }
  const std::size_t count = std::min(std::strlen(text), static_cast<std::size_t>(length));
  HxSpfTokenizer::appendEncoded(output(), std::string_view(text, count));
  return kOk;
}

HxResult HxSpfFilerBase::wrDerive(bool comma)
{
  writeComma(comma);
  write("*");
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const HxDAIObjectId& item)
{
  const HxDbStub* stub = item.stub();
  if (!stub || item.isErased() || !stub->object()) {
    write("$");
  } else if (m_writeModel && stub->model() != m_writeModel) {
    warn("a reference to an instance of another model is written as '$'");
    write("$");
  } else {
    char text[24] = {'#'};
    appendChars(output(), text, std::to_chars(text + 1, text + sizeof text, stub->number()).ptr);
  }
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const HxAnsiString& item)
{
  writeText(item, fieldIsBinary());
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const double& item)
{
  if (std::isnan(item))
    return wrChar('$');
  char text[40];
  appendChars(output(), text, realText(item, text, text + sizeof text));
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const int& item)
{
  if (item == Consts::HxIntUnset)
    return wrChar('$');
  char text[16];
  appendChars(output(), text, std::to_chars(text, text + sizeof text, item).ptr);
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const Enum& item)
{
  return wrEnumeration(item, false, false);
}

HxResult HxSpfFilerBase::wrPrimitive(const Select& item)
{
  writeSelect(item);
  return kOk;
}

// A select's value, wrapped in its type's name when it has one; an instance
// reference is written bare.
void HxSpfFilerBase::writeSelect(const Select& value)
{
  std::string& out = output();
  switch (value.kind()) {
  case Select::kNone: out += '$'; return;
  case Select::kHandle: wrPrimitive(value.getHandle()); return;
  default: break;
  }
  const HxAnsiString& typeName = value.underlyingTypeName();
  if (!typeName.isEmpty()) {
    const std::size_t start = out.size();
    const std::size_t length = static_cast<std::size_t>(typeName.getLength());
    out.resize(start + length + 1);
    upperInto(typeName.c_str(), length, &out[start]);
    out.back() = '(';
  }
  char number[40];
  switch (value.kind()) {
  case Select::kInt32: {
    int v = 0;
    value.getInt32(v);
    appendChars(out, number, std::to_chars(number, number + sizeof number, v).ptr);
    break;
  } // kind says it is set
  case Select::kDouble: {
    double v = 0;
    value.getDouble(v);
    wrPrimitive(v);
    break;
  }
  case Select::kString: {
    HxAnsiString v;
    value.getString(v);
    const SelectType* type = value.getSchemaType();
    const NamedType* member = type ? type->findMember(typeName.c_str()) : nullptr;
    writeText(v, member && isBinaryType(member));
    break;
  }
  case Select::kBoolean: {
    Boolean v = kBooleanUnset;
    value.getBoolean(v);
    wrBoolean(v, false, false);
    break;
  }
  case Select::kLogical: {
    Logical v = kLogicalUnset;
    value.getLogical(v);
    wrLogical(v, false, false);
    break;
  }
  case Select::kEnumeration: {
    HxAnsiString v;
    value.getEnumeration(v);
    wrEnumerationStr(v, false, false);
    break;
  }
  case Select::kInt32Array: {
    HxArray<int> v;
    value.getInt32Array(v);
    out += '(';
    for (unsigned i = 0; i < v.length(); ++i) {
      if (i)
        out += ',';
      appendChars(out, number, std::to_chars(number, number + sizeof number, v[i]).ptr);
    }
    out += ')';
    break;
  }
  case Select::kDoubleArray: {
    HxArray<double> v;
    value.getDoubleArray(v);
    out += '(';
    for (unsigned i = 0; i < v.length(); ++i) {
      if (i)
        out += ',';
      appendChars(out, number, realText(v[i], number, number + sizeof number));
    }
    out += ')';
    break;
  }
  case Select::kHandleArray: {
    HxArray<HxDAIObjectId> v;
    value.getHandleArray(v);
    out += '(';
    for (unsigned i = 0; i < v.length(); ++i) {
      if (i)
        out += ',';
      wrPrimitive(v[i]);
    }
    out += ')';
    break;
  }
  default: break;
  }
  if (!typeName.isEmpty())
    out += ')';
}

} // namespace HxDAI
