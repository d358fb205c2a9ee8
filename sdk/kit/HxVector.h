/*
 * Keeps the items in one block from the kit allocator, of which only the first m_logicalLength
 * slots hold constructed items. Methods that add items get the room from reallocate, construct in
 * the free slots and then raise the length; those that remove some slide the tail down, destroy
 * the slots left over and lower the length. Indexed access goes through checked, which throws for
 * an index at or past the length. Pointers, references and iterators into the vector don't outlive
 * a reallocation.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "kit/HxAlloc.h"
#include "kit/HxArrayAllocators.h"
#include "kit/HxError.h"

// The kit's unshared growable array: it owns its items outright (no copy on write)
// and grows by the same rule as HxArray: a positive grow step rounds the room up to
// a multiple of it, zero or a negative one grows by that percentage of the length.
// Allocation failure throws HxError 9 and leaves the vector as it was.
template <class T, class A = HxObjectsAllocator<T> >
class HxVector {
public:
  using size_type = unsigned int;
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  explicit HxVector(size_type physicalLength = 0, int growLength = -200) : m_growLength(growLength)
  {
    // Zero room allocates nothing: the pointer stays null and begin() equals end().
    if (physicalLength)
      reallocate(physicalLength, false, true);
  }
  HxVector(std::initializer_list<T> items) : HxVector(size_type(items.size()))
  {
    // The delegated constructor has made exactly this much room, so nothing is reallocated here.
    // As it has also completed, the destructor runs if copying an item throws.
    insert(end(), items.begin(), items.end());
  }
  HxVector(const HxVector& other) : m_growLength(other.m_growLength) { insert(end(), other.begin(), other.end()); }
  // The fields start from their defaults, so the source ends up empty, with a grow setting of
  // -200.
  HxVector(HxVector&& other) noexcept { swapWith(other); }
  ~HxVector() { freeAll(); }

  HxVector& operator=(const HxVector& other)
  {
    if (this != &other) {
      // The copy is made before anything changes, so a failure leaves this vector as it was. The
      // old items go with `copy` at the end of the block. The grow setting is taken over too.
      HxVector copy(other);
      swapWith(copy);
    }
    return *this;
  }
  HxVector& operator=(HxVector&& other) noexcept
  {
    // The source is not emptied: it receives this vector's old items and keeps them until it is
    // changed or destroyed.
    swapWith(other);
    return *this;
  }

  size_type length() const { return m_logicalLength; }
  size_type size() const { return m_logicalLength; }
  bool isEmpty() const { return m_logicalLength == 0; }
  bool empty() const { return isEmpty(); }
  size_type physicalLength() const { return m_physicalLength; }
  int growLength() const { return m_growLength; }
  void setGrowLength(int growLength) { m_growLength = growLength; }

  T* asArrayPtr() { return m_pData; }
  const T* asArrayPtr() const { return m_pData; }
  const T* getPtr() const { return m_pData; }
  iterator begin() { return m_pData; }
  iterator end() { return m_pData + m_logicalLength; }
  const_iterator begin() const { return m_pData; }
  const_iterator end() const { return m_pData + m_logicalLength; }

  T& operator[](size_type index) { return m_pData[checked(index)]; }
  const T& operator[](size_type index) const { return m_pData[checked(index)]; }
  T& at(size_type index) { return m_pData[checked(index)]; }
  const T& at(size_type index) const { return m_pData[checked(index)]; }
  const T& getAt(size_type index) const { return at(index); }
  void setAt(size_type index, const T& value) { at(index) = value; }
  T& first() { return at(0); }
  const T& first() const { return at(0); }
  T& last() { return at(lastIndex()); }
  const T& last() const { return at(lastIndex()); }

  void push_back(const T& value)
  {
    if (m_logicalLength == m_physicalLength) {
      T copy(value); // the value may be one of the items that are about to move
      reallocate(m_logicalLength + 1, true, false);
      A::construct(m_pData + m_logicalLength, copy);
    } else {
      A::construct(m_pData + m_logicalLength, value);
    }
    // Raised only once the item stands, so a constructor that throws leaves no unconstructed slot
    // counted.
    ++m_logicalLength;
  }
  size_type append(const T& value)
  {
    push_back(value);
    return m_logicalLength - 1;
  }

  // Inserts copies of [first, last) before `before`; the range must not lie in this vector.
  void insert(iterator before, const T* first, const T* last)
  {
    // Taken as an index at once, because reallocate may move the block and leave `before`
    // dangling.
    size_type index = size_type(before - m_pData);
    if (index > m_logicalLength)
      throw HxError(kInvalidIndex);
    size_type count = size_type(last - first);
    if (count == 0)
      return;
    size_type n = m_logicalLength;
    // The sum is 32 bits wide; one that wraps around would look like enough room.
    if (n + count < n)
      throw HxError(kOutOfMemory);
    if (n + count > m_physicalLength)
      reallocate(n + count, true, false);
    // Inserting x, y at 1 into a, b, c: slots 3 and 4 are constructed, the two items from 1 move
    // to 3, giving a, b, c, b, c, and the copy over slots 1 and 2 gives a, x, y, b, c. The length
    // is raised before the moves, so that the new slots are destroyed even if an assignment
    // throws.
    A::constructn(m_pData + n, count);
    m_logicalLength = n + count;
    A::move(m_pData + index + count, m_pData + index, n - index);
    std::copy(first, last, m_pData + index);
  }
  void insertAt(size_type index, const T& value)
  {
    // insert must not be given a range inside this vector, and the value may be one of its items.
    T copy(value);
    insert(m_pData + index, &copy, &copy + 1);
  }
  void removeAt(size_type index)
  {
    checked(index);
    // Removing index 1 of a, b, c, d moves two items down, giving a, c, d, d; the last slot is
    // then destroyed. For the last item nothing moves.
    A::move(m_pData + index, m_pData + index + 1, m_logicalLength - index - 1);
    A::destroy(m_pData + m_logicalLength - 1, 1);
    --m_logicalLength;
  }
  void removeSubArray(size_type start, size_type end)
  {
    if (start > end || start >= m_logicalLength)
      throw HxError(kInvalidIndex);
    // `end` is inclusive and may lie past the last item: with five items, 1 to 9 becomes 1 to 4
    // and removes four.
    end = std::min(end, m_logicalLength - 1);
    size_type count = end - start + 1;
    A::move(m_pData + start, m_pData + end + 1, m_logicalLength - end - 1);
    A::destroy(m_pData + m_logicalLength - count, count);
    m_logicalLength -= count;
  }
  void removeLast() { removeAt(lastIndex()); }

  void clear()
  {
    // The block and its room are kept for the items to come.
    A::destroy(m_pData, m_logicalLength);
    m_logicalLength = 0;
  }
  void resize(size_type newLength)
  {
    if (newLength > m_logicalLength) {
      if (newLength > m_physicalLength)
        reallocate(newLength, true, false);
      A::constructn(m_pData + m_logicalLength, newLength - m_logicalLength);
    } else {
      A::destroy(m_pData + newLength, m_logicalLength - newLength);
    }
    m_logicalLength = newLength;
  }
  void resize(size_type newLength, const T& value)
  {
    if (newLength > m_logicalLength) {
      // Copied first, since the value may be an item of this vector and the block may move.
      T copy(value);
      if (newLength > m_physicalLength)
        reallocate(newLength, true, false);
      A::constructn(m_pData + m_logicalLength, newLength - m_logicalLength, copy);
    } else {
      A::destroy(m_pData + newLength, m_logicalLength - newLength);
    }
    m_logicalLength = newLength;
  }
  void reserve(size_type physicalLength)
  {
    if (physicalLength > m_physicalLength)
      reallocate(physicalLength, true, true);
  }
  void setPhysicalLength(size_type physicalLength)
  {
    // Items beyond the new room are destroyed before the block shrinks.
    if (physicalLength < m_logicalLength)
      resize(physicalLength);
    reallocate(physicalLength, true, true);
  }

  bool contains(const T& value) const { return std::find(begin(), end(), value) != end(); }
  bool operator==(const HxVector& other) const
  {
    // The lengths go first: std::equal reads as many items from the other vector as this one has.
    return length() == other.length() && std::equal(begin(), end(), other.begin());
  }
  bool operator!=(const HxVector& other) const { return !(*this == other); }

  // Gives the vector room for `requested` items by the growth rule (exactly that
  // many with `forcePhysical`), keeping up to that many items.
  void reallocate(size_type requested, bool useRealloc = true, bool forcePhysical = false)
  {
    size_type room = forcePhysical ? requested : grownRoom(requested);
    // Worked out in 64 bits, so the product can't wrap. With items of 8 bytes, 536870911 fit in
    // 4294967288 bytes; one more needs 4294967296, which is over the limit.
    uint64_t bytes = uint64_t(sizeof(T)) * room;
    if (room < requested || bytes > UINT32_MAX)
      throw HxError(kOutOfMemory);
    size_type kept = std::min(m_logicalLength, requested);
    if constexpr (A::kUseRealloc) {
      if (useRealloc && m_pData) {
        T* pData = static_cast<T*>(hxrxRealloc(m_pData, size_t(bytes), sizeof(T) * size_t(m_physicalLength)));
        if (!pData)
          throw HxError(kOutOfMemory);
        m_pData = pData;
        m_physicalLength = room;
        m_logicalLength = kept;
        return;
      }
    }
    T* pData = static_cast<T*>(hxrxAlloc(size_t(bytes)));
    if (!pData)
      throw HxError(kOutOfMemory);
    try {
      // The old block stays whole until every item is copied; if one copy throws, only the new
      // block is freed.
      A::copyConstruct(pData, m_pData, kept);
    } catch (...) {
      hxrxFree(pData);
      throw;
    }
    // This zeroes both lengths, which is why `kept` was worked out beforehand.
    freeAll();
    m_pData = pData;
    m_physicalLength = room;
    m_logicalLength = kept;
  }

private:
  size_type grownRoom(size_type requested) const
  {
    if (m_growLength > 0) {
      size_type step = size_type(m_growLength);
      // With a step of 8, 9 gives a top of 16 and stays 16, while 8 gives 15 and comes down to 8.
      // Where the sum wraps, the result is below the request and reallocate throws.
      size_type top = requested + step - 1;
      return top - top % step;
    }
    size_type n = m_logicalLength;
    size_type percent = size_type(0) - size_type(m_growLength); // the negation, without overflow
    // At -200 a full vector triples: 1, 3, 9, 27. Zero percent, or an empty vector, gives just the
    // request.
    return std::max(size_type(n + n * percent / 100), requested);
  }

  void freeAll()
  {
    A::destroy(m_pData, m_logicalLength);
    hxrxFree(m_pData);
    m_pData = nullptr;
    m_logicalLength = m_physicalLength = 0;
  }

  void swapWith(HxVector& other) noexcept
  {
    std::swap(m_pData, other.m_pData);
    std::swap(m_physicalLength, other.m_physicalLength);
    std::swap(m_logicalLength, other.m_logicalLength);
    std::swap(m_growLength, other.m_growLength);
  }

  size_type checked(size_type index) const
  {
    if (index >= m_logicalLength)
      throw HxError_InvalidIndex();
    return index;
  }
  size_type lastIndex() const
  {
    // Without this, 0 - 1 would wrap to 4294967295.
    if (isEmpty())
      throw HxError_InvalidIndex();
    return m_logicalLength - 1;
  }

  T* m_pData = nullptr;
  size_type m_physicalLength = 0;
  // Never above m_physicalLength; slots from here on hold no items.
  size_type m_logicalLength = 0;
  int m_growLength = -200;
};
