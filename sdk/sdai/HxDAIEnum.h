#pragma once
#include "kit/HxAnsiString.h"

namespace HxDAI {

class EnumerationType;

// An ENUMERATION value bound to its schema type. The integer value of an item
// is its 0-based position in the type's declaration; -1 means no value.
class Enum {
public:
  static constexpr int kNoValue = -1;

  Enum() noexcept = default;
  explicit Enum(const EnumerationType* type) noexcept : m_type(type) {}

  const EnumerationType* getSchemaType() const noexcept { return m_type; }

  bool exists() const noexcept { return m_value != kNoValue; }
  void nullify() noexcept { m_value = kNoValue; }

  int getIntValue() const noexcept { return m_value; }
  // False, and no change, for a value outside the type's items.
  bool setIntValue(int value) noexcept;

  // The item's name as the schema declares it; empty without a value.
  HxAnsiString getTextValue() const;
  // Takes an item name without regard to case, with or without the STEP
  // dots. An empty text or "$" unsets; an unknown name unsets and answers false.
  bool setTextValue(const HxAnsiString& text);
  bool setTextValue(const char* text);

  bool operator==(const Enum& other) const noexcept;
  bool operator!=(const Enum& other) const noexcept { return !(*this == other); }
  bool operator<(const Enum& other) const noexcept;

private:
  const EnumerationType* m_type = nullptr;
  int m_value = kNoValue;
};

}  // namespace HxDAI
