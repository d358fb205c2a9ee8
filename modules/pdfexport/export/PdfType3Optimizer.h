#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gi/HxGiShapeFont.h"
#include "pdftoolkit/PDFType3Font.h"

namespace SX_PDF_2D_EXPORT
{

// Places the characters of stroke fonts in Type 3 fonts: each character is drawn once
// into a glyph procedure, and a family (one stroke font at one line weight) opens a new
// Type 3 font whenever its last one holds 255 glyphs.
class PdfType3Optimizer
{
public:
  static constexpr int kMaxGlyphsPerFont = 255;

  struct Placement
  {
    std::shared_ptr<SX_PDF::PDFType3Font> font;
    uint8_t code = 0;
    // The pen's advance after the character, in the stroke font's units.
    HxGePoint2d advance;
  };

  explicit PdfType3Optimizer(SX_PDF::PDFDocument& document) : m_document(document) {}

  // The Type 3 font and code of a character; false when the stroke font lacks it.
  // `lineWeight` is the stroke width in the font's units.
  bool getFontForCharacter(const std::string& fontKey, const HxGiShapeFont& font, uint32_t character,
                           double lineWeight, Placement& placement);
  size_t fontCount() const;
  // The code text of a one-byte code, as Type 3 text carries it: "\\ooo".
  static std::string codeText(uint8_t code);
  // Places the character (getFontForCharacter) and gives its code text; false when the
  // stroke font lacks it.
  bool addUnicodeChar(const std::string& fontKey, const HxGiShapeFont& font, uint32_t character, double lineWeight,
                      Placement& placement, std::string& code);
  // The code texts of a text's characters, all in one font; false when a character is
  // missing from the font or lands in another Type 3 font than the first.
  bool addUnicodeText(const std::string& fontKey, const HxGiShapeFont& font, const std::vector<uint16_t>& text,
                      double lineWeight, std::shared_ptr<SX_PDF::PDFType3Font>& type3Font, std::string& codes);

  // A glyph procedure's path operators: every stroke as one stroked path with round ends.
  static std::string glyphProcedure(const std::vector<std::vector<HxGePoint2d>>& strokes, double lineWeight);

private:
  struct Family
  {
    std::vector<std::shared_ptr<SX_PDF::PDFType3Font>> fonts;
    int glyphsInLast = 0;
    std::map<uint32_t, Placement> characters;
  };

  SX_PDF::PDFDocument& m_document;
  std::map<std::string, Family> m_families;
};

} // namespace SX_PDF_2D_EXPORT
