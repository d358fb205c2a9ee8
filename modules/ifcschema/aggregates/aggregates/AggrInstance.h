#pragma once
#include <algorithm>
#include <cstdint>

#include "aggregates/AggrEmptyIterator.h"
#include "aggregates/AggrItems.h"
#include "aggregates/CollectionWrapper.h"
#include "kit/HxArray.h"
#include "kit/HxClassCast.h"
#include "kit/HxSharedPtr.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIErrors.h"

namespace HxDAI {
// The item array and the operations every aggregate instance over item type T
// shares. Whole contents are replaced through setArray, which derived
// classes guard (checkArrayBeforeSet) or reshape (a SET sorts).
template <class T>
class Aggr::AggrInstanceCommon : public Aggr::AggrInstance
{
public:
  using Array = HxArray<T, HxObjectsAllocator<T>>;

  const Array& getArray() const { return m_array; }
  // Room for this many items, made once.
  void reserve(std::uint32_t items) { m_array.reserve(items); }
  // The items themselves, with a buffer of their own: for wrappers that
  // change items in place.
  T* ownItems() { return m_array.asArrayPtr(); }

  // Throws to refuse an array; the instance is then unchanged.
  virtual void checkArrayBeforeSet(const Array& items) const {}
  virtual void setArray(const Array& items)
  {
    checkArrayBeforeSet(items);
    setCollection(items);
  }

  // Drops the present items (deleting what they own) and shares the given
  // array's buffer: both hold the same items until either is written.
  void setCollection(const Array& items) { m_array.setCollection(items); }

  void sortAndRemoveDuplicates() { m_array.sortAndRemoveDuplicates(); }

  const HxRxValueType& type() const override { return HxRxValueType::Desc<T>::value(); }
  std::uint32_t getMemberCount() const override { return static_cast<std::uint32_t>(m_array.size()); }

  void copyFrom(const AggrInstance* other) override
  {
    if (!other || other == this)
      return;
    if (const auto* same = dynamic_cast<const AggrInstanceCommon<T>*>(other))
      setArray(same->getArray());
  }

  bool compareTo(const AggrInstance* other) const override
  {
    if (other == this)
      return true;
    const auto* same = dynamic_cast<const AggrInstanceCommon<T>*>(other);
    return same && compare::isEqual(getArray(), same->getArray());
  }

  bool isMember(const HxRxValue& value) const override
  {
    T item = AggrItem<T>::unset();
    return itemFromValue(value, item) && isMemberItem(item);
  }

  bool isMemberItem(const T& item) const
  {
    for (const T& held : m_array) {
      if (AggrItem<T>::same(held, item))
        return true;
    }
    return false;
  }

  Aggr* cloneAndCreateAggrFrom() const override
  {
    AggrInstance* copy = createEmpty();
    copy->copyFrom(this);
    return new Aggr(copy);
  }

protected:
  CollectionWrapper<T> m_array;
};

// The answers of an unset aggregate of a kind, over every access interface;
// holds no data.
template <class T, class Instance, int kind>
class Aggr::AggrInstanceDefaultBase : public Aggr::AggrInstance, public Aggr::OrderedLogic, public Aggr::UnorderedLogic
{
public:
  HxSharedPtr<Iterator> createIterator(Aggr&) override { return HxSharedPtr<Iterator>(new AggrEmptyIterator<T>()); }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr&) const override
  {
    return HxSharedPtr<ConstIterator>(new AggrEmptyConstIterator<T>());
  }
  const HxRxValueType& type() const override { return HxRxValueType::Desc<T>::value(); }
  void copyFrom(const AggrInstance*) override {}
  bool compareTo(const AggrInstance* other) const override { return other == this; }
  Aggr* cloneAndCreateAggrFrom() const override { return new Aggr(const_cast<AggrInstanceDefaultBase*>(this)); }
  std::uint32_t getMemberCount() const override { return 0; }
  std::int32_t getLowerBound() const override { return 0; }
  std::int32_t getUpperBound() const override { return 0; }
  bool isMember(const HxRxValue&) const override { return false; }
  OrderedLogic* orderedLogic() override { return this; }
  UnorderedLogic* unorderedLogic() override { return this; }
  AggrType aggrType() const override { return static_cast<AggrType>(kind); }
  AggrInstance* createEmpty() const override { return Instance::createNew(); }
  AggrInstance* defaultInstance() const override { return const_cast<AggrInstanceDefaultBase*>(this); }

  HxRxValue getHxRxValueByIndex(std::int32_t) const override { return HxRxValue(); }
  void putHxRxValueByIndex(std::int32_t, const HxRxValue&) override {}
  void insertHxRxValueByIndex(std::int32_t, const HxRxValue&) override {}
  bool removeHxRxValueByIndex(std::int32_t) override { return false; }
  std::int32_t getValueBoundByIndex(std::int32_t) override { return 0; }
  void createAggrInstanceByIndex(std::int32_t, Aggr*&) override {}
  bool AddHxRxValue(const HxRxValue&) override { return false; }
  bool RemoveHxRxValue(const HxRxValue&) override { return false; }

protected:
  AggrInstanceDefaultBase() = default;
};

// The one shared default instance of an aggregate class: every handle of that
// class starts bound to it. Built on first use and never destroyed.
template <class T, class Instance, int kind>
class Aggr::AggrInstanceDefault : public Aggr::AggrInstanceDefaultBase<T, Instance, kind>
{
public:
  static AggrInstanceDefault* instance()
  {
    static AggrInstanceDefault* const aggr_instance = new AggrInstanceDefault;
    return aggr_instance;
  }
  ~AggrInstanceDefault() override {}

private:
  AggrInstanceDefault() = default;
};

// The SDAI error that an aggregate raises for an array it cannot take.
constexpr unsigned kUnderlyingSystemError = 1000;
constexpr const char* kTextUnderlyingSystemError = "Underlying system error";

// The error of an index outside an aggregate's bounds.
[[noreturn]] inline void throwIndexInvalid(const char* function)
{
  throw DaiException(Errors::kIndexInvalid, Errors::kTextIndexInvalid, function);
}

// A handle's instance viewed as the given class: 380 when the handle has
// none or one of another class.
template <class Instance>
Instance& instanceOf(const Aggr& aggr);

// The items of a handle; none while it is unset.
template <class Instance>
const typename Instance::Array& itemsOf(const Aggr& aggr)
{
  static const typename Instance::Array none;
  return aggr.isNil() ? none : instanceOf<Instance>(aggr).getArray();
}

template <class Instance>
Instance& instanceOf(const Aggr& aggr)
{
  // Asked once per aggregate field read: the answer is kept per class.
  auto* instance = hxClassCast<Instance>(aggr.instance());
  if (!instance)
    throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
  return *instance;
}
} // namespace HxDAI
