/*
 * Turns a value read by reflection into the variant a node property holds. propertyVariantOf tries
 * the types that have a variant of their own first and hands the rest to textOf, which writes them
 * out as text. Lists go through one template that takes the formatter of a single item, so lists
 * of lists are the same template used twice. Unset is told in two ways: a whole value that is
 * unset gives no text and so an empty variant, while an unset item in a list is written "$" and
 * keeps its place.
 */
#include "document/PropertyValues.h"

#include "io/TextConversion.h"

#include "ifchub/HxIfcGUID.h"
#include "kit/HxArray.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISelect.h"

#include <charconv>
#include <optional>

namespace ifcimport {
namespace {

using Text = std::optional<std::string>;

std::string referenceText(const HxDAIObjectId& id)
{
  return id.isNull() ? std::string("$") : "#" + std::to_string(id.handle());
}

// The file's "$" stands for an unset item of a list.
std::string numberText(double value)
{
  if (HxDAI::Utils::isUnset(value))
    return "$";
  // The shortest text that reads back as the same number: 0.1, not 0.10000000000000001.
  char text[32];
  // to_chars writes no terminating zero, so the text is cut at end.ptr. The shortest form of a
  // double takes at most 24 characters, so 32 are enough and the error code is not read.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

std::string integerText(int value)
{
  return HxDAI::Utils::isUnset(value) ? std::string("$") : std::to_string(value);
}

// The formatter must return a std::string, since the separator before it is a plain literal. An
// empty list gives "()", which is still a text; the integers 1, unset, 3 give "(1, $, 3)".
template <class T, class Format>
std::string listText(const HxArray<T>& items, Format format)
{
  std::string text = "(";
  for (unsigned i = 0; i < items.length(); ++i)
    text += (i ? ", " : "") + format(items[i]);
  return text + ")";
}

std::string logicalText(HxDAI::Logical value)
{
  // Whatever is neither true nor false reads UNKNOWN, the unset value too, which is why textOf
  // tests for unset before calling this.
  return value == HxDAI::kLogicalTrue ? "TRUE" : value == HxDAI::kLogicalFalse ? "FALSE" : "UNKNOWN";
}

Text selectText(const HxDAI::Select& select)
{
  int integer = 0;
  double real = 0;
  HxAnsiString text;
  HxDAI::Boolean flag = HxDAI::kBooleanUnset;
  HxDAI::Logical logical = HxDAI::kLogicalUnset;
  HxArray<int> integers;
  HxArray<double> reals;
  HxArray<HxDAIObjectId> ids;
  // The kind chooses the getter, and a getter that returns false gives no text, as does a kind not
  // listed here.
  switch (select.kind()) {
  case HxDAI::Select::kHandle: return referenceText(select.getHandle());
  case HxDAI::Select::kInt32: return select.getInt32(integer) ? Text(integerText(integer)) : Text();
  case HxDAI::Select::kDouble: return select.getDouble(real) ? Text(numberText(real)) : Text();
  case HxDAI::Select::kString: return select.getString(text) ? Text(text.c_str()) : Text();
  case HxDAI::Select::kEnumeration: return select.getEnumeration(text) ? Text(text.c_str()) : Text();
  case HxDAI::Select::kBoolean: return select.getBoolean(flag) ? Text(flag ? "TRUE" : "FALSE") : Text();
  case HxDAI::Select::kLogical: return select.getLogical(logical) ? Text(logicalText(logical)) : Text();
  case HxDAI::Select::kInt32Array:
    return select.getInt32Array(integers) ? Text(listText(integers, integerText)) : Text();
  case HxDAI::Select::kDoubleArray: return select.getDoubleArray(reals) ? Text(listText(reals, numberText)) : Text();
  case HxDAI::Select::kHandleArray: return select.getHandleArray(ids) ? Text(listText(ids, referenceText)) : Text();
  default: return Text();
  }
}

// The text of the values that have no variant of their own.
Text textOf(const HxRxValue& v)
{
  if (const auto* guid = rxvalue_cast<HxIfcGUID>(&v))
    return guid->isUnset() ? Text() : Text(guid->c_str());
  if (const auto* id = rxvalue_cast<HxDAIObjectId>(&v))
    return id->isNull() ? Text() : Text(referenceText(*id));
  if (const auto* item = rxvalue_cast<HxDAI::Enum>(&v))
    return item->exists() ? Text(item->getTextValue().c_str()) : Text();
  if (const auto* logical = rxvalue_cast<HxDAI::Logical>(&v))
    return *logical == HxDAI::kLogicalUnset ? Text() : Text(logicalText(*logical));
  // The value holds a pointer to the select, so null is tested before exists() is called on it.
  if (const auto* select = rxvalue_cast<HxDAI::Select*>(&v))
    return *select && (*select)->exists() ? selectText(**select) : Text();
  if (const auto* ids = rxvalue_cast<HxArray<HxDAIObjectId>>(&v))
    return listText(*ids, referenceText);
  if (const auto* reals = rxvalue_cast<HxArray<double>>(&v))
    return listText(*reals, numberText);
  if (const auto* integers = rxvalue_cast<HxArray<int>>(&v))
    return listText(*integers, integerText);
  if (const auto* texts = rxvalue_cast<HxArray<HxAnsiString>>(&v))
    return listText(*texts, [](const HxAnsiString& s) {
      // The quotes keep a string that is itself a dollar sign apart from an unset item: ('$', $).
      return HxDAI::Utils::isUnset(s) ? std::string("$") : "'" + std::string(s.c_str()) + "'";
    });
  // The inner call formats each row and the outer one joins them: ((0, 0), (1, 0.5)).
  if (const auto* rows = rxvalue_cast<HxArray<HxArray<double>>>(&v))
    return listText(*rows, [](const HxArray<double>& row) { return listText(row, numberText); });
  if (const auto* rows = rxvalue_cast<HxArray<HxArray<int>>>(&v))
    return listText(*rows, [](const HxArray<int>& row) { return listText(row, integerText); });
  if (const auto* rows = rxvalue_cast<HxArray<HxArray<HxDAIObjectId>>>(&v))
    return listText(*rows, [](const HxArray<HxDAIObjectId>& row) { return listText(row, referenceText); });
  // A select without text becomes "$" instead of being dropped, so later items keep their
  // positions.
  if (const auto* selects = rxvalue_cast<HxArray<HxDAI::Select>>(&v))
    return listText(*selects, [](const HxDAI::Select& s) { return selectText(s).value_or("$"); });
  return Text();
}

// Wide strings hold the unset text as it reads in UTF-8.
const HxString& unsetWideText()
{
  static const HxString kUnset(HxDAI::Consts::HxStringUnset, CP_UTF_8);
  return kUnset;
}

} // namespace

HxRxPropertyVariant propertyVariantOf(const HxRxValue& v)
{
  if (const auto* flag = rxvalue_cast<bool>(&v))
    return HxRxPropertyVariant(*flag);
  if (const auto* flag = rxvalue_cast<HxDAI::Boolean>(&v))
    return *flag == HxDAI::kBooleanUnset ? HxRxPropertyVariant() : HxRxPropertyVariant(*flag == HxDAI::kBooleanTrue);
  // Unset is tested while the number is still an int: once widened, its marker would pass as an
  // ordinary 64-bit integer.
  if (const auto* number = rxvalue_cast<int>(&v))
    return HxDAI::Utils::isUnset(*number) ? HxRxPropertyVariant() : HxRxPropertyVariant(std::int64_t(*number));
  if (const auto* number = rxvalue_cast<std::int64_t>(&v))
    return HxRxPropertyVariant(*number);
  if (const auto* real = rxvalue_cast<double>(&v))
    return HxDAI::Utils::isUnset(*real) ? HxRxPropertyVariant() : HxRxPropertyVariant(*real);
  if (const auto* text = rxvalue_cast<HxString>(&v))
    return *text == unsetWideText() ? HxRxPropertyVariant() : HxRxPropertyVariant(*text);
  if (const auto* text = rxvalue_cast<HxAnsiString>(&v))
    return HxDAI::Utils::isUnset(*text) ? HxRxPropertyVariant() : HxRxPropertyVariant(toHxString(text->c_str()));
  const Text text = textOf(v);
  // This tests whether there is a text, not whether it has characters: an empty one still gives a
  // text variant.
  return text ? HxRxPropertyVariant(toHxString(*text)) : HxRxPropertyVariant();
}

} // namespace ifcimport
