#pragma once
#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"
#include "kit/HxRxValueType.h"
#include "sdai/HxDAIExport.h"

class HxRxValue;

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

// Takes a variant value into an enumeration that keeps its own type: an
// enumeration (or a pointer to one) by its item's name, an item name as text,
// or an item's position. True when stored; false leaves it as it was.
bool operator>>(const HxRxValue& value, Enum& target);

}  // namespace HxDAI

// Value types, so that an HxRxValue can hold an enumeration or point to one.
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Enum);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Enum*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxDAI::Enum>);
