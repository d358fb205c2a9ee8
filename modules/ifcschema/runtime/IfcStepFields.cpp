/*
 * Reads and writes enumerations and GUIDs through the filer's text calls, and puts out BINARY
 * values character by character. The two BINARY writers emit the separating comma themselves and
 * share writeBinaryValue, called once for a single value and once per item of a list.
 */
#include "IfcStepFields.h"

#include <cctype>
#include <limits>

#include "kit/HxAllocArena.h"

namespace HxIfcSchema {
void readField(Filer& f, HxDAI::Enum& v, bool optional, bool comma)
{
  // The text is only looked up: it need not take room in a reader's arena.
  const HxAllocArenaScope::Pause lookedUp;
  const HxAnsiString text = f.rdEnumerationToStr(optional, comma);
  if (text.isEmpty())
    v.nullify();
  else
    v.setTextValue(text);
}

void writeField(Filer& f, const HxDAI::Enum& v, bool optional, bool comma)
{
  f.wrEnumeration(v, optional, comma);
}

void readField(Filer& f, HxIfcGUID& v, bool optional, bool comma)
{
  // The zeroed buffer has one char beyond kLength, so the text stays terminated even when all
  // kLength characters are filled.
  char text[HxIfcGUID::kLength + 1] = {};
  f.rdLimitedString(text, static_cast<int>(HxIfcGUID::kLength), optional, comma);
  v = text;
}

void writeField(Filer& f, const HxIfcGUID& v, bool optional, bool comma)
{
  // The unset GUID's text is the unset string, which is written as "$".
  f.wrLimitedString(v.c_str(), std::numeric_limits<int>::max(), optional, comma);
}
} // namespace HxIfcSchema

namespace {
bool isBinaryLiteral(const HxAnsiString& v)
{
  const char* text = v.c_str();
  const int length = v.getLength();
  // In a STEP binary literal the first digit, 0 to 3, tells how many bits of the next hex digit
  // are unused, so the shortest form is that digit between two quotes.
  if (length < 3 || text[0] != '"' || text[length - 1] != '"' || text[1] < '0' || text[1] > '3')
    return false;
  for (int i = 2; i < length - 1; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

// A literal as read is written unchanged; any other text is taken as bytes.
void writeBinaryValue(HxIfcSchema::Filer& f, const HxAnsiString& v)
{
  if (HxDAI::Utils::isUnset(v)) {
    f.wrChar('$');
    return;
  }
  const char* text = v.c_str();
  const int length = v.getLength();
  if (isBinaryLiteral(v)) {
    for (int i = 0; i < length; ++i)
      f.wrChar(text[i]);
    return;
  }
  static const char kDigits[] = "0123456789ABCDEF";
  f.wrChar('"');
  // Whole bytes leave no bits unused, hence the 0. The text A1, bytes 41 and 31 in hex, comes out
  // as "04131".
  f.wrChar('0');
  for (int i = 0; i < length; ++i) {
    // Without the unsigned cast, a byte above 127 could be negative and index before the digit
    // table.
    const auto byte = static_cast<unsigned char>(text[i]);
    f.wrChar(kDigits[byte >> 4]);
    f.wrChar(kDigits[byte & 15]);
  }
  f.wrChar('"');
}
} // namespace

namespace HxIfcSchema {
void writeBinaryField(Filer& f, const HxAnsiString& v, bool, bool comma)
{
  if (comma)
    f.wrChar(',');
  writeBinaryValue(f, v);
}

void writeBinaryListField(Filer& f, const HxDAI::List<HxAnsiString>& v, bool, bool comma)
{
  if (comma)
    f.wrChar(',');
  // A nil list is written as $, but an empty one as (); an unset item inside a list is a $ of its
  // own.
  if (v.isNil()) {
    f.wrChar('$');
    return;
  }
  f.wrChar('(');
  const auto& items = v.items();
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    if (i)
      f.wrChar(',');
    writeBinaryValue(f, items[i]);
  }
  f.wrChar(')');
}
} // namespace HxIfcSchema
