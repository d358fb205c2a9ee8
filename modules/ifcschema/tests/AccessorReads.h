#pragma once
#include <cstring>
#include <type_traits>

#include "IfcAggregateExtraction.h"
#include "ifchub/HxIfcGUID.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIValueTypes.h"

// Whether a value read late-bound holds what the typed accessor gives: the
// same text, number, id or enumeration position, or the address of the very
// select or aggregate the accessor hands out.
inline bool readsAs(const HxRxValue& value, const HxAnsiString& text)
{
  const char* const* read = rxvalue_cast<const char*>(&value);
  if (read)
    return std::strcmp(*read, text.c_str()) == 0;
  const HxAnsiString* copy = rxvalue_cast<HxAnsiString>(&value);
  return copy && *copy == text;
}

inline bool readsAs(const HxRxValue& value, const HxIfcGUID& guid)
{
  const char* const* read = rxvalue_cast<const char*>(&value);
  return read && std::strcmp(*read, guid.c_str()) == 0;
}

inline bool readsAs(const HxRxValue& value, double number)
{
  const double* read = rxvalue_cast<double>(&value);
  return read && std::memcmp(read, &number, sizeof number) == 0;
}

template <class T>
bool readsExactly(const HxRxValue& value, const T& expected)
{
  const T* read = rxvalue_cast<T>(&value);
  return read && *read == expected;
}

inline bool readsAs(const HxRxValue& value, int number)
{
  return readsExactly(value, number);
}
inline bool readsAs(const HxRxValue& value, HxDAI::Boolean flag)
{
  return readsExactly(value, flag);
}
inline bool readsAs(const HxRxValue& value, HxDAI::Logical flag)
{
  return readsExactly(value, flag);
}
inline bool readsAs(const HxRxValue& value, const HxDAIObjectId& id)
{
  return readsExactly(value, id);
}

inline bool readsAs(const HxRxValue& value, HxDAI::Select& select)
{
  return readsExactly(value, &select);
}

// The generated enumeration types: the accessor gives the item's position.
template <class E, std::enable_if_t<std::is_enum<E>::value, int> = 0>
bool readsAs(const HxRxValue& value, E item)
{
  HxDAI::Enum* const* read = rxvalue_cast<HxDAI::Enum*>(&value);
  return read && (*read)->getIntValue() == static_cast<int>(item);
}

template <class A, class Plain = typename HxIfcSchema::AggregateTraits<A>::Plain>
bool readsAs(const HxRxValue& value, A& aggregate)
{
  Plain* plain = &aggregate;
  return readsExactly(value, plain);
}
