#pragma once
#include <climits>

#include "aggregates/AggrHandle.h"
#include "aggregates/AggrIterators.h"

namespace HxDAI {
namespace AggrOrdered {
// A positional aggregate (LIST, ARRAY): items at indexes from a lower bound.
template <class T>
class AggrOrderedInstance : public Aggr::AggrInstanceCommon<T>, public Aggr::OrderedLogic
{
  using Common = Aggr::AggrInstanceCommon<T>;

public:
  // The item at an index, 470 outside the items held.
  const T& getByIndex(std::int32_t index) const { return this->m_array[position(index)]; }
  virtual void putByIndex(std::int32_t index, const T& item) { this->m_array.setAt(position(index), item); }
  virtual void insertByIndex(std::int32_t index, const T& item)
  {
    const std::int64_t at = static_cast<std::int64_t>(index) - getLowerBound();
    if (at < 0 || at > static_cast<std::int64_t>(this->m_array.size()))
      throwIndexInvalid("indexCheck");
    this->m_array.insertAt(static_cast<std::uint32_t>(at), item);
  }

  std::int32_t getLowerBound() const override { return 0; }
  std::int32_t getUpperBound() const override
  {
    return getLowerBound() + static_cast<std::int32_t>(this->m_array.size()) - 1;
  }
  Aggr::OrderedLogic* orderedLogic() override { return this; }
  Aggr::UnorderedLogic* unorderedLogic() override { return nullptr; }

  HxRxValue getHxRxValueByIndex(std::int32_t index) const override { return itemToValue(getByIndex(index)); }
  void putHxRxValueByIndex(std::int32_t index, const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    if (itemFromValue(value, item))
      putByIndex(index, item);
  }
  void insertHxRxValueByIndex(std::int32_t index, const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    if (itemFromValue(value, item))
      insertByIndex(index, item);
  }
  bool removeHxRxValueByIndex(std::int32_t index) override
  {
    this->m_array.removeAt(position(index));
    return true;
  }
  std::int32_t getValueBoundByIndex(std::int32_t index) override { return index; }
  void createAggrInstanceByIndex(std::int32_t, Aggr*&) override
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupported, "createAggrInstanceByIndex");
  }

  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override { return HxSharedPtr<Iterator>(new AggrIterator<T>(aggr)); }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const override
  {
    return HxSharedPtr<ConstIterator>(new AggrConstIterator<T>(aggr));
  }

protected:
  std::uint32_t position(std::int32_t index) const
  {
    const std::int64_t at = static_cast<std::int64_t>(index) - getLowerBound();
    if (at < 0 || at >= static_cast<std::int64_t>(this->m_array.size()))
      throwIndexInvalid("indexCheck");
    return static_cast<std::uint32_t>(at);
  }
};
} // namespace AggrOrdered

// A LIST instance: positions from 0, items in the order given.
template <class T>
class ListInstance : public AggrOrdered::AggrOrderedInstance<T>
{
public:
  static Aggr::AggrInstance* createNew() { return new ListInstance(); }
  AggrType aggrType() const override { return kList; }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

// A handle on a LIST of T; unset until given an instance of its own.
template <class T>
class List : public AggrHandle<T, ListInstance<T>, kList>
{
  using Handle = AggrHandle<T, ListInstance<T>, kList>;

public:
  using Handle::Handle;
  using typename Handle::Instance;

  // Appends an item; an unset list is given an instance first.
  void append(const T& item)
  {
    Instance& list = this->own();
    list.insertByIndex(list.getLowerBound() + static_cast<std::int32_t>(list.getMemberCount()), item);
  }
  const T& getByIndex(std::int32_t index) const { return instanceOf<Instance>(*this).getByIndex(index); }
  void putByIndex(std::int32_t index, const T& item) { instanceOf<Instance>(*this).putByIndex(index, item); }
};

template <class T>
Aggr::AggrInstance* ListInstance<T>::defaultInstance() const
{
  return List<T>::Default::instance();
}
} // namespace HxDAI
