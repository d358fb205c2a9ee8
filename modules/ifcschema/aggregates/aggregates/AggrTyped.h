#pragma once
#include "aggregates/AggrList.h"
#include "aggregates/AggrSet.h"

namespace HxDAI
{
// Aggregates of select values of one select type, named by its provider P:
// an item is taken only when it is bound to P's type. A whole array with a
// foreign item is refused without an error; the previous items stay.
template <class P>
struct SelectItemCheck
{
  static bool checkItem(const Select& item) { return item.getSchemaType() == P::SchemaType(); }
  static bool checkAll(const HxArray<Select>& items)
  {
    for (const Select& item : items)
    {
      if (!checkItem(item))
        return false;
    }
    return true;
  }
};

template <class P>
class TypedSetInstance : public SetInstance<Select>
{
public:
  static Aggr::AggrInstance* createNew() { return new TypedSetInstance(); }
  void setArray(const Array& items) override
  {
    if (SelectItemCheck<P>::checkAll(items))
      SetInstance<Select>::setArray(items);
  }
  bool add(const Select& item) override { return SelectItemCheck<P>::checkItem(item) && SetInstance<Select>::add(item); }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

template <class P>
class TypedListInstance : public ListInstance<Select>
{
public:
  static Aggr::AggrInstance* createNew() { return new TypedListInstance(); }
  void setArray(const Array& items) override
  {
    if (SelectItemCheck<P>::checkAll(items))
      ListInstance<Select>::setArray(items);
  }
  void putByIndex(std::int32_t index, const Select& item) override
  {
    if (SelectItemCheck<P>::checkItem(item))
      ListInstance<Select>::putByIndex(index, item);
  }
  void insertByIndex(std::int32_t index, const Select& item) override
  {
    if (SelectItemCheck<P>::checkItem(item))
      ListInstance<Select>::insertByIndex(index, item);
  }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

template <class T, class P>
class SetTyped;
template <class T, class P>
class ListTyped;

template <class P>
class SetTyped<Select, P> : public AggrHandle<Select, TypedSetInstance<P>, kSet>
{
public:
  // A new select bound to the aggregate's select type.
  static Select createItem() { return Select(P::SchemaType()); }
  bool add(const Select& item) { return this->own().add(item); }
};

template <class P>
class ListTyped<Select, P> : public AggrHandle<Select, TypedListInstance<P>, kList>
{
public:
  static Select createItem() { return Select(P::SchemaType()); }
  void append(const Select& item)
  {
    auto& list = this->own();
    list.insertByIndex(static_cast<std::int32_t>(list.getMemberCount()), item);
  }
};

template <class P>
Aggr::AggrInstance* TypedSetInstance<P>::defaultInstance() const
{
  return SetTyped<Select, P>::Default::instance();
}

template <class P>
Aggr::AggrInstance* TypedListInstance<P>::defaultInstance() const
{
  return ListTyped<Select, P>::Default::instance();
}
}
