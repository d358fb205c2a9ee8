#pragma once
#include "aggregates/AggrHandle.h"
#include "aggregates/AggrIterators.h"

namespace HxDAI {
namespace AggrUnordered {
// An aggregate without positions (BAG, SET): items are added and removed by value.
template <class T>
class AggrUnorderedInstance : public Aggr::AggrInstanceCommon<T>, public Aggr::UnorderedLogic
{
public:
  using Array = typename Aggr::AggrInstanceCommon<T>::Array;

  // False when the kind refuses the item (a SET refuses a duplicate).
  virtual bool Add(const T& item) = 0;
  // Removes one occurrence of the item; false when there is none.
  virtual bool Remove(const T& item) = 0;

  bool AddHxRxValue(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    return itemFromValue(value, item) && Add(item);
  }
  bool RemoveHxRxValue(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    return itemFromValue(value, item) && Remove(item);
  }

  std::int32_t getLowerBound() const override { return 0; }
  // The member count, and -1 without members (an empty LIST answers 0).
  std::int32_t getUpperBound() const override
  {
    return this->m_array.empty() ? -1 : static_cast<std::int32_t>(this->m_array.size());
  }
  Aggr::OrderedLogic* orderedLogic() override { return nullptr; }
  Aggr::UnorderedLogic* unorderedLogic() override { return this; }
};

// A handle on a BAG or SET: items are added and removed by value.
template <class T, class Instance, int kind>
class AggrUnorderedHandle : public AggrHandle<T, Instance, kind>
{
public:
  using AggrHandle<T, Instance, kind>::AggrHandle;

  // Adds an item; an unset handle is given an instance first.
  bool add(const T& item) { return this->own().Add(item); }
  bool remove(const T& item) { return !this->isNil() && instanceOf<Instance>(*this).Remove(item); }
};
} // namespace AggrUnordered
} // namespace HxDAI
