#pragma once
#include <cmath>
#include <cstring>

#include "IfcAggregateExtraction.h"
#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcGUID.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIValueTypes.h"

// What the late-bound attribute operations do with one member, by the
// member's type: the value a read hands out, whether the member holds a
// value, its reset, and the store of a variant value. The generated
// operations pick the overload by the member alone.
namespace HxIfcSchema {
// -- read: copies of scalars, addresses of everything that lives in place ----
inline HxRxValue attrValue(const HxAnsiString& text)
{
  return HxRxValue(text.c_str());
}
inline HxRxValue attrValue(const HxIfcGUID& guid)
{
  return HxRxValue(guid.c_str());
}
inline HxRxValue attrValue(double value)
{
  return HxRxValue(value);
}
inline HxRxValue attrValue(int value)
{
  return HxRxValue(value);
}
inline HxRxValue attrValue(const HxDAIObjectId& id)
{
  return HxRxValue(id);
}
inline HxRxValue attrValue(const HxDAI::Enum& value)
{
  return HxRxValue(const_cast<HxDAI::Enum*>(&value));
}
inline HxRxValue attrValue(const HxDAI::Select& value)
{
  return HxRxValue(const_cast<HxDAI::Select*>(&value));
}
inline HxRxValue attrValue(HxDAI::Boolean value)
{
  return HxRxValue(value);
}
inline HxRxValue attrValue(HxDAI::Logical value)
{
  return HxRxValue(value);
}
// A language tag is handed out as a copy of its text.
inline HxRxValue attrValueCopy(const HxAnsiString& text)
{
  return HxRxValue(text);
}

// An aggregate is handed out as its plain handle, which a typed select
// aggregate or a bounded array derives from.
template <class A>
HxRxValue attrValue(const A& aggregate, typename AggregateTraits<A>::Plain* = nullptr)
{
  using Plain = typename AggregateTraits<A>::Plain;
  Plain* plain = const_cast<A*>(&aggregate);
  return HxRxValue(plain);
}

// -- test -------------------------------------------------------------------
inline bool isSet(const HxAnsiString& text)
{
  return text.getLength() != 1 || std::strcmp(text.c_str(), HxDAI::Consts::HxStringUnset) != 0;
}
inline bool isSet(const HxIfcGUID& guid)
{
  const char* text = guid;
  return std::strlen(text) != 1 || std::strcmp(text, HxDAI::Consts::HxStringUnset) != 0;
}
inline bool isSet(double value)
{
  return value == value;
}
inline bool isSet(int value)
{
  return value != HxDAI::Consts::HxIntUnset;
}
inline bool isSet(HxDAI::Boolean value)
{
  return value != HxDAI::kBooleanUnset;
}
inline bool isSet(HxDAI::Logical value)
{
  return value != HxDAI::kLogicalUnset;
}
inline bool isSet(const HxDAIObjectId& id)
{
  return !id.isNull() && !id.isErased();
}
inline bool isSet(const HxDAI::Enum& value)
{
  return value.exists();
}
inline bool isSet(const HxDAI::Select& value)
{
  return value.exists() == 1;
}
inline bool isSet(const HxDAI::Aggr& aggregate)
{
  return !aggregate.isNil();
}

// -- unset ------------------------------------------------------------------
inline void unsetValue(HxAnsiString& text)
{
  text = HxDAI::Consts::HxStringUnset;
}
inline void unsetValue(HxIfcGUID& guid)
{
  guid = HxAnsiString(HxDAI::Consts::HxStringUnset);
}
inline void unsetValue(double& value)
{
  value = HxDAI::Consts::HxNan;
}
inline void unsetValue(int& value)
{
  value = HxDAI::Consts::HxIntUnset;
}
inline void unsetValue(HxDAI::Boolean& value)
{
  value = HxDAI::kBooleanUnset;
}
inline void unsetValue(HxDAI::Logical& value)
{
  value = HxDAI::kLogicalUnset;
}
inline void unsetValue(HxDAIObjectId& id)
{
  id = HxDAI::Consts::HxHandleUnset;
}
inline void unsetValue(HxDAI::Enum& value)
{
  value.nullify();
}
inline void unsetValue(HxDAI::Select& value)
{
  value.nullify();
}
inline void unsetValue(HxDAI::Aggr& aggregate)
{
  aggregate.clear();
}

// -- put --------------------------------------------------------------------
template <class T>
bool putValue(const HxRxValue& value, T& member)
{
  return value >> member;
}
inline bool putValue(const HxRxValue& value, HxDAI::Enum& member)
{
  return HxDAI::operator>>(value, member);
}
inline bool putValue(const HxRxValue& value, HxDAI::Select& member)
{
  return HxDAI::operator>>(value, member);
}
template <class T>
bool putValue(const HxRxValue& value, HxDAI::Set<T>& member)
{
  return extractionOperatorImpl<T>(value, member);
}
template <class T>
bool putValue(const HxRxValue& value, HxDAI::Bag<T>& member)
{
  return extractionOperatorImpl<T>(value, member);
}
template <class T>
bool putValue(const HxRxValue& value, HxDAI::List<T>& member)
{
  return extractionOperatorImpl<T>(value, member);
}
template <class T, std::int32_t L, std::int32_t U>
bool putValue(const HxRxValue& value, HxDAI::ArrayBounded<T, L, U>& member)
{
  return extractionOperatorImpl<T>(value, member);
}
template <class T, class P>
bool putValue(const HxRxValue& value, HxDAI::SetTyped<T, P>& member)
{
  return extractionOperatorImpl<T>(value, member);
}
template <class P>
bool putValue(const HxRxValue& value, HxDAI::ListTyped<HxDAI::Select, P>& member)
{
  return extractionOperatorImpl<HxDAI::Select>(value, member);
}
template <class T>
bool putValue(const HxRxValue& value, HxDAI::List2d<HxDAI::List<T>>& member)
{
  return putRows<T>(value, member);
}
} // namespace HxIfcSchema
