#pragma once

#include "kit/HxString.h"

#include <cstdint>
#include <variant>

// One value of a kit record: empty, a real, a flag, a small or large integer, or a text.
class HxVariant
{
public:
  enum Type
  {
    kEmpty,
    kDouble,
    kBool,
    kUInt8,
    kUInt16,
    kInt64,
    kString
  };

  HxVariant() = default;
  explicit HxVariant(double v) : m_value(v) {}
  explicit HxVariant(bool v) : m_value(v) {}
  explicit HxVariant(std::uint8_t v) : m_value(v) {}
  explicit HxVariant(std::uint16_t v) : m_value(v) {}
  explicit HxVariant(std::int64_t v) : m_value(v) {}
  explicit HxVariant(const HxString& v) : m_value(v) {}

  Type type() const { return static_cast<Type>(m_value.index()); }
  bool isEmpty() const { return type() == kEmpty; }
  // Numeric reads convert between the numeric types; a text or empty value reads as 0.
  double asDouble() const;
  std::int64_t asInt64() const;
  bool asBool() const { return asInt64() != 0 || asDouble() != 0.0; }
  HxString asString() const;

private:
  std::variant<std::monostate, double, bool, std::uint8_t, std::uint16_t, std::int64_t, HxString> m_value;
};

inline double HxVariant::asDouble() const
{
  switch (type()) {
  case kDouble: return std::get<double>(m_value);
  case kBool: return std::get<bool>(m_value) ? 1.0 : 0.0;
  case kUInt8: return std::get<std::uint8_t>(m_value);
  case kUInt16: return std::get<std::uint16_t>(m_value);
  case kInt64: return static_cast<double>(std::get<std::int64_t>(m_value));
  default: return 0.0;
  }
}

inline std::int64_t HxVariant::asInt64() const
{
  return type() == kDouble ? static_cast<std::int64_t>(std::get<double>(m_value))
                           : static_cast<std::int64_t>(asDouble());
}

inline HxString HxVariant::asString() const
{
  return type() == kString ? std::get<HxString>(m_value) : HxString();
}
