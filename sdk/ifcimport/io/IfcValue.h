#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ifcimport {

struct IfcValue;

// A text held by the record table's arena, its length kept just ahead of its bytes so that
// a value's text takes one pointer (a file holds millions of values).
class IfcText
{
public:
  IfcText() = default;

  std::size_t size() const
  {
    std::uint32_t length = 0;
    if (m_data)
      std::memcpy(&length, m_data - sizeof length, sizeof length);
    return length;
  }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return std::string_view(m_data, size()); }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view other) const { return view() == other; }
  bool operator!=(std::string_view other) const { return view() != other; }

private:
  friend class ValueArena;
  explicit IfcText(const char* data) : m_data(data) {}

  const char* m_data = nullptr;
};

// The items of a list value: a run of values held by the record table's arena, its count
// kept just ahead of the first item so that a list takes one pointer.
class IfcValueList
{
public:
  IfcValueList() = default;

  const IfcValue* begin() const { return m_data; }
  const IfcValue* end() const;
  std::size_t size() const
  {
    std::uint64_t count = 0;
    if (m_data)
      std::memcpy(&count, reinterpret_cast<const unsigned char*>(m_data) - sizeof count, sizeof count);
    return static_cast<std::size_t>(count);
  }
  bool empty() const { return size() == 0; }
  const IfcValue& operator[](std::size_t index) const;
  const IfcValue& front() const { return (*this)[0]; }

private:
  friend class ValueArena;
  explicit IfcValueList(const IfcValue* data) : m_data(data) {}

  const IfcValue* m_data = nullptr;
};

// One attribute value of an instance, as its STEP record holds it: unset, a number, a text,
// an enumeration item, a reference to another instance, a list, or a typed value such as
// IFCLABEL('x') (the type name in text, the value as the single item). Texts and items live
// in the record table's arena, as long as the table.
struct IfcValue
{
  enum class Kind : std::uint8_t
  {
    Unset,
    Derived,
    Integer,
    Real,
    String,
    Enumeration,
    Binary,
    Reference,
    List,
    Typed
  };

  Kind kind = Kind::Unset;
  union
  {
    std::int64_t integer = 0;
    double real;
    std::uint64_t label;
  };
  IfcText text;
  IfcValueList items;

  bool isUnset() const { return kind == Kind::Unset || kind == Kind::Derived; }
  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
  double number() const { return kind == Kind::Real ? real : static_cast<double>(integer); }
  // The value inside a typed value, else the value itself.
  const IfcValue& untyped() const { return kind == Kind::Typed && !items.empty() ? items.front() : *this; }
};

static_assert(sizeof(IfcValue) <= 32, "a file holds millions of values: a kind, a number and two pointers");

inline const IfcValue* IfcValueList::end() const
{
  return m_data + size();
}

inline const IfcValue& IfcValueList::operator[](std::size_t index) const
{
  return m_data[index];
}

} // namespace ifcimport
