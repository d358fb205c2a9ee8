#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

// The text style of an entity: the default (none set) or a text style of the database.
class HxSkTextStyleDef
{
public:
  enum TextStyleType : std::uint8_t
  {
    kDefault = 0,
    kTextStyle = 1
  };

  HxSkTextStyleDef() = default;
  // A null id gives the default.
  explicit HxSkTextStyleDef(const HxSkTextStyleId& style)
      : m_type(style.isNull() ? kDefault : kTextStyle), m_style(style)
  {}

  TextStyleType getType() const { return m_type; }
  // Null for the default.
  HxSkTextStyleId getTextStyle() const { return m_style; }

  void setTextStyle(const HxSkTextStyleId& style) { *this = HxSkTextStyleDef(style); }
  void setDefault() { *this = HxSkTextStyleDef(); }

  bool operator==(const HxSkTextStyleDef& o) const { return m_type == o.m_type && m_style == o.m_style; }
  bool operator!=(const HxSkTextStyleDef& o) const { return !(*this == o); }

private:
  TextStyleType m_type = kDefault;
  HxSkTextStyleId m_style;
};
