#pragma once

#include <cstdint>

#include "ge/HxGePoint2d.h"

// The font of a text style, as the geometry that writes text asks it: what kind it is, how
// far each character moves the pen, and how its characters reach its glyphs.
class HxFont
{
public:
  virtual ~HxFont() = default;

  // A stroke (shape) font rather than an outline font.
  virtual bool isShxFont() const = 0;
  // The pen's move after a character, in text heights (x along the base line, y up); false
  // when the font lacks the character.
  virtual bool advance(uint32_t code, HxGePoint2d& advance) const = 0;
  // Pitch in bits 0-1 and family in bits 4-7, as a font description gives them.
  virtual uint32_t flags() const { return 0; }
  // Whether text shown in this font must name glyphs rather than characters.
  virtual bool hasGlyphMapping() const { return false; }
  virtual unsigned glyphIndex(uint32_t code) const { return code; }
  // The spacing, in thousandths of the text height, that a stretched text adds per unit of
  // stretch; 0 for a font whose glyphs stretch with the text.
  virtual double widthMetric() const { return 0.0; }
  // The font's own units per text height.
  virtual double sizeMetric() const { return 1.0; }

  enum TextLine
  {
    kUnderline,
    kOverline
  };
  // The height of the letters in text heights: what the lines under and over them are
  // placed by.
  virtual double lettersHeight() const { return 1.0; }
  // The piece of an underline or overline that a character of that advance carries, in text
  // heights from where the character starts. The lines lie at the shares of the letters'
  // height that the screen draws them at.
  virtual void textLine(TextLine line, const HxGePoint2d& advance, HxGePoint2d& from, HxGePoint2d& to) const
  {
    const double height = (line == kUnderline ? -0.15 : 1.05) * lettersHeight();
    from = HxGePoint2d(0.0, height);
    to = HxGePoint2d(advance.x, advance.y + height);
  }
};
