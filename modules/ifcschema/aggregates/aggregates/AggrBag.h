#pragma once
#include "aggregates/AggrIterators.h"

namespace HxDAI
{
// A BAG instance: items in the order they were added, duplicates kept.
template <class T>
class BagInstance : public Aggr::AggrInstanceCommon<T>, public Aggr::UnorderedLogic
{
public:
  static Aggr::AggrInstance* createNew() { return new BagInstance(); }

  bool add(const T& item)
  {
    this->m_array.append(item);
    return true;
  }
  // Removes one occurrence of the item.
  bool remove(const T& item)
  {
    for (typename Aggr::AggrInstanceCommon<T>::Array::size_type i = 0; i < this->m_array.size(); ++i)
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
  AggrType aggrType() const override { return kBag; }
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
};

// A handle on a BAG of T; unset until given an instance of its own.
template <class T>
class Bag : public Aggr
{
public:
  using Instance = BagInstance<T>;
  using Default = Aggr::AggrInstanceDefault<T, Instance, kBag>;

  Bag() : Aggr(Default::instance()) {}

  const typename Instance::Array& items() const { return itemsOf<Instance>(*this); }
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
Aggr::AggrInstance* BagInstance<T>::defaultInstance() const
{
  return Bag<T>::Default::instance();
}
}
