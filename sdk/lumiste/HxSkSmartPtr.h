#pragma once

#include "lumiste/HxSkError.h"

#include <memory>
#include <type_traits>

// Holds one opened SDK object. Dereferencing an empty pointer raises HxSkError with
// eHxSkNullObjectPtr (12); test isNull() where an object may be missing.
template <class T>
class HxSkSmartPtr : public HxSkBaseIObjectPtr
{
public:
  HxSkSmartPtr() = default;
  HxSkSmartPtr(std::nullptr_t) {}
  explicit HxSkSmartPtr(std::shared_ptr<T> object) : m_object(std::move(object)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  HxSkSmartPtr(const HxSkSmartPtr<U>& other) : m_object(other.shared()) {}

  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  T* get() const { return m_object.get(); }
  bool isNull() const { return !m_object; }
  explicit operator bool() const { return static_cast<bool>(m_object); }
  void release() { m_object.reset(); }

  // The object as a derived type, or an empty pointer when it is not one.
  template <class U>
  HxSkSmartPtr<U> cast() const { return HxSkSmartPtr<U>(std::dynamic_pointer_cast<U>(m_object)); }

  const std::shared_ptr<T>& shared() const { return m_object; }

private:
  T& deref() const
  {
    if (!m_object)
      hxSkThrow(eHxSkNullObjectPtr);
    return *m_object;
  }

  std::shared_ptr<T> m_object;
};
