// Taking variant values into enumeration and select members that keep the
// schema type they are bound to.
#include "kit/HxRxValue.h"
#include "sdai/HxDAIValueTypes.h"

namespace HxDAI {

namespace {

// Copies the value a select holds into another, under the same member name.
bool copySelectValue(const Select& source, Select& target) {
  // Each case with a value reads it into a local first and then offers it to the target, so the
  // result is true only when the getter and the setter both accept. The setter may refuse because
  // the target's select type has no member for that kind.
  switch (source.kind()) {
    case Select::kNone: target.nullify(); return true;
    case Select::kHandle: return target.setHandle(source.getHandle());
    case Select::kInt32: { int v = 0; return source.getInt32(v) && target.setInt32(v); }
    case Select::kDouble: { double v = 0; return source.getDouble(v) && target.setDouble(v); }
    case Select::kString: { HxAnsiString v; return source.getString(v) && target.setString(v); }
    case Select::kBoolean: { Boolean v = kBooleanUnset; return source.getBoolean(v) && target.setBoolean(v); }
    case Select::kLogical: { Logical v = kLogicalUnset; return source.getLogical(v) && target.setLogical(v); }
    case Select::kEnumeration: { HxAnsiString v; return source.getEnumeration(v) && target.setEnumeration(v); }
    case Select::kInt32Array: { HxArray<int> v; return source.getInt32Array(v) && target.setInt32Array(v); }
    case Select::kDoubleArray: { HxArray<double> v; return source.getDoubleArray(v) && target.setDoubleArray(v); }
    case Select::kHandleArray: {
      HxArray<HxDAIObjectId> v;
      return source.getHandleArray(v) && target.setHandleArray(v);
    }
  }
  return false;
}

// Assigns one select to another without losing the type the target is bound to. Between different
// select types the value has to be set anew, since the target's type must have a member that takes
// it.
bool takeSelect(const Select& source, Select& target) {
  if (&source == &target)
    return true;
  if (!target.getSchemaType() || source.getSchemaType() == target.getSchemaType()) {
    target = source;  // the same type (or none yet): a plain copy
    return true;
  }
  // The work is done on a copy that starts from the target and so carries its schema type; a
  // refusal on the way leaves the target as it was.
  Select copy = target;
  copy.nullify();
  // The member name goes in before the value, so that the setter stores under that member. A
  // source without a name leaves the choice to the setter.
  if (!source.underlyingTypeName().isEmpty() && !copy.underlyingTypeName(source.underlyingTypeName()))
    return false;
  if (!copySelectValue(source, copy))
    return false;
  target = copy;
  return true;
}

// A plain value stored through one of the select's setters.
bool takePlain(const HxRxValue& value, Select& copy) {
  if (const auto* id = rxvalue_cast<HxDAIObjectId>(&value))
    return copy.setHandle(*id);
  if (const auto* real = rxvalue_cast<double>(&value))
    return copy.setDouble(*real);
  // A select without an integer member may still take the number as a real: 5 is then stored as
  // 5.0.
  if (const auto* integer = rxvalue_cast<int>(&value))
    return copy.setInt32(*integer) || copy.setDouble(*integer);
  if (const auto* text = rxvalue_cast<HxAnsiString>(&value))
    return copy.setString(*text);
  if (const auto* wide = rxvalue_cast<HxString>(&value))
    return copy.setString(HxAnsiString(*wide));
  if (const auto* boolean = rxvalue_cast<Boolean>(&value))
    return copy.setBoolean(*boolean);
  if (const auto* flag = rxvalue_cast<bool>(&value))
    return copy.setBoolean(*flag ? kBooleanTrue : kBooleanFalse);
  if (const auto* logical = rxvalue_cast<Logical>(&value))
    return copy.setLogical(*logical);
  if (const auto* ints = rxvalue_cast<HxArray<int> >(&value))
    return copy.setInt32Array(*ints);
  if (const auto* reals = rxvalue_cast<HxArray<double> >(&value))
    return copy.setDoubleArray(*reals);
  if (const auto* ids = rxvalue_cast<HxArray<HxDAIObjectId> >(&value))
    return copy.setHandleArray(*ids);
  return false;
}

// Within one enumeration type the position is copied. Between two types the item's text is looked
// up instead, because position 2 of one type may be quite another item in the other.
bool takeEnum(const Enum& source, Enum& target) {
  if (!target.getSchemaType() || source.getSchemaType() == target.getSchemaType()) {
    // A target not yet bound takes over the type of the source.
    const EnumerationType* type = target.getSchemaType() ? target.getSchemaType() : source.getSchemaType();
    Enum copy(type);
    if (!copy.setIntValue(source.getIntValue()))
      return false;
    target = copy;
    return true;
  }
  Enum copy = target;
  if (!copy.setTextValue(source.getTextValue()))
    return false;
  target = copy;
  return true;
}

bool takeEnumText(const HxAnsiString& text, Enum& target) {
  Enum copy = target;
  if (!copy.setTextValue(text))
    return false;
  target = copy;
  return true;
}

}  // namespace

// Tries a select first, then a pointer to one, then the plain values. A null pointer is refused,
// and the target changes only on success.
bool operator>>(const HxRxValue& value, Select& target) {
  if (const auto* select = rxvalue_cast<Select>(&value))
    return takeSelect(*select, target);
  if (const auto* pointer = rxvalue_cast<Select*>(&value))
    return *pointer && takeSelect(**pointer, target);
  // The plain value is tried on an emptied copy that keeps the target's type, so a failed setter
  // cannot leave the target half changed.
  Select copy = target;
  copy.nullify();
  if (!takePlain(value, copy))
    return false;
  target = copy;
  return true;
}

// Takes another enumeration, a pointer to one, an item's text or an item's position. As with
// selects, the value is set on a copy and assigned only when the copy accepts it.
bool operator>>(const HxRxValue& value, Enum& target) {
  if (const auto* enumeration = rxvalue_cast<Enum>(&value))
    return takeEnum(*enumeration, target);
  if (const auto* pointer = rxvalue_cast<Enum*>(&value))
    return *pointer && takeEnum(**pointer, target);
  if (const auto* text = rxvalue_cast<HxAnsiString>(&value))
    return takeEnumText(*text, target);
  if (const auto* wide = rxvalue_cast<HxString>(&value))
    return takeEnumText(HxAnsiString(*wide), target);
  // An integer is a position in the target's own type, and setIntValue decides whether it is
  // accepted.
  if (const auto* position = rxvalue_cast<int>(&value)) {
    Enum copy = target;
    if (!copy.setIntValue(*position))
      return false;
    target = copy;
    return true;
  }
  return false;
}

}  // namespace HxDAI
