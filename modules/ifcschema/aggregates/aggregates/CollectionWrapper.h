#pragma once
#include <algorithm>
#include <type_traits>

#include "aggregates/AggrItems.h"
#include "kit/HxArray.h"
#include "kit/HxError.h"

namespace HxDAI {
// The member array of an aggregate instance, with the edits the instances
// share: sharing another array's buffer, putting SET members in order, and
// replacing or removing a member by position or by value. The wrapper owns
// the nested aggregates its members point to (a LIST OF LIST's rows): a row
// that is overwritten, removed, cut off, cleared or dropped is deleted.
template <class T>
class CollectionWrapper : public HxArray<T, HxObjectsAllocator<T>>
{
public:
  using Array = HxArray<T, HxObjectsAllocator<T>>;
  using size_type = typename Array::size_type;
  using Array::Array;
  using Array::operator=;
  using Array::resize;

  CollectionWrapper() = default;
  // Two wrappers on one buffer would both delete its rows.
  CollectionWrapper(const CollectionWrapper&) = delete;
  CollectionWrapper& operator=(const CollectionWrapper&) = delete;
  ~CollectionWrapper()
  {
    if constexpr (kOwnsItems) {
      for (const T& item : static_cast<const Array&>(*this))
        AggrOwnership<T>::release(item);
    }
  }

  // Drops the present members, then shares the given array's buffer: both
  // hold the same members until either is written, and the wrapper owns the
  // rows the given array points to.
  void setCollection(const Array& items)
  {
    disposeFrom(0);
    Array::operator=(items);
  }

  // Replaces the member at a position, deleting the row it held.
  void setValue(size_type index, const T& item)
  {
    if (index >= this->size())
      throw HxError_InvalidIndex();
    dispose(index);
    this->setAt(index, item);
  }

  // Cuts the members (deleting the rows cut off) or extends them with the fill.
  void resize(size_type length, const T& fill)
  {
    disposeFrom(length);
    Array::resize(length, fill);
  }

  void clear()
  {
    disposeFrom(0);
    Array::clear();
  }

  // Sorts the members ascending and keeps the first of each run of equal ones.
  void sortAndRemoveDuplicates()
  {
    if (this->empty())
      return;
    T* begin = this->asArrayPtr();
    T* end = begin + this->size();
    std::sort(begin, end, AggrItem<T>::less);
    T* kept = std::unique(begin, end, AggrItem<T>::same);
    if (kept != end)
      this->removeSubArray(static_cast<size_type>(kept - begin), this->size() - 1);
  }

  // Removes the member at a position; a position past the last member is an
  // error, not a no-op.
  void removeByIndex(size_type index)
  {
    if (index >= this->size())
      throw HxError_InvalidIndex();
    dispose(index);
    this->removeAt(index);
  }

  // Removes the first member equal to the given one; false when none is.
  bool removeByValue(const T& item)
  {
    for (size_type i = 0; i < this->size(); ++i) {
      if (AggrItem<T>::same((*this)[i], item)) {
        this->removeAt(i);
        return true;
      }
    }
    return false;
  }

private:
  // Only rows are owned; other members need nothing, and are not touched (a
  // shared buffer stays shared).
  static constexpr bool kOwnsItems = std::is_same<T, Aggr*>::value;

  void dispose(size_type index)
  {
    if constexpr (kOwnsItems) {
      AggrOwnership<T>::release(this->at(index));
      this->at(index) = AggrItem<T>::unset();
    }
  }
  void disposeFrom(size_type first)
  {
    for (size_type i = first; kOwnsItems && i < this->size(); ++i)
      dispose(i);
  }
};
} // namespace HxDAI
