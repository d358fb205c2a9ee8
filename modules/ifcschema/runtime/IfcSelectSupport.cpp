/*
 * Writes and tests the member type and value of a SELECT. Each setSelectValue overload picks the
 * setter for its value type, and the local store helpers record the member name before calling it.
 * isSelectOf compares that recorded name, while setSelectInstance stores a reference and names no
 * member type.
 */
#include "IfcSelectSupport.h"

#include <strings.h>

namespace HxIfcSchema
{
namespace
{
// Names the member, then stores the value with the select's setter for it.
template <class T>
void store(HxDAI::Select& select, const char* memberName, const T& value,
           bool (HxDAI::Select::*setter)(T))
{
  select.underlyingTypeName(HxAnsiString(memberName));
  (select.*setter)(value);
}

// Serves setters that take a const reference, as the overload above serves those that take a copy;
// the type of the member pointer decides which one matches.
template <class T>
void store(HxDAI::Select& select, const char* memberName, const T& value,
           bool (HxDAI::Select::*setter)(const T&))
{
  select.underlyingTypeName(HxAnsiString(memberName));
  (select.*setter)(value);
}
}

bool isSelectOf(const HxDAI::Select& select, const char* lowerMemberName)
{
  // A value stored under IfcLabel is found when asked for as ifclabel.
  return strcasecmp(select.underlyingTypeName().c_str(), lowerMemberName) == 0;
}

void setSelectValue(HxDAI::Select& select, const char* memberName, double value)
{
  store(select, memberName, value, &HxDAI::Select::setDouble);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, const HxAnsiString& value)
{
  store(select, memberName, value, &HxDAI::Select::setString);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, int value)
{
  store(select, memberName, value, &HxDAI::Select::setInt32);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, HxDAI::Boolean value)
{
  store(select, memberName, value, &HxDAI::Select::setBoolean);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, HxDAI::Logical value)
{
  store(select, memberName, value, &HxDAI::Select::setLogical);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, const HxArray<int>& value)
{
  store(select, memberName, value, &HxDAI::Select::setInt32Array);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, const HxArray<double>& value)
{
  store(select, memberName, value, &HxDAI::Select::setDoubleArray);
}

void setSelectValue(HxDAI::Select& select, const char* memberName, const HxArray<HxDAIObjectId>& value)
{
  store(select, memberName, value, &HxDAI::Select::setHandleArray);
}

void setSelectInstance(HxDAI::Select& select, HxIfc::HxIfcEntity* instance)
{
  // The tests run left to right, so the id is asked only of a non-null, persistent instance.
  HxDbStub* id = instance && instance->isPersistent() ? instance->id() : nullptr;
  if (!id)
  {
    select.nullify();
    return;
  }
  select.setHandle(HxDAIObjectId(id));
}
}
