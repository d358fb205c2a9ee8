#pragma once
// A visual style: properties indexed by the kit's visual-style property number, each
// a typed value (bool, integer, double, colour or wide string) with a header holding
// the type, a set flag, a type-fixed flag, a copied flag and an operation byte.

#include <cstdint>
#include <memory>

#include "kit/HxVector.h"

class HxGsFiler;
class HxSrVisIdMap;

class HxSrVisVisualStyleProperty {
 public:
  enum Type : uint32_t { kNone = 0, kBool = 1, kInt = 2, kDouble = 3, kColor = 4, kString = 5 };
  enum HeaderBits : uint16_t { kTypeMask = 0xF, kSet = 0x10, kTypeFixed = 0x20, kCopied = 0x40 };

  HxSrVisVisualStyleProperty() = default;
  // Copies own their own copy of a string value.
  HxSrVisVisualStyleProperty(const HxSrVisVisualStyleProperty& other);
  HxSrVisVisualStyleProperty& operator=(const HxSrVisVisualStyleProperty& other);
  HxSrVisVisualStyleProperty(HxSrVisVisualStyleProperty&&) = default;
  HxSrVisVisualStyleProperty& operator=(HxSrVisVisualStyleProperty&&) = default;

  Type type() const { return Type(m_header & kTypeMask); }
  bool isSet() const { return m_header & kSet; }
  uint8_t operation() const { return uint8_t(m_header >> 8); }
  void setOperation(uint8_t op) { m_header = uint16_t((m_header & 0xFF) | (op << 8)); }
  uint16_t header() const { return m_header; }
  bool isModified() const { return m_header & kCopied; }
  void setModified(bool on) { m_header = on ? uint16_t(m_header | kCopied) : uint16_t(m_header & ~kCopied); }

  // Fixes the type when not yet fixed; another type than the fixed one throws HxError 5.
  void setType(Type type);
  // Position of the fixed type in the list; an unfixed type or one not listed throws.
  uint32_t checkType(const Type* types, uint32_t count) const;

  void set(bool v, bool setFlag);
  void set(int32_t v, bool setFlag);
  void set(double v, bool setFlag);
  void setColor(uint32_t v, bool setFlag);
  // Fixes type 5 and stores a copy of the text (null stores nothing).
  void set(const wchar_t* text, bool setFlag);
  void copyFrom(const HxSrVisVisualStyleProperty& other, bool setFlag);

  bool boolValue() const { return m_bits.b; }
  int32_t intValue() const { return m_bits.i; }
  double doubleValue() const { return m_bits.d; }
  uint32_t colorValue() const { return m_bits.c; }
  const wchar_t* stringValue() const { return m_string.get(); }

 private:
  static std::unique_ptr<wchar_t[]> copyText(const wchar_t* text);
  void setFlag(bool on) { m_header = on ? uint16_t(m_header | kSet) : uint16_t(m_header & ~kSet); }

  uint16_t m_header = 0;
  union {
    bool b;
    int32_t i;
    double d;
    uint32_t c;
  } m_bits{};
  std::unique_ptr<wchar_t[]> m_string;
};

class HxSrVisVisualStyle {
 public:
  // The slot of a property number, growing the list with empty properties up to it.
  HxSrVisVisualStyleProperty& property(uint32_t number);
  uint32_t numProperties() const { return uint32_t(m_properties.size()); }
  const HxSrVisVisualStyleProperty& at(uint32_t number) const { return m_properties.at(number); }
  HxSrVisVisualStyleProperty& at(uint32_t number) { return m_properties.at(number); }

  void save(HxGsFiler& filer) const;
  // Refuses (HxError) values whose type conflicts with the fixed one; a load that fails
  // leaves the style as it was.
  void load(HxGsFiler& filer);

 private:
  HxVector<HxSrVisVisualStyleProperty> m_properties;
};

bool hxSrVisSaveVisualStyle(HxGsFiler& filer, const HxSrVisVisualStyle& style);
bool hxSrVisLoadVisualStyle(HxGsFiler& filer, HxSrVisVisualStyle& style, const HxSrVisIdMap* map);
