#pragma once

#include "ge/HxGeVector2d.h"
#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>
#include <memory>

// One element of a linetype's pattern: a dash, a space or a dot of a size along the line,
// or a shape or text drawn at its place, moved by an offset, turned, scaled and written in a
// text style. The typed views (getAsDash, ...) are the element itself when it is of that kind.
class HxSkLinetypeElement
{
public:
  enum Type
  {
    kUndefined = 0,
    kDash = 1,
    kSpace = 2,
    kDot = 3,
    kShape = 4,
    kText = 5
  };

  explicit HxSkLinetypeElement(Type type = kUndefined, double size = 0.0) : m_type(type), m_size(size) {}

  Type getType() const { return m_type; }
  double getSize() const { return m_size; }
  void setSize(double size) { m_size = size; }
  HxGeVector2d getOffset() const { return m_offset; }
  void setOffset(const HxGeVector2d& offset) { m_offset = offset; }
  double getRotation() const { return m_rotation; }
  void setRotation(double rotation) { m_rotation = rotation; }
  double getScale() const { return m_scale; }
  void setScale(double scale) { m_scale = scale; }
  HxSkTextStyleId getStyle() const { return m_style; }
  void setStyle(const HxSkTextStyleId& style) { m_style = style; }
  bool getUcsOriented() const { return m_ucsOriented; }
  void setUcsOriented(bool oriented) { m_ucsOriented = oriented; }
  bool getUpright() const { return m_upright; }
  void setUpright(bool upright) { m_upright = upright; }
  HxString getText() const { return m_text; }
  void setText(const HxString& text) { m_text = text; }
  std::uint16_t getSourceNumber() const { return m_sourceNumber; }
  void setSourceNumber(std::uint16_t number) { m_sourceNumber = number; }

  HxSkLinetypeElement* getAsDash() { return m_type == kDash ? this : nullptr; }
  HxSkLinetypeElement* getAsSpace() { return m_type == kSpace ? this : nullptr; }
  HxSkLinetypeElement* getAsShape() { return m_type == kShape ? this : nullptr; }
  HxSkLinetypeElement* getAsText() { return m_type == kText ? this : nullptr; }

private:
  Type m_type;
  double m_size;
  HxGeVector2d m_offset;
  double m_rotation = 0.0;
  double m_scale = 1.0;
  HxSkTextStyleId m_style;
  bool m_ucsOriented = false;
  bool m_upright = false;
  HxString m_text;
  std::uint16_t m_sourceNumber = 0;
};

// Elements are shared: a change through one pointer is a change of the list that holds it.
using HxSkLinetypeElementPtr = std::shared_ptr<HxSkLinetypeElement>;
