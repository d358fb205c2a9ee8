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
  virtual bool add(const T& item) = 0;
  // Removes one occurrence of the item.
  bool remove(const T& item) { return this->m_array.removeByValue(item); }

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
};

// A handle on a BAG or SET: items are added and removed by value.
template <class T, class Instance, int kind>
class AggrUnorderedHandle : public AggrHandle<T, Instance, kind>
{
public:
  using AggrHandle<T, Instance, kind>::AggrHandle;

  // Adds an item; an unset handle is given an instance first.
  bool add(const T& item) { return this->own().add(item); }
  bool remove(const T& item) { return !this->isNil() && instanceOf<Instance>(*this).remove(item); }
};
} // namespace AggrUnordered
} // namespace HxDAI
