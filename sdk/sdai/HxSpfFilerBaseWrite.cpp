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

// BINARY, or an aggregate (of aggregates) of BINARY, once defined types are resolved.
bool isBinaryType(const BaseType* type) {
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
bool isBinaryText(const char* text, std::size_t length) {
  if (length < 3 || text[0] != '"' || text[length - 1] != '"' || text[1] < '0' || text[1] > '3')
    return false;
  for (std::size_t i = 2; i + 1 < length; ++i)
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'A' && text[i] <= 'F')))
      return false;
  return true;
}

}  // namespace

namespace {

// The shortest text that reads back to the same double, with a decimal point
// and a capital exponent: "1.", "0.25", "1.5E-07". Returns its end.
char* realText(double value, char* text, char* end) {
  if (std::isinf(value)) {
    const char* infinity = value > 0 ? "1.E+999" : "-1.E+999";
    const std::size_t length = std::strlen(infinity);
    std::memcpy(text, infinity, length);
    return text + length;
  }
  char* last = std::to_chars(text, end - 1, value).ptr;
  char* exponent = std::find(text, last, 'e');
  if (std::find(text, exponent, '.') == exponent) {
    std::memmove(exponent + 1, exponent, static_cast<std::size_t>(last - exponent));
    *exponent++ = '.';
    ++last;
  }
  if (exponent != last)
    *exponent = 'E';
  return last;
}

}  // namespace

std::string HxSpfFilerBase::formatReal(double value) {
  char text[40];
  return std::string(text, realText(value, text, text + sizeof text));
}

void HxSpfFilerBase::write(const char* text) {
  if (!m_out)
    fail("no output to write to");
  m_out->append(text);
}

void HxSpfFilerBase::write(const std::string& text) {
  if (!m_out)
    fail("no output to write to");
  m_out->append(text);
}

void HxSpfFilerBase::writeComma(bool comma) {
  if (comma) {
    write(",");
    ++m_field;
  }
}

void HxSpfFilerBase::setRecordAttributes(const std::vector<const Attribute*>* attributes) noexcept {
  m_recordAttributes = attributes;
  m_field = 0;
}

bool HxSpfFilerBase::fieldIsBinary() const noexcept {
  return m_recordAttributes && m_field < m_recordAttributes->size() &&
         isBinaryType((*m_recordAttributes)[m_field]->domain());
}

void HxSpfFilerBase::writeText(const HxAnsiString& value, bool binary) {
  const std::size_t length = static_cast<std::size_t>(value.getLength());
  if (Utils::isUnset(value))
    write("$");
  else if (binary && isBinaryText(value.c_str(), length))
    write(value.c_str());
  else
    HxSpfTokenizer::appendEncoded(output(), std::string_view(value.c_str(), length));
}

std::string& HxSpfFilerBase::output()
{
  if (!m_out)
    fail("no output to write to");
  return *m_out;
}

void HxSpfFilerBase::writeEnumeration(const char* item)
{
  std::string& out = output();
  if (!item || !*item) {
    out += '$';
    return;
  }
  out += '.';
  for (; *item; ++item)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*item)));
  out += '.';
}

HxResult HxSpfFilerBase::wrHxAnsiString(const HxAnsiString& value, bool, bool comma) {
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrDouble(const double& value, bool, bool comma) {
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrInt(const int& value, bool, bool comma) {
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrBoolean(const Boolean& value, bool, bool comma) {
  writeComma(comma);
  write(value == kBooleanTrue ? ".T." : value == kBooleanFalse ? ".F." : "$");
  return kOk;
}

HxResult HxSpfFilerBase::wrLogical(const Logical& value, bool, bool comma) {
  writeComma(comma);
  write(value == kLogicalTrue    ? ".T."
        : value == kLogicalFalse ? ".F."
        : value == kLogicalUnknown ? ".U."
                                   : "$");
  return kOk;
}

HxResult HxSpfFilerBase::wrSelect(const Select& value, bool, bool comma) {
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrReference(const HxDAIObjectId& value, bool comma) {
  writeComma(comma);
  return wrPrimitive(value);
}

HxResult HxSpfFilerBase::wrEnumerationStr(const HxAnsiString& text, bool, bool comma) {
  writeComma(comma);
  writeEnumeration(text.isEmpty() ? nullptr : text.c_str());
  return kOk;
}

HxResult HxSpfFilerBase::wrLimitedString(const char* text, int length, bool, bool comma) {
  writeComma(comma);
  if (!text || Utils::isUnset(text) || length < 0) {
    write("$");
    return kOk;
  }
  const std::size_t count = std::min(std::strlen(text), static_cast<std::size_t>(length));
  HxSpfTokenizer::appendEncoded(output(), std::string_view(text, count));
  return kOk;
}

HxResult HxSpfFilerBase::wrDerive(bool comma) {
  writeComma(comma);
  write("*");
  return kOk;
}

HxResult HxSpfFilerBase::wrChar(char c) {
  if (!m_out)
    fail("no output to write to");
  m_out->push_back(c);
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const HxDAIObjectId& item) {
  const HxDbStub* stub = item.stub();
  if (!stub || item.isErased() || !stub->object()) {
    write("$");
  } else if (m_writeModel && stub->model() != m_writeModel) {
    warn("a reference to an instance of another model is written as '$'");
    write("$");
  } else {
    char text[24] = {'#'};
    output().append(text, std::to_chars(text + 1, text + sizeof text, stub->number()).ptr);
  }
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const HxAnsiString& item) {
  writeText(item, fieldIsBinary());
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const double& item) {
  if (std::isnan(item))
    return wrChar('$');
  char text[40];
  if (!m_out)
    fail("no output to write to");
  m_out->append(text, realText(item, text, text + sizeof text));
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const int& item) {
  if (item == Consts::HxIntUnset)
    return wrChar('$');
  char text[16];
  if (!m_out)
    fail("no output to write to");
  m_out->append(text, std::to_chars(text, text + sizeof text, item).ptr);
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const Enum& item) {
  const HxAnsiString text = item.getTextValue();
  writeEnumeration(text.isEmpty() ? nullptr : text.c_str());
  return kOk;
}

HxResult HxSpfFilerBase::wrPrimitive(const Select& item) {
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
    for (const char* c = typeName.c_str(); *c; ++c)
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    out += '(';
  }
  char number[40];
  switch (value.kind()) {
  case Select::kInt32: {
    int v = 0;
    value.getInt32(v);
    out.append(number, std::to_chars(number, number + sizeof number, v).ptr);
    break;
  } // kind says it is set
    case Select::kDouble: { double v = 0; value.getDouble(v); wrPrimitive(v); break; }
    case Select::kString: {
      HxAnsiString v;
      value.getString(v);
      const SelectType* type = value.getSchemaType();
      const NamedType* member = type ? type->findMember(typeName.c_str()) : nullptr;
      writeText(v, member && isBinaryType(member));
      break;
    }
    case Select::kBoolean: { Boolean v = kBooleanUnset; value.getBoolean(v); wrBoolean(v, false, false); break; }
    case Select::kLogical: { Logical v = kLogicalUnset; value.getLogical(v); wrLogical(v, false, false); break; }
    case Select::kEnumeration: { HxAnsiString v; value.getEnumeration(v); wrEnumerationStr(v, false, false); break; }
    case Select::kInt32Array: {
      HxArray<int> v;
      value.getInt32Array(v);
      out += '(';
      for (unsigned i = 0; i < v.length(); ++i) {
        if (i)
          out += ',';
        out.append(number, std::to_chars(number, number + sizeof number, v[i]).ptr);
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
        out.append(number, realText(v[i], number, number + sizeof number));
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

}  // namespace HxDAI
