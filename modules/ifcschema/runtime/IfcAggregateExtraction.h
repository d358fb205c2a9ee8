#pragma once
#include <memory>

#include "aggregates/HxDAIAggregates.h"
#include "kit/HxRxValue.h"
#include "IfcDataTransponder.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIErrors.h"
#include "sdai/HxDAIValueTypes.h"

// Stores a variant value into an aggregate attribute as a whole. The new
// items are gathered and handed to a new instance first; the attribute takes
// that instance only when every item was taken, so a refused value leaves
// the old items whole.
namespace HxIfcSchema {
// What a late-bound access needs to know of an aggregate member: the plain
// handle a read hands out its address as, and the items it accepts.
template <class A>
struct AggregateTraits;

template <class T>
struct PlainAggregateTraits
{
  static bool accepts(const HxArray<T>&) { return true; }
  static T newItem() { return T(); }
};

template <class T>
struct AggregateTraits<HxDAI::Set<T>> : PlainAggregateTraits<T>
{
  using Plain = HxDAI::Set<T>;
};
template <class T>
struct AggregateTraits<HxDAI::Bag<T>> : PlainAggregateTraits<T>
{
  using Plain = HxDAI::Bag<T>;
};
template <class T>
struct AggregateTraits<HxDAI::List<T>> : PlainAggregateTraits<T>
{
  using Plain = HxDAI::List<T>;
};
template <class T, std::int32_t L, std::int32_t U>
struct AggregateTraits<HxDAI::ArrayBounded<T, L, U>> : PlainAggregateTraits<T>
{
  using Plain = HxDAI::Array<T>;
};
template <class T>
struct AggregateTraits<HxDAI::Array<T>> : PlainAggregateTraits<T>
{
  using Plain = HxDAI::Array<T>;
};
template <class Inner>
struct AggregateTraits<HxDAI::List2d<Inner>>
{
  using Plain = HxDAI::List2d<Inner>;
};

// Aggregates of one select or enumeration type take only items bound to it.
template <class T, class P>
struct TypedItemTraits
{
  static bool accepts(const HxArray<T>& items) { return HxDAI::TypedItemCheck<T, P>::checkAll(items); }
  static T newItem() { return T(P::SchemaType()); }
};
template <class T, class P>
struct AggregateTraits<HxDAI::SetTyped<T, P>> : TypedItemTraits<T, P>
{
  using Plain = HxDAI::Set<T>;
};
template <class P>
struct AggregateTraits<HxDAI::ListTyped<HxDAI::Select, P>> : TypedItemTraits<HxDAI::Select, P>
{
  using Plain = HxDAI::List<HxDAI::Select>;
};

[[noreturn]] inline void throwNoAggregateInstance()
{
  throw HxDAI::DaiException(HxDAI::Errors::kAggregateInstanceNotExist, HxDAI::Errors::kTextAggregateInstanceNotExist,
                            "instance");
}

// A new empty instance of the aggregate's own kind, not yet bound to it.
template <class Instance>
std::unique_ptr<Instance> freshInstance(const HxDAI::Aggr& aggregate)
{
  std::unique_ptr<HxDAI::Aggr::AggrInstance> made(aggregate.instance() ? aggregate.instance()->createEmpty() : nullptr);
  auto* typed = dynamic_cast<Instance*>(made.get());
  if (!typed)
    throwNoAggregateInstance();
  made.release();
  return std::unique_ptr<Instance>(typed);
}

// Replaces every item at once; false when the aggregate refuses an item.
template <class T, class A>
bool replaceItems(A& aggregate, const HxArray<T>& items)
{
  if (!AggregateTraits<A>::accepts(items))
    return false;
  auto fresh = freshInstance<HxDAI::Aggr::AggrInstanceCommon<T>>(aggregate);
  fresh->setArray(items);
  aggregate.setInstance(fresh.release());
  return true;
}

inline bool takeItem(const HxRxValue& value, HxDAI::Select& item)
{
  return HxDAI::operator>>(value, item);
}
template <class T>
bool takeItem(const HxRxValue& value, T& item)
{
  return value >> item;
}

// Items given one variant value each: all convert, or nothing changes.
template <class T, class A>
bool takeEach(A& aggregate, const HxArray<HxRxValue>& values)
{
  HxArray<T> items;
  items.reserve(values.size());
  T item = AggregateTraits<A>::newItem();
  for (const HxRxValue& value : values) {
    if (!takeItem(value, item))
      return false;
    items.append(item);
  }
  return replaceItems<T>(aggregate, items);
}

// Plain values given to an aggregate of selects, each through a select of
// the aggregate's item type. An empty array is declined: it says nothing of
// which select member it holds, and a nil aggregate has to stay nil.
template <class A, class U>
bool tryConvertHxArrayToSelectArray(const HxRxValue& value, A& aggregate)
{
  const auto* plain = rxvalue_cast<HxArray<U>>(&value);
  if (!plain || plain->isEmpty())
    return false;
  HxArray<HxRxValue> values;
  values.reserve(plain->size());
  for (const U& item : *plain)
    values.append(HxRxValue(item));
  return takeEach<HxDAI::Select>(aggregate, values);
}

// The aggregate a value designates, as its plain handle or as any aggregate.
template <class Plain>
const HxDAI::Aggr* designatedAggregate(const HxRxValue& value)
{
  if (const auto* plain = rxvalue_cast<Plain*>(&value))
    return *plain;
  HxDAI::Aggr* any = nullptr;
  if (&value.type() == &HxRxValueType::Desc<HxDAI::Aggr*>::value())
    value >> any;
  return any;
}

// The whole new content of an aggregate attribute from a value that holds an
// array of items, an array of variant values, another aggregate, or (for an
// aggregate of selects) an array of plain values.
template <class T, class A>
bool extractionOperatorImpl(const HxRxValue& value, A& aggregate)
{
  using Plain = typename AggregateTraits<A>::Plain;
  if (const auto* items = rxvalue_cast<HxArray<T>>(&value))
    return replaceItems<T>(aggregate, *items);
  if (const auto* values = rxvalue_cast<HxArray<HxRxValue>>(&value))
    return takeEach<T>(aggregate, *values);
  if (&value.type() == &HxRxValueType::Desc<Plain*>::value() ||
      &value.type() == &HxRxValueType::Desc<HxDAI::Aggr*>::value()) {
    const HxDAI::Aggr* source = designatedAggregate<Plain>(value);
    if (!source || source->isNil())
      return false;
    const HxArray<T>* items = *source;
    if (!items)
      return false;
    if (source == &aggregate)
      return true;
    const HxArray<T> copy = *items;
    return replaceItems<T>(aggregate, copy);
  }
  if constexpr (std::is_same<T, HxDAI::Select>::value) {
    return tryConvertHxArrayToSelectArray<A, HxDAIObjectId>(value, aggregate) ||
           tryConvertHxArrayToSelectArray<A, int>(value, aggregate) ||
           tryConvertHxArrayToSelectArray<A, double>(value, aggregate) ||
           tryConvertHxArrayToSelectArray<A, HxAnsiString>(value, aggregate);
  }
  return false;
}

// A LIST OF LIST from another list of lists of the same kind, the value
// converted by the kit where it holds another type. An unset source leaves
// the list as it was; a set one gives the list copies of its rows.
template <class Rows>
bool takeRowsOf(const HxRxValue& value, Rows& list)
{
  Rows* source = nullptr;
  if (!(value >> source) || !source)
    return false;
  if (source == &list || source->isNil())
    return true;
  if (list.isNil())
    list.createEmpty();
  const auto& rows = HxDAI::instanceOf<typename Rows::Instance>(*source).getArray();
  HxDAI::instanceOf<typename Rows::Instance>(list).setArray(rows);
  return true;
}

// A LIST OF LIST from an array of rows, row by row from the list's lower
// bound, or from another list of lists of the same kind.
template <class T>
bool putRows(const HxRxValue& value, HxDAI::List2d<HxDAI::List<T>>& list)
{
  using Rows = HxDAI::List2d<HxDAI::List<T>>;
  if (const auto* rows = rxvalue_cast<HxArray<HxArray<T>>>(&value)) {
    auto fresh = freshInstance<typename Rows::Instance>(list);
    std::int32_t index = fresh->getLowerBound();
    bool stored = true;
    for (const HxArray<T>& row : *rows) {
      if (!DataTransponder::ArrayToAggr<typename Rows::Instance, HxArray<T>, true>::valuePush(*fresh, row, index++)) {
        stored = false;
        break;
      }
    }
    if (stored) {
      list.setInstance(fresh.release());
      return true;
    }
  }
  return takeRowsOf(value, list);
}
} // namespace HxIfcSchema
