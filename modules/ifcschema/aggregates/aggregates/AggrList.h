#pragma once
#include <climits>
#include <type_traits>

#include "aggregates/AggrHandle.h"
#include "aggregates/AggrIterators.h"

namespace HxDAI {
template <class T>
class List;

namespace AggrOrdered {
// A positional aggregate (LIST, ARRAY): items at indexes from a lower bound.
template <class T>
class AggrOrderedInstance : public Aggr::AggrInstanceCommon<T>, public Aggr::OrderedLogic
{
  using Common = Aggr::AggrInstanceCommon<T>;

public:
  // The item at an index: the index within the bounds and a member held.
  const T& getByIndex(std::int32_t index) const { return this->m_array[memberPosition(index)]; }
  // Replaces the item at an index; at the member count (or, for an ARRAY,
  // anywhere within its bounds past the members) the items grow, unset.
  virtual void putByIndex(std::int32_t index, const T& item)
  {
    const std::uint32_t at = boundedPosition(index);
    if (at >= this->m_array.size())
      this->m_array.resize(at + 1, AggrItem<T>::unset());
    this->m_array.setAt(at, item);
  }
  // Appends an item: what insertByIndex does at the member count, for the
  // instances that do not check their items.
  void append(const T& item) { this->m_array.push_back(item); }
  // Inserts in front of the member at an index; at the member count appends.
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
  // The index a caller gives as an item position and back: the lower bound is position 0.
  virtual std::uint32_t toInternalIndex(std::int32_t index) const
  {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(index) - getLowerBound());
  }
  virtual std::int32_t toOuterIndex(std::uint32_t position) const
  {
    return static_cast<std::int32_t>(getLowerBound() + static_cast<std::int64_t>(position));
  }
  Aggr::OrderedLogic* orderedLogic() override { return this; }
  Aggr::UnorderedLogic* unorderedLogic() override { return nullptr; }

  // A select is handed out in place (the buffer made this list's own first), so that
  // writing through the value changes the member; other items as copies.
  HxRxValue getHxRxValueByIndex(std::int32_t index) const override
  {
    const std::uint32_t at = memberPosition(index);
    if constexpr (std::is_same<T, Select>::value)
      return HxRxValue(&const_cast<AggrOrderedInstance*>(this)->ownItems()[at]);
    else
      return itemToValue(this->m_array[at]);
  }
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
    this->m_array.removeAt(memberPosition(index));
    return true;
  }
  std::int32_t getValueBoundByIndex(std::int32_t index) override { return index; }
  void createAggrInstanceByIndex(std::int32_t, Aggr*&) override { refuse("createAggrInstanceByIndex"); }

protected:
  // An index from the lower to the upper bound, as an item position.
  std::uint32_t boundedPosition(std::int32_t index) const
  {
    if (index < getLowerBound() || index > getUpperBound())
      throwIndexInvalid("indexCheck");
    return toInternalIndex(index);
  }
  // A bounded index that addresses a member held.
  std::uint32_t memberPosition(std::int32_t index) const
  {
    const std::uint32_t at = boundedPosition(index);
    if (at >= this->m_array.size())
      throwIndexInvalid("indexCheck");
    return at;
  }
  [[noreturn]] static void refuse(const char* function)
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupported, function);
  }
};
} // namespace AggrOrdered

// A LIST instance: positions from 0, items in the order given. The upper
// bound is the member count, the position at which a put appends.
template <class T>
class ListInstance : public AggrOrdered::AggrOrderedInstance<T>
{
  using Ordered = AggrOrdered::AggrOrderedInstance<T>;

public:
  static Aggr::AggrInstance* createNew() { return new ListInstance(); }
  AggrType aggrType() const override { return kList; }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override { return createIteratorCollection<List<T>, T>(aggr); }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const override
  {
    return createConstIteratorCollection<List<T>, T>(aggr);
  }

  std::int32_t getUpperBound() const override { return static_cast<std::int32_t>(this->m_array.size()); }

  void putByIndex(std::int32_t index, const T& item) override
  {
    const std::uint32_t at = this->boundedPosition(index);
    if (at < this->m_array.size() && !AggrItem<T>::same(this->m_array[at], item))
      releaseAt(at);
    Ordered::putByIndex(index, item);
  }
  // Inserts after the member at an index, or appends at the member count;
  // nothing can be added in front of the first member this way.
  virtual void addByIndex(std::int32_t index, const T& item)
  {
    // A negative index counts as very large.
    const std::uint32_t at = this->toInternalIndex(index);
    if (at > this->m_array.size())
      throwIndexInvalid("addByIndex");
    this->m_array.insertAt(at == this->m_array.size() ? at : at + 1, item);
  }
  virtual void addAggregateInstanceByIndex(std::int32_t, Aggr*&) { Ordered::refuse("addAggregateInstanceByIndex"); }
  // Removes the member at an index; the member count itself removes nothing.
  virtual void removeByIndex(std::int32_t index)
  {
    const std::uint32_t at = this->boundedPosition(index);
    if (at >= this->m_array.size())
      return;
    this->m_array.removeByIndex(at);
  }

  void insertHxRxValueByIndex(std::int32_t index, const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    if (itemFromValue(value, item))
      addByIndex(index, item);
  }
  bool removeHxRxValueByIndex(std::int32_t index) override
  {
    removeByIndex(index);
    return true;
  }
  std::int32_t getValueBoundByIndex(std::int32_t index) override
  {
    this->boundedPosition(index);
    return index;
  }

protected:
  // Drops what the list owns of the item at a position (nested aggregates).
  void releaseAt(std::uint32_t at) { this->m_array.setValue(at, AggrItem<T>::unset()); }
};

// A handle on a LIST of T; unset until given an instance of its own.
template <class T>
class List : public AggrHandle<T, ListInstance<T>, kList>
{
  using Handle = AggrHandle<T, HxDAI::ListInstance<T>, kList>;

public:
  using Handle::Handle;
  using typename Handle::Instance;
  using ListInstance = HxDAI::ListInstance<T>;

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
