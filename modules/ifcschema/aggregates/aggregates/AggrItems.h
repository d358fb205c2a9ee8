#pragma once
#include <cmath>

#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"
#include "kit/HxError.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISelect.h"
#include "sdai/HxDAIValueTypes.h"

// How the aggregate templates treat each item type: its unset value, the two
// equalities (pairwise comparison and membership) and the order of SET items.
namespace HxDAI {
template <class T>
struct AggrItem
{
  static T unset() { return T(); }
  static bool equal(const T& a, const T& b) { return a == b; }
  static bool same(const T& a, const T& b) { return a == b; }
  static bool less(const T& a, const T& b) { return a < b; }
};

template <>
struct AggrItem<double>
{
  static double unset() { return Consts::HxNan; }
  // Pairwise comparison tolerates 1e-10; a NaN never makes two lists differ.
  static bool equal(double a, double b) { return !(a - b < -1e-10 || a - b > 1e-10); }
  // Membership is exact; a NaN is never a member.
  static bool same(double a, double b) { return a == b; }
  static bool less(double a, double b) { return a < b; }
};

template <>
struct AggrItem<int>
{
  static int unset() { return Consts::HxIntUnset; }
  static bool equal(int a, int b) { return a == b; }
  static bool same(int a, int b) { return a == b; }
  static bool less(int a, int b) { return a < b; }
};

template <>
struct AggrItem<HxAnsiString>
{
  static HxAnsiString unset() { return Consts::AnsiStringUnset; }
  static bool equal(const HxAnsiString& a, const HxAnsiString& b) { return a == b; }
  static bool same(const HxAnsiString& a, const HxAnsiString& b) { return a == b; }
  static bool less(const HxAnsiString& a, const HxAnsiString& b) { return a < b; }
};

template <>
struct AggrItem<Aggr*>
{
  static Aggr* unset() { return nullptr; }
  static bool equal(Aggr* a, Aggr* b) { return a == b; }
  static bool same(Aggr* a, Aggr* b) { return a == b; }
  static bool less(Aggr* a, Aggr* b) { return a < b; }
};

template <>
struct AggrItem<Enum>
{
  static Enum unset() { return Enum(); }
  static bool equal(const Enum& a, const Enum& b) { return a == b; }
  static bool same(const Enum& a, const Enum& b) { return a == b; }
  static bool less(const Enum& a, const Enum& b) { return a < b; }
};

// Selects that hold instances are ordered by instance number, before any
// other value, so a SET of selects is written in the same order as a SET of
// references.
template <>
struct AggrItem<Select>
{
  static Select unset() { return Select(); }
  static bool equal(const Select& a, const Select& b) { return a == b; }
  static bool same(const Select& a, const Select& b) { return a == b; }
  static bool less(const Select& a, const Select& b)
  {
    const HxDAIObjectId ha = a.getHandle();
    const HxDAIObjectId hb = b.getHandle();
    if (ha.isValid() && hb.isValid())
      return ha < hb || (ha == hb && a < b);
    if (ha.isValid() != hb.isValid())
      return ha.isValid();
    return a < b;
  }
};

// What an aggregate owns of an item it drops: nothing, except the nested
// aggregate of a LIST OF LIST row.
template <class T>
struct AggrOwnership
{
  static void release(const T&) {}
};

template <>
struct AggrOwnership<Aggr*>
{
  static void release(Aggr* nested) { delete nested; }
};

// Reads an item out of a variant value; false when the value is no T.
template <class T>
bool itemFromValue(const HxRxValue& value, T& item)
{
  return value >> item;
}

template <class T>
HxRxValue itemToValue(const T& item)
{
  return HxRxValue(item);
}

namespace compare {
// Two item arrays hold equal items in the same order, by the item type's
// pairwise equality. An index beyond b throws HxError_InvalidIndex, which
// equal lengths rule out.
template <class T, class A>
bool isEqual(const HxArray<T, A>& a, const HxArray<T, A>& b)
{
  if (a.size() != b.size())
    return false;
  for (typename HxArray<T, A>::size_type i = 0; i < a.size(); ++i) {
    if (i >= b.size())
      throw HxError_InvalidIndex();
    if (!AggrItem<T>::equal(a[i], b[i]))
      return false;
  }
  return true;
}
} // namespace compare
} // namespace HxDAI
