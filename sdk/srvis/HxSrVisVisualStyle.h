#pragma once
// A visual style: properties indexed by the kit's visual-style property number, each
// a typed value (bool, integer, double, colour or wide string) with a header holding
// the type, a set flag, a type-fixed flag, a copied flag and an operation byte. The device
// builds them and the render module keeps them, so both sides share this one definition.

#include <cstdint>
#include <cwchar>
#include <memory>

#include "gi/HxGiVariant.h"
#include "kit/HxError.h"
#include "kit/HxVector.h"

class HxGsFiler;

// A property is one of the graphics system's variants: its type is a variant type.
class HxSrVisVisualStyleProperty : public HxGiVariant
{
public:
  using Type = VariantType;
  enum HeaderBits : uint16_t
  {
    kTypeMask = 0xF,
    kSet = 0x10,
    kTypeFixed = 0x20,
    kCopied = 0x40
  };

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
  union
  {
    bool b;
    int32_t i;
    double d;
    uint32_t c;
  } m_bits{};
  std::unique_ptr<wchar_t[]> m_string;
};

class HxSrVisVisualStyle
{
public:
  // The slot of a property number, growing the list with empty properties up to it.
  HxSrVisVisualStyleProperty& property(uint32_t number);
  uint32_t numProperties() const { return uint32_t(m_properties.size()); }
  const HxSrVisVisualStyleProperty& at(uint32_t number) const { return m_properties.at(number); }
  HxSrVisVisualStyleProperty& at(uint32_t number) { return m_properties.at(number); }

  // Takes the properties of `modification` that carry the modified mark, each with its own
  // set flag and the mark cleared; the list takes the modification's length.
  void copyModified(const HxSrVisVisualStyle& modification);
  // Every unset property takes a copy of the base's when that one is set; false, changing
  // nothing, when this style has more properties than the base. The counters (optional)
  // add the properties resolved and those left unset.
  bool resolveInheritance(const HxSrVisVisualStyle& base, uint32_t* resolved = nullptr, uint32_t* unresolved = nullptr);

  // Kept with the render module's persistence.
  void save(HxGsFiler& filer) const;
  // Refuses (HxError) values whose type conflicts with the fixed one; a load that fails
  // leaves the style as it was.
  void load(HxGsFiler& filer);

private:
  HxVector<HxSrVisVisualStyleProperty> m_properties;
};

// Property numbers are the kit's: a generous bound keeps a forged number from growing
// the list without end.
constexpr uint32_t kHxSrVisMaxVisualStyleProperties = 1u << 16;

inline void HxSrVisVisualStyleProperty::setType(Type type)
{
  if (type < kBool || type > kString)
    throw HxError(kInvalidInput);
  if (m_header & kTypeFixed) {
    if (this->type() != type)
      throw HxError(kInvalidInput);
    return;
  }
  m_header = uint16_t((m_header & ~kTypeMask) | type | kTypeFixed);
}

inline uint32_t HxSrVisVisualStyleProperty::checkType(const Type* types, uint32_t count) const
{
  if (m_header & kTypeFixed)
    for (uint32_t i = 0; i < count; ++i)
      if (types[i] == type())
        return i;
  throw HxError(kInvalidInput);
}

inline void HxSrVisVisualStyleProperty::set(bool v, bool flag)
{
  setType(kBool);
  m_bits.b = v;
  setFlag(flag);
}
inline void HxSrVisVisualStyleProperty::set(int32_t v, bool flag)
{
  setType(kInt);
  m_bits.i = v;
  setFlag(flag);
}
inline void HxSrVisVisualStyleProperty::set(double v, bool flag)
{
  setType(kDouble);
  m_bits.d = v;
  setFlag(flag);
}
inline void HxSrVisVisualStyleProperty::setColor(uint32_t v, bool flag)
{
  setType(kColor);
  m_bits.c = v;
  setFlag(flag);
}

inline HxSrVisVisualStyleProperty::HxSrVisVisualStyleProperty(const HxSrVisVisualStyleProperty& other)
    : m_header(other.m_header), m_bits(other.m_bits), m_string(copyText(other.stringValue()))
{}

inline HxSrVisVisualStyleProperty& HxSrVisVisualStyleProperty::operator=(const HxSrVisVisualStyleProperty& other)
{
  if (this != &other)
    *this = HxSrVisVisualStyleProperty(other);
  return *this;
}

inline std::unique_ptr<wchar_t[]> HxSrVisVisualStyleProperty::copyText(const wchar_t* text)
{
  if (!text)
    return nullptr;
  const size_t n = std::wcslen(text);
  std::unique_ptr<wchar_t[]> copy(new wchar_t[n + 1]);
  std::wmemcpy(copy.get(), text, n + 1);
  return copy;
}

inline void HxSrVisVisualStyleProperty::set(const wchar_t* text, bool flag)
{
  m_string.reset();
  setType(kString);
  m_string = copyText(text);
  setFlag(flag);
}

inline void HxSrVisVisualStyleProperty::copyFrom(const HxSrVisVisualStyleProperty& other, bool flag)
{
  m_string.reset();
  if (other.type() == kString) {
    set(other.stringValue(), flag);
  } else if (other.type() != kNone) {
    setType(other.type());
    m_bits = other.m_bits;
  }
  setFlag(flag);
  m_header = uint16_t((m_header & ~(kCopied | 0xFF00)) | (other.m_header & (kCopied | 0xFF00)));
}

inline HxSrVisVisualStyleProperty& HxSrVisVisualStyle::property(uint32_t number)
{
  if (number >= kHxSrVisMaxVisualStyleProperties)
    throw HxError_InvalidIndex();
  if (number >= m_properties.size())
    m_properties.resize(number + 1);
  return m_properties[number];
}
