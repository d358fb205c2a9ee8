#pragma once
#include <algorithm>

#include "aggregates/AggrIterators.h"

namespace HxDAI
{
// A SET instance: items kept sorted and without duplicates, whatever order
// they are given in.
template <class T>
class SetInstance : public Aggr::AggrInstanceCommon<T>, public Aggr::UnorderedLogic
{
  using Common = Aggr::AggrInstanceCommon<T>;

public:
  using Array = typename Common::Array;

  static Aggr::AggrInstance* createNew() { return new SetInstance(); }

  void setArray(const Array& items) override
  {
    this->checkArrayBeforeSet(items);
    Array sorted;
    sorted.reserve(items.size());
    for (const T& item : items)
      insertSorted(sorted, item);
    this->m_array = sorted;
  }

  // False when the item is in the set already.
  virtual bool add(const T& item) { return insertSorted(this->m_array, item); }
  bool remove(const T& item)
  {
    for (typename Array::size_type i = 0; i < this->m_array.size(); ++i)
    {
      if (AggrItem<T>::same(this->m_array[i], item))
      {
        this->m_array.removeAt(i);
        return true;
      }
    }
    return false;
  }

  bool AddHxRxValue(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    return itemFromValue(value, item) && add(item);
  }
  bool RemoveHxRxValue(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    return itemFromValue(value, item) && remove(item);
  }

  std::int32_t getLowerBound() const override { return 0; }
  std::int32_t getUpperBound() const override { return static_cast<std::int32_t>(this->m_array.size()) - 1; }
  Aggr::OrderedLogic* orderedLogic() override { return nullptr; }
  Aggr::UnorderedLogic* unorderedLogic() override { return this; }
  AggrType aggrType() const override { return kSet; }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;

  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override
  {
    return HxSharedPtr<Iterator>(new AggrIterator<T>(aggr));
  }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const override
  {
    return HxSharedPtr<ConstIterator>(new AggrConstIterator<T>(aggr));
  }

private:
  static bool insertSorted(Array& items, const T& item)
  {
    const T* begin = items.asArrayPtr();
    const T* end = begin + items.size();
    const T* at = std::lower_bound(begin, end, item, AggrItem<T>::less);
    if (at != end && !AggrItem<T>::less(item, *at))
      return false;
    items.insertAt(static_cast<typename Array::size_type>(at - begin), item);
    return true;
  }
};

// A handle on a SET of T; unset until given an instance of its own.
template <class T>
class Set : public Aggr
{
public:
  using Instance = SetInstance<T>;
  using Default = Aggr::AggrInstanceDefault<T, Instance, kSet>;

  Set() : Aggr(Default::instance()) {}

  const typename Instance::Array& items() const { return itemsOf<Instance>(*this); }
  // Adds an item; an unset set is given an instance first.
  bool add(const T& item)
  {
    if (isNil())
      createEmpty();
    return instanceOf<Instance>(*this).add(item);
  }
  bool remove(const T& item) { return !isNil() && instanceOf<Instance>(*this).remove(item); }
  void setArray(const typename Instance::Array& items)
  {
    if (isNil())
      createEmpty();
    instanceOf<Instance>(*this).setArray(items);
  }
};

template <class T>
Aggr::AggrInstance* SetInstance<T>::defaultInstance() const
{
  return Set<T>::Default::instance();
}
}
