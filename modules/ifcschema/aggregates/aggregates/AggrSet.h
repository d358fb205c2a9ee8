#pragma once
#include <algorithm>
#include <type_traits>
#include <utility>

#include "aggregates/AggrUnordered.h"

namespace HxDAI {
template <class T>
class Set;

// A SET instance: items kept sorted and without duplicates, whatever order
// they are given in.
template <class T>
class SetInstance : public AggrUnordered::AggrUnorderedInstance<T>
{
  using Common = Aggr::AggrInstanceCommon<T>;

public:
  using Array = typename Common::Array;

  static Aggr::AggrInstance* createNew() { return new SetInstance(); }

  void setArray(const Array& items) override
  {
    this->checkArrayBeforeSet(items);
    // Instance ids have a strict order: the shared buffer is sorted in one go. Other items
    // (a NaN among reals) are placed one by one, each compared with the items kept so far.
    if constexpr (std::is_same<T, HxDAIObjectId>::value) {
      this->setCollection(items);
      this->sortAndRemoveDuplicates();
      return;
    }
    Array sorted;
    sorted.reserve(items.size());
    for (const T& item : items)
      insertSorted(sorted, item);
    this->m_array = sorted;
  }

  // False when the item is in the set already.
  bool Add(const T& item) override { return insertSorted(this->m_array, item); }
  // Found where Add would have placed it; false when it is not there.
  bool Remove(const T& item) override
  {
    const T* begin = this->m_array.asArrayPtr();
    const T* end = begin + this->m_array.size();
    const T* at = std::lower_bound(begin, end, item, AggrItem<T>::less);
    if (at == end || !AggrItem<T>::same(*at, item))
      return false;
    this->m_array.removeByIndex(static_cast<typename Array::size_type>(at - begin));
    return true;
  }

  // Whether a reader may append items as a file gives them and order them once at the end
  // (appendUnordered, then orderAppended), instead of placing each among those before it:
  // files often list a relation's members in descending order, and each add would then
  // move every member already placed. Only ids, whose order is strict, and only where
  // Add takes every item.
  virtual bool ordersOnceAppended() const { return std::is_same<T, HxDAIObjectId>::value; }
  void appendUnordered(const T& item) { this->m_array.push_back(item); }
  void appendUnordered(T&& item) { this->m_array.push_back(std::move(item)); }
  // The items appended since the set was last in order, sorted and freed of duplicates,
  // as adding them one by one leaves them.
  void orderAppended()
  {
    if (this->m_array.empty())
      return;
    T* begin = this->m_array.asArrayPtr();
    T* end = begin + this->m_array.size();
    // Turned round, a list from the last to the first is in order already, and an
    // ordered list needs no sort: most sets of a file are one or the other.
    if (std::is_sorted(begin, end, [](const T& a, const T& b) { return AggrItem<T>::less(b, a); }))
      std::reverse(begin, end);
    if (!std::is_sorted(begin, end, AggrItem<T>::less)) {
      this->sortAndRemoveDuplicates();
      return;
    }
    T* kept = std::unique(begin, end, AggrItem<T>::same);
    if (kept != end)
      this->m_array.removeSubArray(static_cast<typename Array::size_type>(kept - begin), this->m_array.size() - 1);
  }
  AggrType aggrType() const override { return kSet; }
  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override { return createIteratorCollection<Set<T>, T>(aggr); }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const override
  {
    return createConstIteratorCollection<Set<T>, T>(aggr);
  }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;

private:
  static bool insertSorted(Array& items, const T& item)
  {
    const T* begin = items.asArrayPtr();
    const T* end = begin + items.size();
    // Items mostly come in order (an inverse pass adds its ids by number): one
    // comparison with the last places them, without a search.
    if (begin == end || AggrItem<T>::less(end[-1], item)) {
      items.push_back(item);
      return true;
    }
    const T* at = std::lower_bound(begin, end, item, AggrItem<T>::less);
    if (at != end && !AggrItem<T>::less(item, *at))
      return false;
    items.insertAt(static_cast<typename Array::size_type>(at - begin), item);
    return true;
  }
};

// A handle on a SET of T; unset until given an instance of its own.
template <class T>
class Set : public AggrUnordered::AggrUnorderedHandle<T, SetInstance<T>, kSet>
{
public:
  using AggrUnordered::AggrUnorderedHandle<T, HxDAI::SetInstance<T>, kSet>::AggrUnorderedHandle;
  using SetInstance = HxDAI::SetInstance<T>;
};

template <class T>
Aggr::AggrInstance* SetInstance<T>::defaultInstance() const
{
  return Set<T>::Default::instance();
}
} // namespace HxDAI
