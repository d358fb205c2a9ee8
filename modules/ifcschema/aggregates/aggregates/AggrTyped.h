#pragma once
#include "aggregates/AggrList.h"
#include "aggregates/AggrSet.h"

namespace HxDAI {
// Aggregates of select or enumeration values of one type, named by its
// provider P: an item is taken only when it is bound to P's type. A whole
// array with a foreign item is refused without an error; the previous items
// stay.
template <class T, class P>
struct TypedItemCheck
{
  static bool checkItem(const T& item) { return item.getSchemaType() == P::SchemaType(); }
  static bool checkAll(const HxArray<T>& items)
  {
    for (const T& item : items) {
      if (!checkItem(item))
        return false;
    }
    return true;
  }
};
template <class P>
using SelectItemCheck = TypedItemCheck<Select, P>;

// Turns an outside value into an item of P's type: a bare instance id or text is bound to
// the type first, so that it passes the type check.
template <class T, class P>
struct TypedAggrItemManager
{
  static bool translate(const HxRxValue& value, T& item)
  {
    item = T(P::SchemaType());
    return value >> item;
  }
};

template <class T, class P>
class TypedSetInstance : public SetInstance<T>
{
public:
  using Array = typename SetInstance<T>::Array;
  static Aggr::AggrInstance* createNew() { return new TypedSetInstance(); }
  bool AddHxRxValue(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    return TypedAggrItemManager<T, P>::translate(value, item) && Add(item);
  }
  bool RemoveHxRxValue(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    return TypedAggrItemManager<T, P>::translate(value, item) && this->Remove(item);
  }
  void setArray(const Array& items) override
  {
    if (TypedItemCheck<T, P>::checkAll(items))
      SetInstance<T>::setArray(items);
  }
  bool Add(const T& item) override { return TypedItemCheck<T, P>::checkItem(item) && SetInstance<T>::Add(item); }
  bool ordersOnceAppended() const override { return false; } // Add refuses some items
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

// The item a typed list's iterator takes a value into: bound to P's type.
template <class P>
struct TypedItemBinding
{
  static Select fresh() { return Select(P::SchemaType()); }
};

// A put by position, the STEP reader's way of appending what it read, keeps the item as
// it comes: a member is never lost for the type it was read with.
template <class P>
class TypedListInstance : public ListInstance<Select>
{
public:
  static Aggr::AggrInstance* createNew() { return new TypedListInstance(); }
  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override
  {
    return HxSharedPtr<Iterator>(new IteratorCollection<List<Select>, Select, TypedItemBinding<P>>(aggr));
  }
  // A plain value (a number, a text, an id) is bound to the list's type before it is
  // stored; one that fits no member of the type is not stored.
  void putHxRxValueByIndex(std::int32_t index, const HxRxValue& value) override
  {
    Select item;
    if (TypedAggrItemManager<Select, P>::translate(value, item))
      ListInstance<Select>::putByIndex(index, item);
  }
  void insertHxRxValueByIndex(std::int32_t index, const HxRxValue& value) override
  {
    Select item;
    if (TypedAggrItemManager<Select, P>::translate(value, item))
      ListInstance<Select>::addByIndex(index, item);
  }
  void setArray(const Array& items) override
  {
    if (SelectItemCheck<P>::checkAll(items))
      ListInstance<Select>::setArray(items);
  }
  void insertByIndex(std::int32_t index, const Select& item) override
  {
    if (SelectItemCheck<P>::checkItem(item))
      ListInstance<Select>::insertByIndex(index, item);
  }
  void addByIndex(std::int32_t index, const Select& item) override
  {
    if (SelectItemCheck<P>::checkItem(item))
      ListInstance<Select>::addByIndex(index, item);
  }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

// A SET of one select or enumeration type: a Set of its item class whose
// instances make the type check.
template <class T, class P>
class SetTyped : public Set<T>
{
public:
  using Instance = TypedSetInstance<T, P>;
  using SetTypedInstance = Instance;
  using Default = Aggr::AggrInstanceDefault<T, Instance, kSet>;

  SetTyped() : Set<T>(Default::instance()) {}
  // A new item bound to the aggregate's type, holding no value yet.
  static T createItem() { return T(P::SchemaType()); }
};

template <class T, class P>
class ListTyped;

// A LIST of one select type: a List of selects whose instances make the
// type check.
template <class P>
class ListTyped<Select, P> : public List<Select>
{
public:
  using Instance = TypedListInstance<P>;
  using ListTypedInstance = Instance;
  using Default = Aggr::AggrInstanceDefault<Select, Instance, kList>;

  ListTyped() : List<Select>(Default::instance()) {}
  static Select createItem() { return Select(P::SchemaType()); }
};

template <class T, class P>
Aggr::AggrInstance* TypedSetInstance<T, P>::defaultInstance() const
{
  return SetTyped<T, P>::Default::instance();
}

template <class P>
Aggr::AggrInstance* TypedListInstance<P>::defaultInstance() const
{
  return ListTyped<Select, P>::Default::instance();
}
} // namespace HxDAI
