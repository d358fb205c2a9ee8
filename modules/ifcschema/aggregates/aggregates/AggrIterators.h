#pragma once
#include <cstdint>
#include <type_traits>

#include "aggregates/AggrInstance.h"
#include "sdai/HxDAIIterator.h"

namespace HxDAI {
// Walks the items of one aggregate handle by position. Before the first
// next() and after the last the iterator stands on no member.
template <class T, class Base>
class AggrCursor : public Base
{
public:
  explicit AggrCursor(const Aggr& aggr) : m_aggr(&aggr) {}

  void beginning() override { m_position = -1; }
  bool next() override { return step(+1); }
  bool previous() override { return step(-1); }
  void end() override { m_position = count(); }
  // Selects are handed out in place, so that a caller may change the member through the
  // value; other items as copies.
  HxRxValue getCurrentMember() const override
  {
    if constexpr (std::is_same<T, Select>::value) {
      current();
      return HxRxValue(&ownedItems()[static_cast<std::uint32_t>(m_position)]);
    } else
      return itemToValue(current());
  }
  std::uint32_t getValueBound() const override { return static_cast<std::uint32_t>(count()); }
  bool testCurrentMember() const override { return onMember() && !AggrItem<T>::same(current(), AggrItem<T>::unset()); }
  const HxRxValueType& type() const override { return HxRxValueType::Desc<T>::value(); }

protected:
  const typename Aggr::AggrInstanceCommon<T>::Array& items() const
  {
    return instanceOf<Aggr::AggrInstanceCommon<T>>(*m_aggr).getArray();
  }
  // The items as this aggregate's own (a shared buffer is copied first), to be changed in place.
  T* ownedItems() const
  {
    return const_cast<Aggr::AggrInstanceCommon<T>&>(instanceOf<Aggr::AggrInstanceCommon<T>>(*m_aggr)).ownItems();
  }
  std::int64_t count() const { return m_aggr->isNil() ? 0 : static_cast<std::int64_t>(items().size()); }
  bool onMember() const { return m_position >= 0 && m_position < count(); }
  const T& current(const char* function = "getCurrentMember") const
  {
    if (!onMember())
      throw DaiException(Errors::kCurrentMemberNotDefined, Errors::kTextCurrentMemberNotDefined, function);
    return items()[static_cast<std::uint32_t>(m_position)];
  }
  bool step(int by)
  {
    const std::int64_t next = m_position + by;
    if (next < 0 || next >= count()) {
      m_position = next < 0 ? -1 : count();
      return false;
    }
    m_position = next;
    return true;
  }

  const Aggr* m_aggr;
  std::int64_t m_position = -1;
};

// The reading walk over an aggregate of the template A (Set<T>, List<T>, Array<T> or
// Bag<T>) with items of type T. Navigation depends on the item type alone, so the walks of
// every aggregate template of one item type share this code.
template <class A, class T>
class ConstIteratorCollection : public AggrCursor<T, ConstIterator>
{
public:
  using AggrCursor<T, ConstIterator>::AggrCursor;
};

// The item an edit through an iterator starts from: unset and bound to no type.
template <class T>
struct UnboundItem
{
  static T fresh() { return AggrItem<T>::unset(); }
};

// The checks of an edit through an iterator, before anything changes.
namespace IteratorImpl {
// The item a put stores at the current member.
template <class A, class T, class Binding = UnboundItem<T>>
T processPasteValue(const Iterator& iterator, const HxRxValue& value, const A&)
{
  T item = Binding::fresh();
  if (!itemFromValue(value, item))
    throw DaiException(Errors::kValueTypeInvalid, Errors::kTextValueTypeInvalid, "processPasteValue");
  if (iterator.getValueBound() == 0)
    throw DaiException(Errors::kAggregateInstanceEmpty, Errors::kTextAggregateInstanceEmpty, "processPasteValue");
  if (!iterator.testCurrentMember())
    throw DaiException(Errors::kCurrentMemberNotDefined, Errors::kTextCurrentMemberNotDefined, "processPasteValue");
  return item;
}

// The item an add puts into a LIST; a SET takes no item by position.
template <class A, class T, bool isList, class Binding = UnboundItem<T>>
T processPasteValueList(const Iterator&, const HxRxValue& value, const A&)
{
  if (!isList)
    throw DaiException(Errors::kAggregateInstanceInvalid, Errors::kTextAggregateNotList, "processPasteValueList");
  T item = Binding::fresh();
  if (!itemFromValue(value, item))
    throw DaiException(Errors::kValueTypeInvalid, Errors::kTextValueTypeInvalid, "processPasteValueList");
  return item;
}
} // namespace IteratorImpl

// The writing walk over an aggregate of the template A with items of type T: a LIST or
// ARRAY writes at the current position; a SET's order is its own, so it only removes
// there. `Binding` gives the item a value is taken into: a typed list's iterator binds it
// to the list's type first.
template <class A, class T, class Binding = UnboundItem<T>>
class IteratorCollection : public AggrCursor<T, Iterator>
{
  using Cursor = AggrCursor<T, Iterator>;

public:
  explicit IteratorCollection(Aggr& aggr) : Cursor(aggr), m_writable(&aggr) {}

  Aggr* createAggrInstanceAsCurrentMember() override { return notSupported("createAggrInstanceAsCurrentMember"); }
  Aggr* createAggrInstanceBeforeCurrentMember() override
  {
    return notSupported("createAggrInstanceBeforeCurrentMember");
  }
  Aggr* createAggrInstanceAfterCurrentMember() override { return notSupported("createAggrInstanceAfterCurrentMember"); }
  // A copy of the current member, whatever its type.
  HxRxValue getCurrentMemberValue() const override { return itemToValue(Cursor::current("getCurrentMemberValue")); }

  void putCurrentMember(const HxRxValue& value) override
  {
    IteratorImpl::processPasteValue<Aggr, T, Binding>(*this, value, *m_writable);
    auto* ordered = m_writable->instance()->orderedLogic();
    if (!ordered)
      notSupported("Impl");
    ordered->putHxRxValueByIndex(index(), value);
  }
  // The new member goes in front of the current one, which stays current.
  void addBeforeCurrentMember(const HxRxValue& value) override
  {
    add(value, 0);
    if (Cursor::m_position >= 0)
      ++Cursor::m_position;
  }
  void addAfterCurrentMember(const HxRxValue& value) override { add(value, 1); }
  // Removes the current member and steps back, so that next() reaches the member that
  // followed it. Behind the last member nothing is removed; in front of the first
  // neither, and the answer is false: no member was reached yet.
  bool removeCurrentMember() override
  {
    Aggr::AggrInstance* instance = existingInstance();
    if (Cursor::m_position < 0)
      return false;
    if (Cursor::onMember()) {
      if (auto* ordered = instance->orderedLogic())
        ordered->removeHxRxValueByIndex(index());
      else
        instance->unorderedLogic()->RemoveHxRxValue(Cursor::getCurrentMember());
    }
    Cursor::previous();
    return true;
  }

private:
  std::int32_t index() const { return m_writable->getLowerBound() + static_cast<std::int32_t>(Cursor::m_position); }
  // The instance the iterator edits; a handle that has none raises 380.
  Aggr::AggrInstance* existingInstance() const
  {
    if (m_writable->isNil() || !m_writable->instance())
      throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
    return m_writable->instance();
  }
  void add(const HxRxValue& value, int after)
  {
    const bool isList = !m_writable->isNil() ? m_writable->instance()->orderedLogic() != nullptr
                                             : m_writable->aggrType() != kSet && m_writable->aggrType() != kBag;
    if (isList)
      IteratorImpl::processPasteValueList<Aggr, T, true, Binding>(*this, value, *m_writable);
    else
      IteratorImpl::processPasteValueList<Aggr, T, false, Binding>(*this, value, *m_writable);
    auto* instance = existingInstance();
    if (auto* ordered = instance->orderedLogic()) {
      // A LIST adds after the member at the index it is given, or appends at
      // the member count; nothing goes in front of the first member.
      const std::int64_t count = Cursor::count();
      const std::int64_t at = Cursor::onMember() ? Cursor::m_position + after : count;
      const std::int64_t index = at == count ? count : at - 1;
      ordered->insertHxRxValueByIndex(m_writable->getLowerBound() + static_cast<std::int32_t>(index), value);
    } else
      instance->unorderedLogic()->AddHxRxValue(value);
  }
  static Aggr* notSupported(const char* function)
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupportedIterator, function);
  }

  Aggr* m_writable;
};

// The two walks that an instance of the aggregate template A hands out.
template <class A, class T>
HxSharedPtr<Iterator> createIteratorCollection(Aggr& aggr)
{
  return HxSharedPtr<Iterator>(new IteratorCollection<A, T>(aggr));
}
template <class A, class T>
HxSharedPtr<ConstIterator> createConstIteratorCollection(const Aggr& aggr)
{
  return HxSharedPtr<ConstIterator>(new ConstIteratorCollection<A, T>(aggr));
}
} // namespace HxDAI
