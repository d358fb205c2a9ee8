#pragma once

#include <new>
#include <type_traits>

#include "kit/HxKitExport.h"
#include "kit/HxString.h"

class HxRxValue;

// Copy and destruction of values that are not plain bytes (strings, arrays, ...).
// Every address is that of a stored value.
class HXKIT_EXPORT HxRxValueHooks {
public:
  virtual void copyConstruct(void* destination, const void* source) const = 0;
  virtual void copyAssign(void* destination, const void* source) const = 0;
  virtual void destroy(void* value) const = 0;

protected:
  ~HxRxValueHooks() = default;
};

// Describes one type of variant value. There is exactly one descriptor per type,
// HxRxValueType::Desc<T>::value(); two values have the same type exactly when their
// descriptors are the same object.
class HXKIT_EXPORT HxRxValueType {
public:
  // Specialised for every type that variant values can hold (HX_DECLARE_VALUE_TYPE).
  template <class T> struct Desc;

  HxRxValueType(const HxString& name, unsigned int valueSize);
  virtual ~HxRxValueType();
  HxRxValueType(const HxRxValueType&) = delete;
  HxRxValueType& operator=(const HxRxValueType&) = delete;

  const HxString& name() const { return m_name; }
  unsigned int valueSize() const { return m_valueSize; }

  // Null when values of this type are plain bytes, copied bytewise and dropped
  // without any action.
  virtual const HxRxValueHooks* valueHooks() const;
  const HxRxValueHooks* valueHandler() const { return valueHooks(); }
  // Asked of the source's type: stores the source, converted to the target type,
  // into the destination and answers true; false when it cannot.
  virtual bool convertTo(const HxRxValueType& targetType, const HxRxValue& source, HxRxValue& destination) const;
  // Asked of the target type: stores the source, converted to this type, into the destination.
  virtual bool convertFrom(const HxRxValue& source, HxRxValue& destination) const;
  // Whether makeValue gives a value of this type (its default value).
  virtual bool canMakeValue() const;
  virtual HxRxValue makeValue() const;
  // Compares two stored values of this type; plain types compare their bytes.
  virtual bool isEqualTo(const void* a, const void* b) const;
  // The stored value as text, for display; empty when the type has no text form.
  virtual HxString toString(const void* value) const;

  bool operator==(const HxRxValueType& other) const { return this == &other; }
  bool operator!=(const HxRxValueType& other) const { return this != &other; }

private:
  HxString m_name;
  unsigned int m_valueSize;
};

// Hooks of a C++ type, through its copy constructor, assignment and destructor.
template <class T>
class HxRxTypedValueHooks final : public HxRxValueHooks {
public:
  void copyConstruct(void* destination, const void* source) const override
  {
    ::new (destination) T(*static_cast<const T*>(source));
  }
  void copyAssign(void* destination, const void* source) const override
  {
    *static_cast<T*>(destination) = *static_cast<const T*>(source);
  }
  void destroy(void* value) const override { static_cast<T*>(value)->~T(); }
};

template <class T, class = void>
struct hxIsEqualityComparable : std::false_type {};
template <class T>
struct hxIsEqualityComparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
  : std::true_type {};

// The descriptor of a C++ type: its size, hooks when it is not plainly copyable,
// and equality through its operator== when it has one.
template <class T>
class HxRxTypedValueType : public HxRxValueType {
public:
  explicit HxRxTypedValueType(const HxString& name) : HxRxValueType(name, sizeof(T)) {}

  const HxRxValueHooks* valueHooks() const override
  {
    if constexpr (std::is_trivially_copyable_v<T>) {
      return nullptr;
    } else {
      static const HxRxTypedValueHooks<T> s_hooks;
      return &s_hooks;
    }
  }
  bool isEqualTo(const void* a, const void* b) const override
  {
    if constexpr (hxIsEqualityComparable<T>::value)
      return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    else
      return HxRxValueType::isEqualTo(a, b);
  }
};

// Declares the descriptor of a type; EXPORT is the library's export marker.
//   HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, double)
#define HX_DECLARE_VALUE_TYPE(EXPORT, ...)                                              \
  template <>                                                                           \
  struct HxRxValueType::Desc<__VA_ARGS__> {                                             \
    EXPORT static const HxRxValueType& value();                                         \
  }

// Defines the descriptor of a type as a plain HxRxTypedValueType named NAME.
#define HX_DEFINE_VALUE_TYPE(NAME, ...)                                                 \
  const HxRxValueType& HxRxValueType::Desc<__VA_ARGS__>::value()                       \
  {                                                                                     \
    static const HxRxTypedValueType<__VA_ARGS__> s_type(NAME);                          \
    return s_type;                                                                      \
  }

// The empty value's type.
template <>
struct HxRxValueType::Desc<void> {
  HXKIT_EXPORT static const HxRxValueType& value();
};
