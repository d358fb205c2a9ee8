/*
 * Holds a colour with a flag telling whether it was given or is the default; giving a colour in a
 * constructor or in setColor also sets the flag.
 */
#pragma once

#include "lumiste/HxSkRGBColor.h"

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
  // Resets the stored colour too. Equality compares it even for defaults, so a leftover colour
  // would make two defaults differ.
  void setDefault() { *this = HxSkRGBColorDef(); }

  bool operator==(const HxSkRGBColorDef& o) const { return m_type == o.m_type && m_color == o.m_color; }
  bool operator!=(const HxSkRGBColorDef& o) const { return !(*this == o); }

private:
  ColorType m_type = kDefault;
  HxSkRGBColor m_color;
};
