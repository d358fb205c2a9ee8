#pragma once
#include <cstdint>
#include <type_traits>

#include "aggregates/AggrInstance.h"
#include "sdai/HxDAIIterator.h"

namespace HxDAI {
template <class T>
class ListInstance;
namespace AggrOrdered {
template <class T>
class AggrOrderedInstance;
}
namespace AggrUnordered {
template <class T>
class AggrUnorderedInstance;
}

// Walks the items of one aggregate handle by position, reaching them through the
// handle on every call. A fresh iterator stands before the first member: the mark
// is set and the position 0. Past the last member the position is the member
// count (or beyond it, once members went other ways), and no member is current.
template <class T, class Base>
class AggrCursor : public Base
{
public:
  explicit AggrCursor(const Aggr& aggr) : m_aggr(&aggr) {}

  void beginning() override
  {
    m_beforeFirst = true;
    m_position = 0;
  }
  bool next() override
  {
    if (m_aggr->isNil())
      return false;
    if (m_beforeFirst) {
      m_beforeFirst = false;
      return m_position < count();
    }
    if (m_position >= count())
      return false;
    ++m_position;
    return m_position < count();
  }
  bool previous() override
  {
    if (m_beforeFirst)
      return false;
    if (m_position == 0) {
      m_beforeFirst = true;
      return false;
    }
    --m_position;
    return true;
  }
  // Past the last member; the mark is left as it is, so on a fresh iterator the
  // next step forward still has to leave the place before the first member.
  void end() override
  {
    if (!m_aggr->isNil())
      m_position = count();
  }
  // Selects are handed out in place, so that a caller may change the member through the
  // value; other items as copies.
  HxRxValue getCurrentMember() const override
  {
    if constexpr (std::is_same<T, Select>::value) {
      current();
      return HxRxValue(&ownedItems()[m_position]);
    } else
      return itemToValue(current());
  }
  std::uint32_t getValueBound() const override { return count(); }
  bool testCurrentMember() const override { return !m_aggr->isNil() && !m_beforeFirst && m_position < count(); }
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
  std::uint32_t count() const { return m_aggr->isNil() ? 0 : static_cast<std::uint32_t>(items().size()); }
  const T& current(const char* function = "getCurrentMember") const
  {
    if (!this->testCurrentMember())
      throw DaiException(Errors::kCurrentMemberNotDefined, Errors::kTextCurrentMemberNotDefined, function);
    return items()[m_position];
  }

  const Aggr* m_aggr;
  std::uint32_t m_position = 0;
  bool m_beforeFirst = true;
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

  // An unset aggregate has its end at 0.
  void end() override { Cursor::m_position = Cursor::count(); }

  // Rows of a LIST OF LIST are made by the list; no other aggregate makes members.
  Aggr* createAggrInstanceAsCurrentMember() override
  {
    if constexpr (std::is_same<T, Aggr*>::value) {
      Aggr::OrderedLogic* ordered = existingInstance()->orderedLogic();
      if (!ordered)
        notSupported("Impl");
      Aggr* created = nullptr;
      ordered->createAggrInstanceByIndex(index(), created);
      return created;
    } else
      return notSupported("Impl");
  }
  Aggr* createAggrInstanceBeforeCurrentMember() override
  {
    if constexpr (std::is_same<T, Aggr*>::value) {
      if (Cursor::m_position == 0)
        return nullptr;
      return addRow(index() - 1);
    } else
      return notSupported("Impl");
  }
  Aggr* createAggrInstanceAfterCurrentMember() override
  {
    if constexpr (std::is_same<T, Aggr*>::value)
      return addRow(index());
    else
      return notSupported("Impl");
  }
  // A copy of the current member, whatever its type.
  HxRxValue getCurrentMemberValue() const override { return itemToValue(Cursor::current("getCurrentMemberValue")); }

  void putCurrentMember(const HxRxValue& value) override
  {
    const T item = IteratorImpl::processPasteValue<Aggr, T, Binding>(*this, value, *m_writable);
    if constexpr (kUnordered)
      notSupported("Impl");
    else
      instanceAs<AggrOrdered::AggrOrderedInstance<T>>().putByIndex(index(), item);
  }
  // In front of the current member, which stays current (also when a typed list turns the
  // item down). Nothing goes in front of the first member: the position before it is
  // refused.
  void addBeforeCurrentMember(const HxRxValue& value) override
  {
    add(value, index() - 1);
    Cursor::next();
  }
  // Behind the member at the position, or appended there past the last member.
  void addAfterCurrentMember(const HxRxValue& value) override { add(value, index()); }
  // Removes the current member and steps back, so that next() reaches the member that
  // followed it. Past the last member nothing is removed, and the walk steps back onto the
  // last member. Before the first member no member is current, and none is removed: the
  // answer is false. An ARRAY keeps its members.
  bool removeCurrentMember() override
  {
    if constexpr (kUnordered)
      return removeFromUnordered();
    else if constexpr (kList) {
      auto& list = instanceAs<ListInstance<T>>();
      if (Cursor::m_beforeFirst)
        return false;
      list.removeByIndex(index());
      Cursor::previous();
      return true;
    } else
      return notSupported("Impl") != nullptr;
  }

private:
  // Which kind of aggregate the walk edits, by the instances of its template.
  static constexpr bool kList = std::is_base_of<ListInstance<T>, typename A::Instance>::value;
  static constexpr bool kUnordered =
      std::is_base_of<AggrUnordered::AggrUnorderedInstance<T>, typename A::Instance>::value;

  std::int32_t index() const { return m_writable->getLowerBound() + static_cast<std::int32_t>(Cursor::m_position); }
  // The instance the iterator edits; a handle that has none raises 380.
  Aggr::AggrInstance* existingInstance() const
  {
    if (m_writable->isNil() || !m_writable->instance())
      throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
    return m_writable->instance();
  }
  // The handle's instance as the class an edit needs; 380 when it is none or another.
  template <class Instance>
  Instance& instanceAs() const
  {
    auto* instance = dynamic_cast<Instance*>(existingInstance());
    if (!instance)
      throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
    return *instance;
  }
  // A SET (or BAG) removes the member the walk stands on, by value. Unset, or past its
  // last member, it removes nothing: a SET of ids says so, a SET of selects answers true.
  bool removeFromUnordered()
  {
    if (m_writable->isNil()) {
      Cursor::previous();
      return false;
    }
    auto& set = instanceAs<AggrUnordered::AggrUnorderedInstance<T>>();
    if (Cursor::m_beforeFirst)
      return false;
    const bool onMember = Cursor::m_position < Cursor::count();
    if (onMember) {
      const T member = Cursor::items()[Cursor::m_position];
      set.Remove(member);
    }
    Cursor::previous();
    return onMember || std::is_same<T, Select>::value;
  }
  // A LIST adds behind the member at the index it is given, or appends at the member
  // count; no other kind takes an item by position.
  void add(const HxRxValue& value, std::int32_t at)
  {
    if constexpr (!kList)
      IteratorImpl::processPasteValueList<Aggr, T, false, Binding>(*this, value, *m_writable);
    else {
      const T item = IteratorImpl::processPasteValueList<Aggr, T, true, Binding>(*this, value, *m_writable);
      instanceAs<ListInstance<T>>().addByIndex(at, item);
    }
  }
  // A new row of a LIST OF LIST behind the one at the index, as the list makes it.
  Aggr* addRow(std::int32_t at)
  {
    auto* list = dynamic_cast<ListInstance<T>*>(existingInstance());
    if (!list)
      throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
    Aggr* created = nullptr;
    list->addAggregateInstanceByIndex(at, created);
    return created;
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
