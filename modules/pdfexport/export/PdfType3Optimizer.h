#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gi/HxGiShapeFont.h"
#include "pdftoolkit/PDFType3Content.h"
#include "pdftoolkit/PDFType3Font.h"

namespace SX_PDF_2D_EXPORT {

// Places the characters of stroke fonts in Type 3 fonts: each character is drawn once
// into a glyph procedure, and a family (one stroke font at one line weight) opens a new
// Type 3 font whenever its last one holds 255 glyphs. Optimize writes what each font
// holds into its dictionary once the document is drawn.
class PdfType3Optimizer
{
public:
  static constexpr int kMaxGlyphsPerFont = 255;

  // What one Type 3 font holds, by PDF code: the position in the arrays, from 0.
  struct PDFType3OptElem
  {
    SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font> font;
    std::vector<double> widths;
    std::vector<uint32_t> codes;
    std::vector<uint32_t> unicodes;
    std::vector<SX_PDF::PDFSmartPtr<SX_PDF::PDFContentStream4Type3>> glyphs;
    bool bboxValid = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;

    // Appends a character and gives its PDF code; false when the font is full.
    bool AddUChar(uint32_t code, uint32_t unicode, const SX_PDF::PDFSmartPtr<SX_PDF::PDFContentStream4Type3>& glyph,
                  uint8_t& pdfCode, double width);
    // The PDF code of a character of the font, or -1 when it holds none.
    int pdfCodeOf(uint32_t code) const;
    size_t count() const { return codes.size(); }
  };

  struct Placement
  {
    std::shared_ptr<SX_PDF::PDFType3Font> font;
    uint8_t code = 0;
    // The pen's advance after the character, in the stroke font's units.
    HxGePoint2d advance;
  };

  explicit PdfType3Optimizer(SX_PDF::PDFDocument& document) : m_document(document) {}
  virtual ~PdfType3Optimizer() = default;

  // A new empty element for the font, appended.
  virtual PDFType3OptElem& AddNewElem(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font);
  // The element of the font (the same object), or null.
  virtual PDFType3OptElem* Find(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font);
  // Writes every font's box, glyph procedures, encoding, widths and ToUnicode map.
  virtual void Optimize();
  void clear();

  // The Type 3 font and code of a character; false when the stroke font lacks it.
  // `lineWeight` is the stroke width in the font's units.
  bool getFontForCharacter(const std::string& fontKey, const HxGiShapeFont& font, uint32_t character, double lineWeight,
                           Placement& placement);
  size_t fontCount() const { return m_elements.size(); }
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
  // True when no character of the text leaves the stroke font's pen scaled: the Type 3
  // glyphs of such characters would not fit the text of their neighbours.
  static bool checkTextScale(const HxGiShapeFont& font, const std::vector<uint16_t>& text);

  // A glyph procedure's path operators: every stroke as one stroked path with round ends.
  static std::string glyphProcedure(const std::vector<std::vector<HxGePoint2d>>& strokes, double lineWeight);

private:
  struct Family
  {
    // Its elements, in the order its fonts were opened.
    std::vector<size_t> elements;
    std::map<uint32_t, Placement> characters;
  };

  SX_PDF::PDFDocument& m_document;
  std::vector<PDFType3OptElem> m_elements;
  std::map<std::string, Family> m_families;
};

} // namespace SX_PDF_2D_EXPORT
