#pragma once

#include <cstring>
#include <new>

#include "kit/HxKitExport.h"
#include "kit/HxRxValueType.h"

// The kit's variant value: the descriptor of the held value's type, then 24 bytes of
// storage. A value of at most 24 bytes lives in the storage; a larger one lives in a
// block of its own (HxRxValue::allocate) whose address is the storage's first word.
// The empty value has the type Desc<void> and zero storage.
class HXKIT_EXPORT HxRxValue {
public:
  static constexpr unsigned int kInlineSize = 24;

  HxRxValue() noexcept : m_type(&HxRxValueType::Desc<void>::value()) { std::memset(m_storage, 0, kInlineSize); }
  HxRxValue(const HxRxValue& source) : m_type(source.m_type) { init(source, false); }
  // A value of type Desc<T> holding a copy of `value`.
  template <class T>
  HxRxValue(const T& value) : m_type(&HxRxValueType::Desc<T>::value())
  {
    std::memset(m_storage, 0, kInlineSize);
    if constexpr (sizeof(T) > kInlineSize) {
      void* block = allocate(sizeof(T));
      try {
        ::new (block) T(value);
      } catch (...) {
        deallocate(block);
        throw;
      }
      blockAddress() = block;
    } else {
      ::new (static_cast<void*>(m_storage)) T(value);
    }
  }
  // 8-bit text is held as the pointer itself (type Desc<const char*>): the caller's
  // characters must outlive the value. It converts to the string types by copying.
  HxRxValue(const char* text) : HxRxValue(static_cast<const void*>(nullptr), text) {}
  HxRxValue(char* text) : HxRxValue(static_cast<const char*>(text)) {}
  // Wide text is held as an HxString copy.
  HxRxValue(const wchar_t* text);
  HxRxValue(wchar_t* text) : HxRxValue(static_cast<const wchar_t*>(text)) {}
  ~HxRxValue();

  HxRxValue& operator=(const HxRxValue& source);
  template <class T>
  HxRxValue& operator=(const T& value)
  {
    HxRxValue typed(value);
    return *this = typed;
  }

  // Writes the held value, converted when needed, into `target`; false (and `target`
  // untouched) when the value cannot be turned into a T.
  template <class T>
  bool operator>>(T& target) const
  {
    const HxRxValueType& wanted = HxRxValueType::Desc<T>::value();
    if (m_type == &wanted) {
      target = *static_cast<const T*>(valuePtr());
      return true;
    }
    HxRxValue converted;
    if (!convertInto(wanted, converted))
      return false;
    target = *static_cast<const T*>(converted.valuePtr());
    return true;
  }

  const HxRxValueType& type() const { return *m_type; }
  bool isEmpty() const { return m_type == &HxRxValueType::Desc<void>::value(); }
  // Address of the stored value: the storage itself, or the block.
  const void* valuePtr() const { return isBlock() ? blockAddress() : static_cast<const void*>(m_storage); }
  void* valuePtr() { return isBlock() ? blockAddress() : static_cast<void*>(m_storage); }

  // Stores a conversion of this value to `targetType` in `destination` (its type's
  // convertTo first, then the target's convertFrom); true only when the result is
  // exactly of the target type.
  bool convertInto(const HxRxValueType& targetType, HxRxValue& destination) const;

  bool operator==(const HxRxValue& other) const;
  bool operator!=(const HxRxValue& other) const { return !(*this == other); }
  HxString toString() const;

  // Constructs the source's value into this value, whose type is already the
  // source's. With `blockPresent`, this value still owns a block that may be reused.
  void init(const HxRxValue& source, bool blockPresent);

  // Blocks for values larger than the inline storage. The 8-byte word before a block
  // records its size in bytes.
  static void* allocate(size_t size);
  static void* reallocate(size_t size, void* block);
  static void deallocate(void* block);
  static size_t blockSize(const void* block);

private:
  HxRxValue(const void*, const char* text);
  bool isBlock() const { return m_type->valueSize() > kInlineSize; }
  void*& blockAddress() { return *reinterpret_cast<void**>(m_storage); }
  void* blockAddress() const { return *reinterpret_cast<void* const*>(m_storage); }
  void destroyValue();
  void becomeEmpty();

  const HxRxValueType* m_type;
  alignas(8) unsigned char m_storage[kInlineSize];
};

// The value held as T itself (no conversion), or null.
template <class T>
const T* rxvalue_cast(const HxRxValue* pValue)
{
  if (!pValue || &pValue->type() != &HxRxValueType::Desc<T>::value())
    return nullptr;
  return static_cast<const T*>(pValue->valuePtr());
}

#include "kit/HxRxValueTypes.h"
