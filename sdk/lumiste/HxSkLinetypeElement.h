#pragma once

#include "ge/HxGeVector2d.h"
#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>
#include <memory>

// The typed views of a linetype element, one per kind that has parameters: each offers its
// kind's parameters alone. A dot and an undefined element have none. A shape and a text are
// drawn at their place along the line, moved by an offset, turned, scaled and written in a
// text style.
class HxSkLinetypeDashElement
{
public:
  virtual double getSize() const = 0;
  virtual void setSize(double size) = 0;

protected:
  ~HxSkLinetypeDashElement() = default;
};

class HxSkLinetypeSpaceElement
{
public:
  virtual double getSize() const = 0;
  virtual void setSize(double size) = 0;

protected:
  ~HxSkLinetypeSpaceElement() = default;
};

class HxSkLinetypeShapeElement
{
public:
  // The number of the shape in its shape file; shown only.
  virtual std::uint16_t getSourceNumber() const = 0;
  virtual double getSize() const = 0;
  virtual void setSize(double size) = 0;
  virtual HxGeVector2d getOffset() const = 0;
  virtual void setOffset(const HxGeVector2d& offset) = 0;
  virtual double getRotation() const = 0;
  virtual void setRotation(double rotation) = 0;
  virtual double getScale() const = 0;
  virtual void setScale(double scale) = 0;
  virtual HxSkTextStyleId getStyle() const = 0;
  virtual void setStyle(const HxSkTextStyleId& style) = 0;
  virtual bool getUcsOriented() const = 0;
  virtual void setUcsOriented(bool oriented) = 0;
  virtual bool getUpright() const = 0;
  virtual void setUpright(bool upright) = 0;

protected:
  ~HxSkLinetypeShapeElement() = default;
};

class HxSkLinetypeTextElement
{
public:
  virtual HxString getText() const = 0;
  virtual void setText(const HxString& text) = 0;
  virtual double getSize() const = 0;
  virtual void setSize(double size) = 0;
  virtual HxGeVector2d getOffset() const = 0;
  virtual void setOffset(const HxGeVector2d& offset) = 0;
  virtual double getRotation() const = 0;
  virtual void setRotation(double rotation) = 0;
  virtual double getScale() const = 0;
  virtual void setScale(double scale) = 0;
  virtual HxSkTextStyleId getStyle() const = 0;
  virtual void setStyle(const HxSkTextStyleId& style) = 0;
  virtual bool getUcsOriented() const = 0;
  virtual void setUcsOriented(bool oriented) = 0;
  virtual bool getUpright() const = 0;
  virtual void setUpright(bool upright) = 0;

protected:
  ~HxSkLinetypeTextElement() = default;
};

// One element of a linetype's pattern: a dash, a space or a dot of a size along the line,
// or a shape or text drawn at its place. The element keeps every parameter, which the
// linetype stores whatever the kind; the typed views (getAsDash, ...) are the element itself
// when it is of that kind, and null otherwise.
class HxSkLinetypeElement final : public HxSkLinetypeDashElement,
                                  public HxSkLinetypeSpaceElement,
                                  public HxSkLinetypeShapeElement,
                                  public HxSkLinetypeTextElement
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
  double getSize() const override { return m_size; }
  void setSize(double size) override { m_size = size; }
  HxGeVector2d getOffset() const override { return m_offset; }
  void setOffset(const HxGeVector2d& offset) override { m_offset = offset; }
  double getRotation() const override { return m_rotation; }
  void setRotation(double rotation) override { m_rotation = rotation; }
  double getScale() const override { return m_scale; }
  void setScale(double scale) override { m_scale = scale; }
  HxSkTextStyleId getStyle() const override { return m_style; }
  void setStyle(const HxSkTextStyleId& style) override { m_style = style; }
  bool getUcsOriented() const override { return m_ucsOriented; }
  void setUcsOriented(bool oriented) override { m_ucsOriented = oriented; }
  bool getUpright() const override { return m_upright; }
  void setUpright(bool upright) override { m_upright = upright; }
  HxString getText() const override { return m_text; }
  void setText(const HxString& text) override { m_text = text; }
  std::uint16_t getSourceNumber() const override { return m_sourceNumber; }
  void setSourceNumber(std::uint16_t number) { m_sourceNumber = number; }

  HxSkLinetypeDashElement* getAsDash() { return m_type == kDash ? this : nullptr; }
  HxSkLinetypeSpaceElement* getAsSpace() { return m_type == kSpace ? this : nullptr; }
  HxSkLinetypeShapeElement* getAsShape() { return m_type == kShape ? this : nullptr; }
  HxSkLinetypeTextElement* getAsText() { return m_type == kText ? this : nullptr; }
  const HxSkLinetypeDashElement* getAsDash() const { return m_type == kDash ? this : nullptr; }
  const HxSkLinetypeSpaceElement* getAsSpace() const { return m_type == kSpace ? this : nullptr; }
  const HxSkLinetypeShapeElement* getAsShape() const { return m_type == kShape ? this : nullptr; }
  const HxSkLinetypeTextElement* getAsText() const { return m_type == kText ? this : nullptr; }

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
