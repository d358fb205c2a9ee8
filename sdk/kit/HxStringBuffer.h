#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "kit/HxAlloc.h"
#include "kit/HxKitExport.h"

// Shared, reference-counted character buffer behind HxString and HxAnsiString.
// A string object is one pointer to such a buffer; copies share it, writers copy
// it first when it is shared. The empty buffer of each character type is static and
// is marked by a capacity of 0, so it is never given back whichever library drops it.
template <class CharT>
struct HxStringBuffer {
  std::atomic<int> refs;
  uint32_t length;
  uint32_t capacity;
  CharT chars[1];

  // The one empty buffer of the process (kept in the kit library, so that no string
  // can point into a module that was unloaded).
  static HxStringBuffer* empty();

  bool isStatic() const { return capacity == 0; }

  // A private buffer with room for `capacity` characters and the terminating zero.
  static HxStringBuffer* create(size_t capacity)
  {
    if (capacity == 0)
      return empty();
    if (capacity > (UINT32_MAX - sizeof(HxStringBuffer)) / sizeof(CharT))
      throw std::bad_alloc();
    void* block = hxrxAlloc(sizeof(HxStringBuffer) + capacity * sizeof(CharT));
    if (!block)
      throw std::bad_alloc();
    HxStringBuffer* buffer = static_cast<HxStringBuffer*>(block);
    new (&buffer->refs) std::atomic<int>(1);
    buffer->length = 0;
    buffer->capacity = static_cast<uint32_t>(capacity);
    buffer->chars[0] = 0;
    return buffer;
  }

  static HxStringBuffer* create(const CharT* text, size_t length)
  {
    HxStringBuffer* buffer = create(length);
    if (length) {
      std::memcpy(buffer->chars, text, length * sizeof(CharT));
      buffer->chars[length] = 0;
      buffer->length = static_cast<uint32_t>(length);
    }
    return buffer;
  }

  void addRef()
  {
    if (!isStatic())
      refs.fetch_add(1, std::memory_order_relaxed);
  }

  void release()
  {
    if (!isStatic() && refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
      hxrxFree(this);
  }

  bool isShared() const { return !isStatic() && refs.load(std::memory_order_acquire) > 1; }

  std::basic_string<CharT> str() const { return std::basic_string<CharT>(chars, length); }
};

template <>
HXKIT_EXPORT HxStringBuffer<char>* HxStringBuffer<char>::empty();
template <>
HXKIT_EXPORT HxStringBuffer<wchar_t>* HxStringBuffer<wchar_t>::empty();
