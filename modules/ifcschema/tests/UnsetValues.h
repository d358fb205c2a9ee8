#pragma once
#include <cstdint>
#include <cstring>

#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcGUID.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAISelect.h"

// Whether a member holds exactly the unset value a constructor stores, bit
// for bit where the value has bits of its own.
inline bool isUnset(double value)
{
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == 0x7ff0000000000001ULL;
}

inline bool isUnset(int value)
{
  return value == 0x7fffffff;
}

inline bool isUnset(const HxAnsiString& value)
{
  return value.getLength() == 1 && value.c_str()[0] == '\xff';
}

inline bool isUnset(HxDAI::Boolean value)
{
  return value == 2;
}

inline bool isUnset(HxDAI::Logical value)
{
  return value == 3;
}

inline bool isUnset(const HxIfcGUID& value)
{
  return value.c_str()[0] == '\xff' && value.c_str()[1] == '\0';
}

inline bool isUnset(const HxDAIObjectId& value)
{
  return value.isNull();
}

inline bool isUnset(const HxDAI::Enum& value, const HxDAI::EnumerationType* type)
{
  return !value.exists() && value.getSchemaType() == type;
}

inline bool isUnset(const HxDAI::Select& value, const HxDAI::SelectType* type)
{
  return !value.exists() && value.getSchemaType() == type;
}

// An unset aggregate is bound to its kind's shared default instance.
inline bool isUnset(const HxDAI::Aggr& value)
{
  return value.isNil() && value.instance() && value.instance()->defaultInstance() == value.instance();
}
