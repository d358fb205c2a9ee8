#pragma once
#include <cstdint>

#include "aggregates/AggrInstance.h"
#include "sdai/HxDAIIterator.h"

namespace HxDAI
{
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
  HxRxValue getCurrentMember() const override { return itemToValue(current()); }
  std::uint32_t getValueBound() const override { return 0; }
  bool testCurrentMember() const override
  {
    return onMember() && !AggrItem<T>::same(current(), AggrItem<T>::unset());
  }
  const HxRxValueType& type() const override { return HxRxValueType::Desc<T>::value(); }

protected:
  const typename Aggr::AggrInstanceCommon<T>::Array& items() const
  {
    return instanceOf<Aggr::AggrInstanceCommon<T> >(*m_aggr).getArray();
  }
  std::int64_t count() const { return m_aggr->isNil() ? 0 : static_cast<std::int64_t>(items().size()); }
  bool onMember() const { return m_position >= 0 && m_position < count(); }
  const T& current() const
  {
    if (!onMember())
      throw DaiException(Errors::kCurrentMemberNotDefined, Errors::kTextCurrentMemberNotDefined,
                         "getCurrentMember");
    return items()[static_cast<std::uint32_t>(m_position)];
  }
  bool step(int by)
  {
    const std::int64_t next = m_position + by;
    if (next < 0 || next >= count())
    {
      m_position = next < 0 ? -1 : count();
      return false;
    }
    m_position = next;
    return true;
  }

  const Aggr* m_aggr;
  std::int64_t m_position = -1;
};

template <class T>
using AggrConstIterator = AggrCursor<T, ConstIterator>;

// The writing walk: a LIST or ARRAY writes at the current position, a SET
// adds and removes by value (its order is its own).
template <class T>
class AggrIterator : public AggrCursor<T, Iterator>
{
  using Cursor = AggrCursor<T, Iterator>;

public:
  explicit AggrIterator(Aggr& aggr) : Cursor(aggr), m_writable(&aggr) {}

  Aggr* createAggrInstanceAsCurrentMember() override { return notSupported("createAggrInstanceAsCurrentMember"); }
  Aggr* createAggrInstanceBeforeCurrentMember() override { return notSupported("createAggrInstanceBeforeCurrentMember"); }
  Aggr* createAggrInstanceAfterCurrentMember() override { return notSupported("createAggrInstanceAfterCurrentMember"); }
  HxRxValue getCurrentMemberValue() const override { return Cursor::getCurrentMember(); }

  void putCurrentMember(const HxRxValue& value) override
  {
    Cursor::current();
    if (auto* ordered = m_writable->instance()->orderedLogic())
      ordered->putHxRxValueByIndex(index(), value);
    else if (removeCurrentMember())
      m_writable->instance()->unorderedLogic()->AddHxRxValue(value);
  }
  void addBeforeCurrentMember(const HxRxValue& value) override { add(value, 0); }
  void addAfterCurrentMember(const HxRxValue& value) override { add(value, 1); }
  bool removeCurrentMember() override
  {
    if (!Cursor::onMember())
      return false;
    if (auto* ordered = m_writable->instance()->orderedLogic())
      return ordered->removeHxRxValueByIndex(index());
    return m_writable->instance()->unorderedLogic()->RemoveHxRxValue(Cursor::getCurrentMember());
  }

private:
  std::int32_t index() const
  {
    return m_writable->getLowerBound() + static_cast<std::int32_t>(Cursor::m_position);
  }
  void add(const HxRxValue& value, int after)
  {
    if (m_writable->isNil())
      m_writable->createEmpty();
    auto* instance = m_writable->instance();
    if (auto* ordered = instance->orderedLogic())
    {
      // A LIST adds after the member at the index it is given, or appends at
      // the member count; nothing goes in front of the first member.
      const std::int64_t count = Cursor::count();
      const std::int64_t at = Cursor::onMember() ? Cursor::m_position + after : count;
      const std::int64_t index = at == count ? count : at - 1;
      ordered->insertHxRxValueByIndex(m_writable->getLowerBound() + static_cast<std::int32_t>(index), value);
    }
    else
      instance->unorderedLogic()->AddHxRxValue(value);
  }
  static Aggr* notSupported(const char* function)
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupportedIterator, function);
  }

  Aggr* m_writable;
};
}
