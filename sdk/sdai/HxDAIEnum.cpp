/*
 * Keeps an enumeration value as a position in its type's item list and converts it to and from
 * item names. Position and text setters both treat "no value" as a valid input that unsets.
 */
#include "sdai/HxDAIEnum.h"

#include <functional>
#include <string>

#include "sdai/HxDAITypes.h"

namespace HxDAI {

bool Enum::setIntValue(int value) noexcept {
  if (value == kNoValue) {
    nullify();
    return true;
  }
  // With three items, 0 to 2 pass and 3 is refused; without a type only kNoValue is accepted.
  if (!m_type || value < 0 || value >= static_cast<int>(m_type->items().size()))
    return false;
  m_value = value;
  return true;
}

HxAnsiString Enum::getTextValue() const {
  if (!exists() || !m_type)
    return HxAnsiString();
  return m_type->items()[static_cast<std::size_t>(m_value)];
}

bool Enum::setTextValue(const HxAnsiString& text) { return setTextValue(text.c_str()); }

bool Enum::setTextValue(const char* text) {
  std::string item = text ? text : "";
  // ".RED." becomes "RED", while ".." becomes empty and so unsets.
  if (item.size() >= 2 && item.front() == '.' && item.back() == '.')
    item = item.substr(1, item.size() - 2);
  if (item.empty() || item == "$") {
    nullify();
    return true;
  }
  const int index = m_type ? m_type->itemIndex(item.c_str()) : kNoValue;
  m_value = index;
  return index != kNoValue;
}

bool Enum::operator==(const Enum& other) const noexcept {
  return m_type == other.m_type && m_value == other.m_value;
}

// Unset (-1) sorts before the items of the same type.
bool Enum::operator<(const Enum& other) const noexcept {
  if (m_type != other.m_type)
    return std::less<const EnumerationType*>()(m_type, other.m_type);
  return m_value < other.m_value;
}

}  // namespace HxDAI
