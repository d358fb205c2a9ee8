#pragma once

#include <cstdint>

// An opaque colour of three bytes.
struct HxSkRGBColor
{
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  // Packed as red | green << 8 | blue << 16.
  std::uint32_t packed() const { return red | green << 8 | std::uint32_t(blue) << 16; }
  static HxSkRGBColor fromPacked(std::uint32_t c)
  {
    return HxSkRGBColor{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)};
  }
  bool operator==(const HxSkRGBColor& o) const { return packed() == o.packed(); }
  bool operator!=(const HxSkRGBColor& o) const { return !(*this == o); }
};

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

// A colour that is either default or RGB (no inheritance, no index).
class HxSkRGBColorDef
{
public:
  enum ColorType
  {
    kDefault = 0,
    kColor = 1
  };

  HxSkRGBColorDef() = default;
  HxSkRGBColorDef(std::uint8_t r, std::uint8_t g, std::uint8_t b) : m_type(kColor), m_color{r, g, b} {}
  explicit HxSkRGBColorDef(const HxSkRGBColor& c) : m_type(kColor), m_color(c) {}

  ColorType getType() const { return m_type; }
  HxSkRGBColor getColor() const { return m_color; }
  void setColor(const HxSkRGBColor& c) { m_type = kColor; m_color = c; }
  void setDefault() { *this = HxSkRGBColorDef(); }

  bool operator==(const HxSkRGBColorDef& o) const { return m_type == o.m_type && m_color == o.m_color; }
  bool operator!=(const HxSkRGBColorDef& o) const { return !(*this == o); }

private:
  ColorType m_type = kDefault;
  HxSkRGBColor m_color;
};
