#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "kit/HxRxObject.h"

// Throws HxError_NotThatKindOfClass; keeps the error header out of this one.
[[noreturn]] HXKIT_EXPORT void hxThrowNotThatKindOfClass(const HxRxClass* objectClass, const HxRxClass* askedClass);

// Holds one reference to a kit object. Building it from a pointer or smart pointer
// of an unrelated class casts through queryX and throws HxError_NotThatKindOfClass
// when the object is not of class T; related (derived) classes convert directly.
template <class T>
class HxSmartPtr {
  template <class U> static constexpr bool kUpcast = std::is_convertible_v<U*, T*>;

public:
  HxSmartPtr() = default;
  HxSmartPtr(std::nullptr_t) {}
  HxSmartPtr(const T* pObject) : m_pObject(const_cast<T*>(pObject)) { addRef(); }
  HxSmartPtr(const T* pObject, HxRxObjMod) : m_pObject(const_cast<T*>(pObject)) {}
  HxSmartPtr(const HxSmartPtr& other) : m_pObject(other.m_pObject) { addRef(); }
  HxSmartPtr(HxSmartPtr&& other) noexcept : m_pObject(other.detach()) {}

  template <class U, std::enable_if_t<kUpcast<U>, int> = 0>
  HxSmartPtr(const HxSmartPtr<U>& other) : m_pObject(other.get()) { addRef(); }
  template <class U, std::enable_if_t<kUpcast<U>, int> = 0>
  HxSmartPtr(HxSmartPtr<U>&& other) noexcept : m_pObject(other.detach()) {}
  template <class U, std::enable_if_t<kUpcast<U>, int> = 0>
  HxSmartPtr(const U* pObject) : m_pObject(const_cast<U*>(pObject)) { addRef(); }

  // Checked casts from other classes.
  template <class U, std::enable_if_t<!kUpcast<U>, int> = 0>
  HxSmartPtr(const HxSmartPtr<U>& other) { internalQueryX(other.get()); }
  template <class U, std::enable_if_t<!kUpcast<U>, int> = 0>
  HxSmartPtr(const U* pObject) { internalQueryX(pObject); }

  ~HxSmartPtr() { release(); }

  HxSmartPtr& operator=(const HxSmartPtr& other)
  {
    assign(other.m_pObject);
    return *this;
  }
  HxSmartPtr& operator=(HxSmartPtr&& other) noexcept
  {
    if (this != &other) {
      release();
      m_pObject = other.detach();
    }
    return *this;
  }
  HxSmartPtr& operator=(const T* pObject)
  {
    assign(const_cast<T*>(pObject));
    return *this;
  }
  HxSmartPtr& operator=(std::nullptr_t)
  {
    release();
    return *this;
  }
  template <class U>
  HxSmartPtr& operator=(const HxSmartPtr<U>& other)
  {
    HxSmartPtr converted(other);
    return *this = std::move(converted);
  }

  // Takes over the caller's reference.
  void attach(const T* pObject)
  {
    release();
    m_pObject = const_cast<T*>(pObject);
  }
  // Hands the reference to the caller and empties this pointer.
  T* detach()
  {
    T* pObject = m_pObject;
    m_pObject = nullptr;
    return pObject;
  }
  void release()
  {
    if (T* pObject = detach())
      pObject->release();
  }

  T* get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }
  bool isNull() const { return m_pObject == nullptr; }
  explicit operator bool() const { return m_pObject != nullptr; }

  // Points at `pObject` cast to T, keeping the reference that queryX adds;
  // a null object leaves this pointer as it is.
  void internalQueryX(const HxRxObject* pObject)
  {
    if (!pObject)
      return;
    HxRxObject* pCast = pObject->queryX(T::desc());
    if (!pCast)
      hxThrowNotThatKindOfClass(pObject->isA(), T::desc());
    release();
    m_pObject = static_cast<T*>(pCast);
  }

private:
  void addRef()
  {
    if (m_pObject)
      m_pObject->addRef();
  }
  void assign(T* pObject)
  {
    if (pObject)
      pObject->addRef();
    release();
    m_pObject = pObject;
  }

  T* m_pObject = nullptr;
};

template <class T, class U>
bool operator==(const HxSmartPtr<T>& a, const HxSmartPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U>
bool operator!=(const HxSmartPtr<T>& a, const HxSmartPtr<U>& b) { return a.get() != b.get(); }
template <class T, class U>
bool operator==(const HxSmartPtr<T>& a, const U* b) { return a.get() == b; }
template <class T, class U>
bool operator!=(const HxSmartPtr<T>& a, const U* b) { return a.get() != b; }
template <class T>
bool operator==(const HxSmartPtr<T>& a, std::nullptr_t) { return a.isNull(); }
template <class T>
bool operator!=(const HxSmartPtr<T>& a, std::nullptr_t) { return !a.isNull(); }
