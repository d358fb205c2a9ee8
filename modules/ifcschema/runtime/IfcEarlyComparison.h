#pragma once
#include <cmath>
#include <cstring>
#include <type_traits>

#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcGUID.h"
#include "kit/HxAnsiString.h"
#include "kit/HxRxObject.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIErrors.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAIValueTypes.h"

// When two members of the same attribute hold the same value, as the
// early-bound comparison of two instances sees it. Members are compared in
// place; the generated comparisons pick the overload by the member alone.
namespace HxIfcSchema
{
// REALs within 1e-10 of each other are the same. An unset REAL (a NaN) is
// the same only as another unset one: it is no value, so it must not match
// every value.
inline bool sameValue(double a, double b)
{
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  if (a == b)
    return true;   // equal infinities, whose difference is no number
  const double d = a - b;
  return !(d < -1e-10 || d > 1e-10);
}

// Texts byte for byte up to their end: the unset text (0xFF) is not the
// empty one, and letter case counts.
inline bool sameValue(const HxAnsiString& a, const HxAnsiString& b)
{
  return std::strcmp(a.c_str(), b.c_str()) == 0;
}

inline bool sameValue(const HxIfcGUID& a, const HxIfcGUID& b)
{
  return std::strncmp(a.c_str(), b.c_str(), HxIfcGUID::kLength) == 0;
}

// Integers, booleans, logicals (their unset values count as values of their
// own), enumerations, selects and instance references (by id, never by the
// referenced instance's attributes).
template <class T>
inline std::enable_if_t<!std::is_base_of<HxDAI::Aggr, T>::value, bool> sameValue(const T& a, const T& b)
{
  return a == b;
}

// The instance an aggregate member must hold to be compared: any LIST or SET
// instance of the member's item type. Another kind is refused as the SDAI
// aggregate operations refuse it.
template <class Required>
const Required& comparedInstance(const HxDAI::Aggr& aggr)
{
  const auto* instance = dynamic_cast<const Required*>(aggr.instance());
  if (!instance)
    throw HxDAI::DaiException(HxDAI::Errors::kAggregateInstanceNotExist,
                              HxDAI::Errors::kTextAggregateInstanceNotExist, "instance");
  return *instance;
}

// Two aggregates: where one is unset, the same when both are empty or both
// are not; otherwise item by item in the order each instance holds them (a
// SET as well: no order-free matching).
template <class Item, class Instance, int kind>
bool sameValue(const HxDAI::AggrHandle<Item, Instance, kind>& a,
               const HxDAI::AggrHandle<Item, Instance, kind>& b)
{
  if (a.isNil() || b.isNil())
    return a.empty() == b.empty();
  using Required = std::conditional_t<kind == HxDAI::kList, HxDAI::ListInstance<Item>, HxDAI::SetInstance<Item>>;
  const Required& left = comparedInstance<Required>(a);
  const Required& right = comparedInstance<Required>(b);
  if (&left == &right)
    return true;
  const auto& l = left.getArray();
  const auto& r = right.getArray();
  if (l.size() != r.size())
    return false;
  for (typename std::decay_t<decltype(l)>::size_type i = 0; i < l.size(); ++i)
  {
    if (!sameValue(l[i], r[i]))
      return false;
  }
  return true;
}

// The answer at the first attribute that differs.
inline bool differs(HxRx::Ordering& ordering)
{
  ordering = HxRx::kGreaterThan;
  return true;
}
}
