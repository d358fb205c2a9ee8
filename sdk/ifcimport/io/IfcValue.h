#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ifcimport {

struct IfcValue;

// The items of a list value: a run of values held by the record table's arena.
class IfcValueList
{
public:
  IfcValueList() = default;
  IfcValueList(const IfcValue* data, std::size_t size) : m_data(data), m_size(size) {}

  const IfcValue* begin() const { return m_data; }
  const IfcValue* end() const;
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const IfcValue& operator[](std::size_t index) const;
  const IfcValue& front() const { return (*this)[0]; }

private:
  const IfcValue* m_data = nullptr;
  std::size_t m_size = 0;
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
  std::string_view text;
  IfcValueList items;

  bool isUnset() const { return kind == Kind::Unset || kind == Kind::Derived; }
  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
  double number() const { return kind == Kind::Real ? real : static_cast<double>(integer); }
  // The value inside a typed value, else the value itself.
  const IfcValue& untyped() const { return kind == Kind::Typed && !items.empty() ? items.front() : *this; }
};

inline const IfcValue* IfcValueList::end() const
{
  return m_data + m_size;
}

inline const IfcValue& IfcValueList::operator[](std::size_t index) const
{
  return m_data[index];
}

} // namespace ifcimport
