#pragma once

#include "lumiste/store/RecordMembers.h"

#include <memory>
#include <utility>

namespace lumiste {

// A part of a record that most records leave as it starts: held apart and made only when
// written, so that a scene of many small records does not carry it in each. Reading an
// unwritten part reads the defaults; copies copy what was written.
template <class T>
class Boxed
{
public:
  Boxed() = default;
  Boxed(const Boxed& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other)
  {
    if (this != &other)
      m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  Boxed& operator=(const T& value)
  {
    edit() = value;
    return *this;
  }
  Boxed& operator=(T&& value)
  {
    if (m_value)
      *m_value = std::move(value);
    else
      m_value = std::make_unique<T>(std::move(value));
    return *this;
  }

  const T& get() const { return m_value ? *m_value : defaults(); }
  const T* operator->() const { return &get(); }
  // The part to write, made on the first write.
  T& edit()
  {
    if (!m_value)
      m_value = std::make_unique<T>();
    return *m_value;
  }
  bool isWritten() const { return m_value != nullptr; }
  // Back to the defaults, giving up the part.
  void reset() { m_value.reset(); }

  static const T& defaults()
  {
    static const T value{};
    return value;
  }

private:
  std::unique_ptr<T> m_value;
};

// Changes a part through change(T&), making it only where the result is not the defaults: a
// writer that sets each of a large scene's records to what it already reads (an importer's
// every entity a solid body) adds no part to any of them.
template <class T, class Change>
void changePart(Boxed<T>& part, Change&& change)
{
  T value = part.get();
  change(value);
  if (part.isWritten() || !identical(value, Boxed<T>::defaults()))
    part = std::move(value);
}

} // namespace lumiste
