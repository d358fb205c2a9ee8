#pragma once
// Growable array of trivially copyable elements with a signed grow length: a positive
// value rounds a new capacity up to a multiple of it, a negative value grows by that
// percentage of the current length, never to less than what is needed.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "format/SrVisError.h"

template <class T>
class HxSrVisWrVector {
  static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");

 public:
  using value_type = T;

  HxSrVisWrVector() = default;
  explicit HxSrVisWrVector(int32_t growLength) : m_grow(growLength) {}
  ~HxSrVisWrVector() { std::free(m_data); }
  HxSrVisWrVector(const HxSrVisWrVector&) = delete;
  HxSrVisWrVector& operator=(const HxSrVisWrVector&) = delete;

  uint32_t size() const { return m_length; }
  uint32_t capacity() const { return m_capacity; }
  bool empty() const { return m_length == 0; }
  int32_t growLength() const { return m_grow; }
  void setGrowLength(int32_t grow) { m_grow = grow; }
  T* data() { return m_data; }
  const T* data() const { return m_data; }
  T& operator[](uint32_t i) { return m_data[i]; }
  const T& operator[](uint32_t i) const { return m_data[i]; }
  T& back() { return m_data[m_length - 1]; }
  const T& back() const { return m_data[m_length - 1]; }

  // Sets the logical length; new elements are left as the storage holds them.
  void resize(uint32_t length) {
    if (length > m_capacity) growTo(length);
    m_length = length;
  }
  void append(const T* values, uint32_t count) {
    if (count == 0) return;
    const uint32_t at = m_length;
    resize(checkedSum(at, count));
    std::memcpy(m_data + at, values, size_t(count) * sizeof(T));
  }
  void push_back(const T& value) { append(&value, 1); }
  void clear() { m_length = 0; }
  // Reallocates to exactly the given capacity (0 frees), keeping what fits.
  void setCapacity(uint32_t capacity) {
    if (capacity == m_capacity) return;
    reallocate(capacity);
    if (m_length > capacity) m_length = capacity;
  }
  // Makes room for n further elements without changing the length.
  void reserveMore(uint32_t n) {
    uint64_t want = uint64_t(m_length) + n;
    if (m_capacity >= want) return;
    if (m_grow > 0) {
      want = (want + m_grow - 1) / uint64_t(m_grow) * uint64_t(m_grow);
    } else if (m_length) {
      const uint64_t grown = m_length + uint64_t(m_length) * uint64_t(-int64_t(m_grow)) / 100;
      if (grown > want) want = grown;
    }
    if (m_capacity >= want) return;
    if (want > 0xFFFFFFFFu) hxSrVisFail(kSrVisOutOfMemory);
    reallocate(uint32_t(want));
  }
  uint64_t byteCapacity() const { return uint64_t(m_capacity) * sizeof(T); }

 private:
  static uint32_t checkedSum(uint32_t a, uint32_t b) {
    if (uint64_t(a) + b > 0xFFFFFFFFu) hxSrVisFail(kSrVisOutOfMemory);
    return a + b;
  }
  void growTo(uint32_t needed) {
    uint64_t target = needed;
    if (m_grow > 0) {
      target = (uint64_t(needed) + m_grow - 1) / uint64_t(m_grow) * uint64_t(m_grow);
    } else if (m_grow < 0) {
      const uint64_t proportional = m_length + uint64_t(m_length) * uint64_t(-int64_t(m_grow)) / 100;
      if (proportional > target) target = proportional;
    }
    if (target > 0xFFFFFFFFu) target = needed;
    reallocate(uint32_t(target));
  }
  void reallocate(uint32_t capacity) {
    if (capacity == 0) {
      std::free(m_data);
      m_data = nullptr;
      m_capacity = 0;
      return;
    }
    if (uint64_t(capacity) * sizeof(T) > SIZE_MAX / 2) hxSrVisFail(kSrVisOutOfMemory);
    void* data = std::realloc(m_data, size_t(capacity) * sizeof(T));
    if (!data) hxSrVisFail(kSrVisOutOfMemory);
    m_data = static_cast<T*>(data);
    m_capacity = capacity;
  }

  T* m_data = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_length = 0;
  int32_t m_grow = -200;
};
