#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ifcimport {

// One attribute value of an instance, as its STEP record holds it: unset, a number, a text,
// an enumeration item, a reference to another instance, a list, or a typed value such as
// IFCLABEL('x') (the type name in text, the value as the single item).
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
  std::string text;
  std::vector<IfcValue> items;

  bool isUnset() const { return kind == Kind::Unset || kind == Kind::Derived; }
  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
  double number() const { return kind == Kind::Real ? real : static_cast<double>(integer); }
  // The value inside a typed value, else the value itself.
  const IfcValue& untyped() const { return kind == Kind::Typed && !items.empty() ? items.front() : *this; }
};

} // namespace ifcimport
