#pragma once
#include <climits>

#include "aggregates/AggrList.h"

namespace HxDAI
{
// An ARRAY instance: fixed bounds; storing past the last member grows the
// items, the new ones unset; removing unsets, an array never loses a place.
template <class T, std::int32_t Lower = 0, std::int32_t Upper = INT_MAX>
class ArrayInstance : public AggrOrdered::AggrOrderedInstance<T>
{
public:
  static Aggr::AggrInstance* createNew() { return new ArrayInstance(); }

  std::int32_t getLowerBound() const override { return Lower; }
  std::int32_t getUpperBound() const override { return Upper; }
  AggrType aggrType() const override { return kArray; }
  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;

  void putByIndex(std::int32_t index, const T& item) override
  {
    const std::uint32_t at = boundedPosition(index);
    if (at >= this->m_array.size())
      this->m_array.resize(at + 1, AggrItem<T>::unset());
    this->m_array.setAt(at, item);
  }
  void insertByIndex(std::int32_t, const T&) override { notSupported("insertHxRxValueByIndex"); }
  bool removeHxRxValueByIndex(std::int32_t index) override
  {
    this->m_array.setAt(this->position(index), AggrItem<T>::unset());
    return true;
  }
  // An array cannot hold more members than its bounds allow.
  void checkArrayBeforeSet(const typename AggrOrdered::AggrOrderedInstance<T>::Array& items) const override
  {
    if (static_cast<std::int64_t>(items.size()) > static_cast<std::int64_t>(Upper) - Lower + 1)
      throw DaiException(kUnderlyingSystemError, kTextUnderlyingSystemError,
                         "checkArrayBeforeSet");
  }
  // The indexes in use: from the lower bound to the last member held.
  std::int32_t getUpperIndex() const
  {
    return this->m_array.isEmpty() ? Lower : Lower + static_cast<std::int32_t>(this->m_array.size()) - 1;
  }

private:
  static std::uint32_t boundedPosition(std::int32_t index)
  {
    if (index < Lower || index > Upper)
      throwIndexInvalid("indexCheck");
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(index) - Lower);
  }
  [[noreturn]] static void notSupported(const char* function)
  {
    throw DaiException(Errors::kFunctionNotAvailable, Errors::kTextExpressionNotSupported, function);
  }
};

template <class T, std::int32_t Lower = 0, std::int32_t Upper = INT_MAX>
class ArrayBounded : public AggrHandle<T, ArrayInstance<T, Lower, Upper>, kArray>
{
  using Handle = AggrHandle<T, ArrayInstance<T, Lower, Upper>, kArray>;

public:
  using typename Handle::Instance;

  const T& getByIndex(std::int32_t index) const { return instanceOf<Instance>(*this).getByIndex(index); }
  void putByIndex(std::int32_t index, const T& item) { this->own().putByIndex(index, item); }
};

// A handle on an ARRAY of T with the widest bounds.
template <class T>
class Array : public ArrayBounded<T>
{
};

template <class T, std::int32_t Lower, std::int32_t Upper>
Aggr::AggrInstance* ArrayInstance<T, Lower, Upper>::defaultInstance() const
{
  return ArrayBounded<T, Lower, Upper>::Default::instance();
}
}
