/*
 * Implements a reading and a writing iterator that add no position of their own, so stepping them
 * changes nothing and can be repeated freely. A shared base answers navigation and queries with
 * false or zero and throws when the current member is read. The writing variant adds the edits,
 * which throw, except removal, which answers false.
 */
#pragma once
#include <cstdint>

#include "aggregates/AggrItems.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIErrors.h"
#include "sdai/HxDAIIterator.h"

namespace HxDAI {
// The walks an unset aggregate hands out: bound to no aggregate, they reach no
// member, so a caller may step them like any other walk instead of finding a
// null iterator. Edits fail as they do on an empty aggregate.
template <class T, class Base>
class AggrEmptyWalk : public Base
{
public:
  void beginning() override {}
  bool next() override { return false; }
  bool previous() override { return false; }
  void end() override {}
  HxRxValue getCurrentMember() const override { return noMember("getCurrentMember"); }
  std::uint32_t getValueBound() const override { return 0; }
  bool testCurrentMember() const override { return false; }
  const HxRxValueType& type() const override { return HxRxValueType::Desc<T>::value(); }

protected:
  // Declared to return a value so that getters can return the call, though it never comes back.
  [[noreturn]] static HxRxValue noMember(const char* function)
  {
    throw DaiException(Errors::kCurrentMemberNotDefined, Errors::kTextCurrentMemberNotDefined, function);
  }
};

template <class T>
class AggrEmptyConstIterator : public AggrEmptyWalk<T, ConstIterator>
{};

template <class T>
class AggrEmptyIterator : public AggrEmptyWalk<T, Iterator>
{
public:
  Aggr* createAggrInstanceAsCurrentMember() override { notSupported(); }
  Aggr* createAggrInstanceBeforeCurrentMember() override { notSupported(); }
  Aggr* createAggrInstanceAfterCurrentMember() override { notSupported(); }
  // The this-> is required: the base depends on T, so the plain name would not be found.
  HxRxValue getCurrentMemberValue() const override { return this->noMember("getCurrentMemberValue"); }
  void putCurrentMember(const HxRxValue& value) override
  {
    T item = AggrItem<T>::unset();
    // The type check comes first, as in IteratorImpl::processPasteValue: a value that is no T
    // raises kValueTypeInvalid, a fitting one kAggregateInstanceEmpty.
    if (!itemFromValue(value, item))
      throw DaiException(Errors::kValueTypeInvalid, Errors::kTextValueTypeInvalid, "processPasteValue");
    throw DaiException(Errors::kAggregateInstanceEmpty, Errors::kTextAggregateInstanceEmpty, "processPasteValue");
  }
  // Unlike a put, an add ignores the value, so a wrong type also raises
  // kAggregateInstanceNotExist.
  void addBeforeCurrentMember(const HxRxValue&) override { noInstance(); }
  void addAfterCurrentMember(const HxRxValue&) override { noInstance(); }
  bool removeCurrentMember() override { return false; }

private:
  [[noreturn]] static Aggr* notSupported()
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupportedIterator, "Impl");
  }
  [[noreturn]] static void noInstance()
  {
    throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
  }
};
} // namespace HxDAI
