#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "kit/HxAlloc.h"
#include "kit/HxArrayAllocators.h"
#include "kit/HxArrayBuffer.h"
#include "kit/HxError.h"

// The kit's growable array: one pointer to the items of a shared, counted buffer
// (HxArrayBuffer). Copies share the buffer; every change first gives the changing
// array a private copy (copy on write). Empty arrays share the kit's empty buffer
// and allocate nothing; they leave its count alone, so that threads making and
// dropping empty arrays by the million do not contend for its cache line.
// Positions and lengths are unsigned 32-bit.
template <class T, class A = HxObjectsAllocator<T>>
class HxArray
{
  static_assert(alignof(T) <= 16, "items start 16 bytes after the buffer header");

public:
  using size_type = unsigned int;
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  using Buffer = HxArrayBuffer;

  HxArray() : m_pData(itemsOf(emptyBuffer())) {}
  // An array with its own buffer of the given room and grow setting.
  explicit HxArray(size_type physicalLength, int growLength = 8)
      : m_pData(itemsOf(allocate(physicalLength, growLength)))
  {}
  HxArray(std::initializer_list<T> items) : HxArray()
  {
    reserve(size_type(items.size()));
    for (const T& item : items)
      push_back(item);
  }
  HxArray(const HxArray& other) : m_pData(other.m_pData) { addRef(buffer()); }
  HxArray(HxArray&& other) noexcept : m_pData(other.m_pData) { other.m_pData = itemsOf(emptyBuffer()); }
  ~HxArray() { releaseBuffer(buffer()); }

  // Adds a reference to the source's buffer before dropping its own, so that
  // assigning an array to itself is harmless.
  HxArray& operator=(const HxArray& other)
  {
    Buffer* pSource = other.buffer();
    addRef(pSource);
    releaseBuffer(buffer());
    m_pData = itemsOf(pSource);
    return *this;
  }
  HxArray& operator=(HxArray&& other) noexcept
  {
    std::swap(m_pData, other.m_pData);
    return *this;
  }

  size_type length() const { return buffer()->m_nLength; }
  size_type size() const { return length(); }
  bool isEmpty() const { return length() == 0; }
  bool empty() const { return isEmpty(); }
  size_type physicalLength() const { return buffer()->m_nAllocated; }
  size_type capacity() const { return physicalLength(); }
  int growLength() const { return buffer()->m_nGrowBy; }

  // Items are read without copying; writers get a private buffer first.
  const T* asArrayPtr() const { return m_pData; }
  const T* getPtr() const { return m_pData; }
  T* asArrayPtr()
  {
    copy_if_referenced();
    return m_pData;
  }
  const_iterator begin() const { return m_pData; }
  const_iterator end() const { return m_pData + length(); }
  iterator begin()
  {
    if (!isEmpty())
      copy_if_referenced();
    return m_pData;
  }
  iterator end() { return begin() + length(); }

  const T& operator[](size_type index) const { return m_pData[checked(index)]; }
  T& operator[](size_type index) { return at(index); }
  const T& at(size_type index) const { return m_pData[checked(index)]; }
  T& at(size_type index)
  {
    checked(index);
    copy_if_referenced();
    return m_pData[index];
  }
  const T& getAt(size_type index) const { return at(index); }
  HxArray& setAt(size_type index, const T& value)
  {
    checked(index);
    copy_if_referenced();
    m_pData[index] = value;
    return *this;
  }
  const T& first() const { return at(0); }
  T& first() { return at(0); }
  const T& last() const { return at(lastIndex()); }
  T& last() { return at(lastIndex()); }

  void push_back(const T& value)
  {
    size_type n = length();
    if (referenced() || n == physicalLength()) {
      T copy(value); // the item may lie in the buffer that is about to move
      makeRoom(n + 1);
      A::construct(m_pData + n, copy);
    } else {
      A::construct(m_pData + n, value);
    }
    buffer()->m_nLength = n + 1;
  }
  // Takes the item over: a counted one (an instance id) keeps its count as it is.
  void push_back(T&& value)
  {
    size_type n = length();
    if (referenced() || n == physicalLength()) {
      T moved(std::move(value)); // the item may lie in the buffer that is about to move
      makeRoom(n + 1);
      A::construct(m_pData + n, std::move(moved));
    } else {
      A::construct(m_pData + n, std::move(value));
    }
    buffer()->m_nLength = n + 1;
  }
  // Appends and answers the new item's position.
  size_type append(const T& value)
  {
    push_back(value);
    return length() - 1;
  }
  HxArray& append(const HxArray& other)
  {
    HxArray source(other); // keeps the items alive when other is this array
    reserve(length() + source.length());
    for (const T& item : source)
      push_back(item);
    return *this;
  }

  // Inserts before the position; the length itself appends. Above it: HxError 28.
  HxArray& insertAt(size_type index, const T& value)
  {
    size_type n = length();
    if (index == n) {
      push_back(value);
      return *this;
    }
    if (index > n)
      throw HxError(kInvalidIndex);
    T copy(value);
    makeRoom(n + 1);
    A::construct(m_pData + n);
    buffer()->m_nLength = n + 1;
    A::move(m_pData + index + 1, m_pData + index, n - index);
    m_pData[index] = copy;
    return *this;
  }

  // Inserts copies of [first, afterLast) before the position. An inverted range or a
  // position past the end throws HxError 5, even for an empty range. The range may lie in
  // the array itself: the items are those from before the insertion.
  iterator insert(iterator before, const_iterator first, const_iterator afterLast)
  {
    const size_type n = length();
    const std::uintptr_t offset = std::uintptr_t(before) - std::uintptr_t(m_pData);
    const size_type index = size_type(offset / sizeof(T));
    if (std::uintptr_t(afterLast) < std::uintptr_t(first) || offset % sizeof(T) != 0 || offset / sizeof(T) > n)
      throw HxError(kInvalidInput);
    const size_type count = size_type(afterLast - first);
    if (count == 0)
      return m_pData + index;
    // A range from these items stays readable while the array moves to a new buffer.
    HxArray keep;
    if (first >= m_pData && first < m_pData + n)
      keep = *this;
    makeRoom(n + count);
    for (size_type i = 0; i < count; ++i)
      A::construct(m_pData + n + i);
    buffer()->m_nLength = n + count;
    A::move(m_pData + index + count, m_pData + index, n - index);
    for (size_type i = 0; i < count; ++i)
      m_pData[index + i] = first[i];
    return m_pData + index;
  }

  // Removes one item; a position at or beyond the length throws HxError_InvalidIndex.
  HxArray& removeAt(size_type index)
  {
    size_type n = length();
    if (index >= n)
      throw HxError_InvalidIndex();
    if (index < n - 1) {
      copy_if_referenced();
      A::move(m_pData + index, m_pData + index + 1, n - 1 - index);
    }
    resize(n - 1);
    return *this;
  }

  // Removes the items from start to end, both included. start above end or at or
  // beyond the length throws HxError 28; an end beyond the last item means the last.
  HxArray& removeSubArray(size_type start, size_type end)
  {
    size_type n = length();
    if (start > end || start >= n)
      throw HxError(kInvalidIndex);
    end = std::min(end, n - 1);
    copy_if_referenced();
    size_type count = end - start + 1;
    A::move(m_pData + start, m_pData + end + 1, n - end - 1);
    A::destroy(m_pData + n - count, count);
    buffer()->m_nLength = n - count;
    return *this;
  }
  HxArray& removeFirst() { return removeAt(0); }
  HxArray& removeLast() { return removeAt(lastIndex()); }
  // Removes the first item equal to the value at or after start; answers whether one was.
  bool remove(const T& value, size_type start = 0)
  {
    size_type index = 0;
    if (!find(value, index, start))
      return false;
    removeAt(index);
    return true;
  }

  // Empties the array; it keeps (or, when shared, gets) a buffer of its own.
  void clear()
  {
    size_type n = length();
    if (n == 0)
      return;
    copy_if_referenced();
    removeSubArray(0, n - 1);
  }

  // Cuts the array or extends it with new items without a value.
  // (Growth is decided by comparing the lengths themselves: a length 2^31 or more
  // above the current one is growth, which then fails for want of memory.)
  void resize(size_type newLength)
  {
    size_type n = length();
    if (newLength > n) {
      makeRoom(newLength);
      A::constructn(m_pData + n, newLength - n);
    } else if (newLength < n) {
      shrinkTo(newLength);
    }
    buffer()->m_nLength = newLength;
  }

  // Cuts the array or extends it with copies of the value, which may be one of
  // the array's own items.
  void resize(size_type newLength, const T& value)
  {
    size_type n = length();
    if (newLength > n) {
      bool inside = !(&value < m_pData || &value > m_pData + n);
      if (!inside) {
        makeRoom(newLength);
        A::constructn(m_pData + n, newLength - n, value);
      } else {
        // Keeps the buffer that holds the value alive until the copies are made.
        BufferHolder holder;
        if (referenced()) {
          copy_buffer(newLength, false, false);
        } else if (physicalLength() < newLength) {
          holder.hold(buffer());
          copy_buffer(newLength, false, false);
        }
        A::constructn(m_pData + n, newLength - n, value);
      }
    } else if (newLength < n) {
      shrinkTo(newLength);
    }
    buffer()->m_nLength = newLength;
  }

  // Makes room for at least that many items without changing the length.
  void reserve(size_type physicalLength)
  {
    if (referenced())
      copy_buffer(std::max(physicalLength, length()), false, true);
    else if (this->physicalLength() < physicalLength)
      copy_buffer(physicalLength, true, true);
  }
  // Sets the room exactly; fewer than the length cuts the array.
  void setPhysicalLength(size_type physicalLength)
  {
    if (physicalLength < length())
      resize(physicalLength);
    copy_buffer(physicalLength, !referenced(), true);
  }
  // Changes the grow setting; the array gets a private buffer for it.
  void setGrowLength(int growLength)
  {
    if (referenced() || buffer() == emptyBuffer())
      copy_buffer(physicalLength(), false, true);
    buffer()->m_nGrowBy = growLength;
  }

  bool contains(const T& value, size_type start = 0) const
  {
    size_type index = 0;
    return find(value, index, start);
  }
  bool find(const T& value, size_type& foundAt, size_type start = 0) const
  {
    for (size_type i = start; i < length(); ++i) {
      if (m_pData[i] == value) {
        foundAt = i;
        return true;
      }
    }
    return false;
  }
  void reverse()
  {
    if (length() > 1)
      std::reverse(begin(), end());
  }
  void swap(size_type first, size_type second)
  {
    checked(first);
    checked(second);
    copy_if_referenced();
    std::swap(m_pData[first], m_pData[second]);
  }

  bool operator==(const HxArray& other) const
  {
    return length() == other.length() && std::equal(begin(), end(), other.begin());
  }
  bool operator!=(const HxArray& other) const { return !(*this == other); }

  // Gives the array a new private buffer for `requested` items by the capacity rule
  // and copies up to that many items into it. `useRealloc` lets an element policy
  // that allows it resize a private buffer in place; `forcePhysical` asks for
  // exactly `requested`. Fails with HxError 9 before anything changes.
  void copy_buffer(size_type requested, bool useRealloc = false, bool forcePhysical = false)
  {
    Buffer* pOld = buffer();
    size_type room = capacityFor(requested, forcePhysical);
    uint64_t bytes = sizeof(Buffer) + uint64_t(sizeof(T)) * room;
    if (room < requested || bytes > UINT32_MAX)
      throw HxError(kOutOfMemory);
    size_type kept = std::min(pOld->m_nLength, requested);
    if constexpr (A::kUseRealloc) {
      if (useRealloc && pOld != emptyBuffer() && !referenced()) {
        reallocateInPlace(pOld, room, kept, bytes);
        return;
      }
    }
    Buffer* pNew = static_cast<Buffer*>(hxrxAlloc(size_t(bytes)));
    if (!pNew)
      throw HxError(kOutOfMemory);
    initHeader(pNew, pOld->m_nGrowBy, room, kept);
    if (!referenced())
      takeItems(itemsOf(pNew), kept);
    else
      copyItems(itemsOf(pNew), kept);
    m_pData = itemsOf(pNew);
    releaseBuffer(pOld);
  }

  // A private buffer holding all items when the buffer is shared.
  void copy_if_referenced()
  {
    if (referenced())
      copy_buffer(physicalLength(), false, false);
  }

  // An array over a buffer that its owner laid out in storage of its own (the header,
  // then the items) and whose count already holds the owner's reference. That reference
  // keeps the kit from ever giving the buffer back, and any change gives the array a
  // private copy first; the owner keeps the storage while any array shares it.
  static HxArray overOwnedBuffer(Buffer* pBuffer)
  {
    HxArray array;
    addRef(pBuffer);
    releaseBuffer(array.buffer());
    array.m_pData = itemsOf(pBuffer);
    return array;
  }

  // Holders of this array's buffer (for tests and diagnostics).
  int bufferRefs() const { return buffer()->m_nRefCounter.load(); }

private:
  // Holds a reference to a buffer for the length of a call.
  class BufferHolder
  {
  public:
    BufferHolder() : m_pBuffer(emptyBuffer()) { addRef(m_pBuffer); }
    ~BufferHolder() { releaseBuffer(m_pBuffer); }
    void hold(Buffer* pBuffer)
    {
      addRef(pBuffer);
      releaseBuffer(m_pBuffer);
      m_pBuffer = pBuffer;
    }

  private:
    Buffer* m_pBuffer;
  };

  // Copies the first n items into a new buffer; on failure the new buffer is
  // given back and this array is unchanged.
  void copyItems(T* pNew, size_type n)
  {
    try {
      A::copyConstruct(pNew, m_pData, n);
    } catch (...) {
      hxrxFree(reinterpret_cast<Buffer*>(pNew) - 1);
      throw;
    }
  }

  // No other array sees this buffer's items: they move over instead of being
  // copied and destroyed, so that counted items (instance ids) are not counted
  // up and down again, each in its own cache line, whenever a buffer grows.
  void takeItems(T* pNew, size_type n)
  {
    if constexpr (!std::is_trivially_copyable_v<T> && std::is_nothrow_move_constructible_v<T>) {
      for (size_type i = 0; i < n; ++i)
        A::construct(pNew + i, std::move(m_pData[i]));
    } else {
      copyItems(pNew, n);
    }
  }

  static Buffer* emptyBuffer() { return &HxArrayBuffer::g_empty_array_buffer; }
  static T* itemsOf(Buffer* pBuffer) { return reinterpret_cast<T*>(pBuffer + 1); }
  Buffer* buffer() const { return reinterpret_cast<Buffer*>(m_pData) - 1; }
  // The shared empty buffer is not counted: it is never given back, and it always
  // counts as shared, so that a write to an array on it gives that array a buffer
  // of its own first.
  static void addRef(Buffer* pBuffer)
  {
    if (pBuffer != emptyBuffer())
      pBuffer->m_nRefCounter.fetch_add(1, std::memory_order_relaxed);
  }
  // A plain load: the release of the last other holder (acquire-release) comes
  // before any write that follows a count of 1.
  bool referenced() const
  {
    const Buffer* pBuffer = buffer();
    return pBuffer == emptyBuffer() || pBuffer->m_nRefCounter.load(std::memory_order_acquire) > 1;
  }

  // Drops one reference; the last one of a buffer other than the shared empty one
  // destroys its items, the last first, and gives the buffer back.
  static void releaseBuffer(Buffer* pBuffer)
  {
    if (pBuffer == emptyBuffer())
      return;
    if (pBuffer->m_nRefCounter.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      A::destroy(itemsOf(pBuffer), pBuffer->m_nLength);
      hxrxFree(pBuffer);
    }
  }

  static void initHeader(Buffer* pBuffer, int growBy, size_type room, size_type length)
  {
    // A plain first count: no other thread sees the buffer yet, and a locked
    // exchange would wait here for the new block's line.
    ::new (&pBuffer->m_nRefCounter) std::atomic<int>(1);
    pBuffer->m_nGrowBy = growBy;
    pBuffer->m_nAllocated = room;
    pBuffer->m_nLength = length;
  }

  static Buffer* allocate(size_type room, int growBy)
  {
    uint64_t bytes = sizeof(Buffer) + uint64_t(sizeof(T)) * room;
    if (bytes > UINT32_MAX)
      throw HxError(kOutOfMemory);
    Buffer* pBuffer = static_cast<Buffer*>(hxrxAlloc(size_t(bytes)));
    if (!pBuffer)
      throw HxError(kOutOfMemory);
    initHeader(pBuffer, growBy, room, 0);
    return pBuffer;
  }

  // The capacity rule: exact, rounded up to the grow step, or grown by a
  // percentage of the current length, in unsigned 32-bit arithmetic.
  size_type capacityFor(size_type requested, bool forcePhysical) const
  {
    if (forcePhysical)
      return requested;
    int growBy = buffer()->m_nGrowBy;
    if (growBy > 0) {
      size_type step = size_type(growBy);
      size_type top = requested + step - 1;
      return top - top % step;
    }
    size_type n = length();
    size_type percent = size_type(0) - size_type(growBy); // the negation, without overflow
    size_type grown = n + n * percent / 100;
    return std::max(grown, requested);
  }

  void reallocateInPlace(Buffer* pOld, size_type room, size_type kept, uint64_t bytes)
  {
    size_t oldBytes = sizeof(Buffer) + sizeof(T) * size_t(pOld->m_nAllocated);
    Buffer* pNew = static_cast<Buffer*>(hxrxRealloc(pOld, size_t(bytes), oldBytes));
    if (!pNew)
      throw HxError(kOutOfMemory);
    pNew->m_nAllocated = room;
    pNew->m_nLength = kept;
    m_pData = itemsOf(pNew);
  }

  // Room for `needed` items: a private copy when shared, a larger buffer when full.
  void makeRoom(size_type needed)
  {
    if (referenced())
      copy_buffer(needed, false, false);
    else if (physicalLength() < needed)
      copy_buffer(needed, true, false);
  }

  void shrinkTo(size_type newLength)
  {
    if (referenced())
      copy_buffer(newLength, false, false);
    else
      A::destroy(m_pData + newLength, length() - newLength);
  }

  size_type checked(size_type index) const
  {
    if (index >= length())
      throw HxError_InvalidIndex();
    return index;
  }
  size_type lastIndex() const
  {
    if (isEmpty())
      throw HxError_InvalidIndex();
    return length() - 1;
  }

  T* m_pData;
};
