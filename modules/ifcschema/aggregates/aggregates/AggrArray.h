#pragma once
#include <climits>

#include "aggregates/AggrList.h"

namespace HxDAI {
template <class T>
class Array;

// An ARRAY instance: fixed bounds; storing past the last member grows the
// items, the new ones unset; removing unsets, an array never loses a place.
// This one has the widest bounds; BoundedArrayInstance narrows them.
template <class T>
class ArrayInstance : public AggrOrdered::AggrOrderedInstance<T>
{
public:
  using Array = typename AggrOrdered::AggrOrderedInstance<T>::Array;

  static Aggr::AggrInstance* createNew() { return new ArrayInstance(); }

  std::int32_t getLowerBound() const override { return 0; }
  std::int32_t getUpperBound() const override { return INT_MAX; }
  AggrType aggrType() const override { return kArray; }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
  HxSharedPtr<Iterator> createIterator(Aggr& aggr) override
  {
    return createIteratorCollection<HxDAI::Array<T>, T>(aggr);
  }
  HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const override
  {
    return createConstIteratorCollection<HxDAI::Array<T>, T>(aggr);
  }

  // Members keep their places: none is put in between, whatever the value.
  void insertByIndex(std::int32_t, const T&) override { notSupported("insertHxRxValueByIndex"); }
  void insertHxRxValueByIndex(std::int32_t, const HxRxValue&) override { notSupported("insertHxRxValueByIndex"); }
  // Positions count from the lower bound; an index below it has none.
  std::uint32_t toInternalIndex(std::int32_t index) const override
  {
    if (index < getLowerBound())
      throwIndexInvalid("toInternalIndex");
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(index) - getLowerBound());
  }
  // Unsets the member at the index: an array never loses a place. An index within the
  // bounds past the members held has no member to unset (HxError_InvalidIndex).
  void unsetValueByIndex(std::int32_t index)
  {
    this->m_array.setValue(this->boundedPosition(index), AggrItem<T>::unset());
  }
  bool removeHxRxValueByIndex(std::int32_t index) override
  {
    unsetValueByIndex(index);
    return true;
  }
  // An array cannot hold more members than its bounds allow.
  void checkArrayBeforeSet(const Array& items) const override
  {
    if (static_cast<std::int64_t>(items.size()) > static_cast<std::int64_t>(getUpperBound()) - getLowerBound() + 1)
      throw DaiException(kUnderlyingSystemError, kTextUnderlyingSystemError, "checkArrayBeforeSet");
  }
  // The indexes in use: from the lower bound to the last member held.
  std::int32_t getLowerIndex() const { return getLowerBound(); }
  std::int32_t getUpperIndex() const
  {
    const std::int32_t lower = getLowerBound();
    return this->m_array.isEmpty() ? lower : lower + static_cast<std::int32_t>(this->m_array.size()) - 1;
  }

private:
  [[noreturn]] static void notSupported(const char* function)
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupported, function);
  }
};

// An ARRAY instance with the bounds its attribute declares.
template <class T, std::int32_t Lower, std::int32_t Upper>
class BoundedArrayInstance : public ArrayInstance<T>
{
public:
  static Aggr::AggrInstance* createNew() { return new BoundedArrayInstance(); }

  std::int32_t getLowerBound() const override { return Lower; }
  std::int32_t getUpperBound() const override { return Upper; }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;
};

// A handle on an ARRAY of T with the widest bounds.
template <class T>
class Array : public AggrHandle<T, ArrayInstance<T>, kArray>
{
  using Handle = AggrHandle<T, ArrayInstance<T>, kArray>;

public:
  using Handle::Handle;
  using typename Handle::Instance;

  const T& getByIndex(std::int32_t index) const { return instanceOf<Instance>(*this).getByIndex(index); }
  void putByIndex(std::int32_t index, const T& item) { this->own().putByIndex(index, item); }
};

// A handle on an ARRAY of T with declared bounds: an Array whose instances
// keep to them.
template <class T, std::int32_t Lower = 0, std::int32_t Upper = INT_MAX>
class ArrayBounded : public Array<T>
{
public:
  using Instance = BoundedArrayInstance<T, Lower, Upper>;
  using ArrayBoundedInstance = Instance;
  using Default = Aggr::AggrInstanceDefault<T, Instance, kArray>;

  ArrayBounded() : Array<T>(Default::instance()) {}
};

template <class T>
Aggr::AggrInstance* ArrayInstance<T>::defaultInstance() const
{
  return HxDAI::Array<T>::Default::instance();
}

template <class T, std::int32_t Lower, std::int32_t Upper>
Aggr::AggrInstance* BoundedArrayInstance<T, Lower, Upper>::defaultInstance() const
{
  return ArrayBounded<T, Lower, Upper>::Default::instance();
}
} // namespace HxDAI
