#pragma once
#include "aggregates/AggrUnordered.h"

namespace HxDAI {
template <class T>
class Bag;

// A BAG instance: items in the order they were added, duplicates kept.
template <class T>
class BagInstance : public AggrUnordered::AggrUnorderedInstance<T>
{
public:
  static Aggr::AggrInstance* createNew() { return new BagInstance(); }

  bool Add(const T& item) override
  {
    this->m_array.append(item);
    return true;
  }
  bool Remove(const T& item) override { return this->m_array.removeByValue(item); }

  AggrType aggrType() const override { return kBag; }
  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override { return createIteratorCollection<Bag<T>, T>(aggr); }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const override
  {
    return createConstIteratorCollection<Bag<T>, T>(aggr);
  }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

// A handle on a BAG of T; unset until given an instance of its own.
template <class T>
class Bag : public AggrUnordered::AggrUnorderedHandle<T, BagInstance<T>, kBag>
{};

template <class T>
Aggr::AggrInstance* BagInstance<T>::defaultInstance() const
{
  return Bag<T>::Default::instance();
}
} // namespace HxDAI
