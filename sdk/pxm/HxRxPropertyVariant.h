#pragma once

#include "kit/HxString.h"

#include <cstdint>
#include <variant>

// The value of a node property: nothing, a flag, an integer, a real or a text.
class HxRxPropertyVariant
{
public:
  HxRxPropertyVariant() = default;
  explicit HxRxPropertyVariant(bool value) : m_value(value) {}
  explicit HxRxPropertyVariant(std::int64_t value) : m_value(value) {}
  explicit HxRxPropertyVariant(double value) : m_value(value) {}
  explicit HxRxPropertyVariant(const HxString& value) : m_value(value) {}

  bool isEmpty() const { return m_value.index() == 0; }
  bool isBool() const { return std::holds_alternative<bool>(m_value); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(m_value); }
  bool isDouble() const { return std::holds_alternative<double>(m_value); }
  bool isString() const { return std::holds_alternative<HxString>(m_value); }

  bool getBool() const { return isBool() && std::get<bool>(m_value); }
  std::int64_t getInt() const { return isInt() ? std::get<std::int64_t>(m_value) : 0; }
  double getDouble() const { return isDouble() ? std::get<double>(m_value) : isInt() ? double(getInt()) : 0.0; }
  // The value as text: "True"/"False", the number in its shortest exact form, the text.
  HxString toString() const;

private:
  std::variant<std::monostate, bool, std::int64_t, double, HxString> m_value;
};
