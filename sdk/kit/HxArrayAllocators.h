#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Element policies of HxArray and HxVector: how items are made, copied, moved
// within one buffer and destroyed. Counts are unsigned 32-bit, like array lengths.

// Items handled one by one through their own constructors, assignment and
// destructor. Buffers are never reallocated in place. Plainly copyable items are
// copied in blocks.
template <class T>
struct HxObjectsAllocator
{
  using size_type = unsigned int;
  static constexpr bool kUseRealloc = false;

  static void construct(T* p) { ::new (static_cast<void*>(p)) T(); }
  static void construct(T* p, const T& value) { ::new (static_cast<void*>(p)) T(value); }
  static void construct(T* p, T&& value) { ::new (static_cast<void*>(p)) T(std::move(value)); }

  // Slots n-1 down to 0, the highest first.
  static void constructn(T* p, size_type n)
  {
    size_type made = 0;
    try {
      for (; made < n; ++made)
        construct(p + (n - 1 - made));
    } catch (...) {
      destroyTop(p, n, made);
      throw;
    }
  }
  static void constructn(T* p, size_type n, const T& value)
  {
    size_type made = 0;
    try {
      for (; made < n; ++made)
        construct(p + (n - 1 - made), value);
    } catch (...) {
      destroyTop(p, n, made);
      throw;
    }
  }

  // Copies into raw memory, lowest first; on failure nothing stays constructed.
  static void copyConstruct(T* dst, const T* src, size_type n)
  {
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (n)
        std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T) * n);
    } else {
      size_type made = 0;
      try {
        for (; made < n; ++made)
          construct(dst + made, src[made]);
      } catch (...) {
        destroy(dst, made);
        throw;
      }
    }
  }

  // Moves live items within one buffer by assignment, in the direction that
  // never overwrites an item before it was moved.
  static void move(T* dst, const T* src, size_type n)
  {
    if (dst < src) {
      for (size_type i = 0; i < n; ++i)
        dst[i] = src[i];
    } else if (dst > src) {
      for (size_type i = n; i > 0; --i)
        dst[i - 1] = src[i - 1];
    }
  }

  // The last first.
  static void destroy(T* p, size_type n)
  {
    while (n > 0)
      p[--n].~T();
  }

private:
  static void destroyTop(T* p, size_type n, size_type made)
  {
    for (size_type i = 0; i < made; ++i)
      p[n - made + i].~T();
  }
};

// Plain bytes: items are copied and moved with memcpy/memmove and need no
// destruction; buffers may be reallocated in place.
template <class T>
struct HxMemoryAllocator
{
  static_assert(std::is_trivially_copyable_v<T>, "HxMemoryAllocator holds plainly copyable items only");
  using size_type = unsigned int;
  static constexpr bool kUseRealloc = true;

  static void construct(T* p) { ::new (static_cast<void*>(p)) T(); }
  static void construct(T* p, const T& value) { std::memcpy(static_cast<void*>(p), &value, sizeof(T)); }
  static void constructn(T* p, size_type n)
  {
    while (n > 0)
      construct(p + --n);
  }
  static void constructn(T* p, size_type n, const T& value)
  {
    while (n > 0)
      construct(p + --n, value);
  }
  static void copyConstruct(T* dst, const T* src, size_type n)
  {
    if (n)
      std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T) * n);
  }
  static void move(T* dst, const T* src, size_type n)
  {
    if (n)
      std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T) * n);
  }
  static void destroy(T*, size_type) {}
};
