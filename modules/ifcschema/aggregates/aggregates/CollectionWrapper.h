#pragma once
#include <algorithm>

#include "aggregates/AggrItems.h"
#include "kit/HxArray.h"
#include "kit/HxError.h"

namespace HxDAI {
// The member array of an aggregate instance, with the edits the instances
// share: sharing another array's buffer, putting SET members in order, and
// removing a member by position or by value.
template <class T>
class CollectionWrapper : public HxArray<T, HxObjectsAllocator<T>>
{
public:
  using Array = HxArray<T, HxObjectsAllocator<T>>;
  using size_type = typename Array::size_type;
  using Array::Array;
  using Array::operator=;

  // Shares the given array's buffer and gives up its own; both hold the same
  // members until either is written.
  void setCollection(const Array& items) { Array::operator=(items); }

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
};
} // namespace HxDAI
