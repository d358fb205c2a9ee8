#pragma once

#include "lumiste/HxSkRGBColor.h"
#include "lumiste/HxSkRGBColorDef.h"

// The colour of an entity, geometry or layer: default (none set), an RGB colour, inherited
// from the layer or the block, or an index into the device's palette.
class HxSkColorDef
{
public:
  enum ColorType
  {
    kDefault = 0,
    kColor = 1,
    kInherited = 2,
    kIndexed = 3
  };
  enum InheritedColor
  {
    kByLayer = 0,
    kByBlock = 1
  };

  HxSkColorDef() = default;
  HxSkColorDef(std::uint8_t r, std::uint8_t g, std::uint8_t b) : m_type(kColor), m_value(HxSkRGBColor{r, g, b}.packed()) {}
  explicit HxSkColorDef(const HxSkRGBColor& c) : m_type(kColor), m_value(c.packed()) {}

  static HxSkColorDef byLayer() { return HxSkColorDef(kInherited, kByLayer); }
  static HxSkColorDef byBlock() { return HxSkColorDef(kInherited, kByBlock); }
  static HxSkColorDef indexed(std::uint16_t index) { return HxSkColorDef(kIndexed, index); }

  ColorType getType() const { return m_type; }
  // The RGB bytes; black unless the type is kColor.
  HxSkRGBColor getColor() const { return m_type == kColor ? HxSkRGBColor::fromPacked(m_value) : HxSkRGBColor{}; }
  InheritedColor getInheritedColor() const { return m_value == kByBlock ? kByBlock : kByLayer; }
  std::uint16_t getColorIndex() const { return m_type == kIndexed ? std::uint16_t(m_value) : 0; }

  void setColor(const HxSkRGBColor& c) { *this = HxSkColorDef(c); }
  void setDefault() { *this = HxSkColorDef(); }

  // The raw pair as the scene store keeps it.
  std::uint32_t rawValue() const { return m_value; }
  static HxSkColorDef fromRaw(std::uint8_t type, std::uint32_t value)
  {
    return type <= kIndexed ? HxSkColorDef(ColorType(type), value) : HxSkColorDef();
  }

  bool operator==(const HxSkColorDef& o) const { return m_type == o.m_type && m_value == o.m_value; }
  bool operator!=(const HxSkColorDef& o) const { return !(*this == o); }

private:
  HxSkColorDef(ColorType type, std::uint32_t value) : m_type(type), m_value(value) {}

  ColorType m_type = kDefault;
  std::uint32_t m_value = 0;
};
