#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiShapeFont.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "pdftoolkit/PDFType3Content.h"
#include "pdftoolkit/PDFType3Font.h"

namespace SX_PDF_2D_EXPORT {

// Places the characters of stroke-font text in Type 3 fonts: each character of a font is
// drawn once into a glyph procedure, at the next free one-byte code of that font; a style
// opens its next Type 3 font whenever the ones before hold 255 characters. Optimize writes
// what each font holds into its dictionary once the document is drawn. A style's big font
// draws the characters that come from it, scaled to the main font's size.
class PdfType3Optimizer
{
public:
  static constexpr int kMaxGlyphsPerFont = 255;
  // The Type 3 fonts a style may open before its characters cannot be placed.
  static constexpr int kMaxFontsPerStyle = 65535;

  // What one Type 3 font holds, by PDF code: the position in the arrays, from 0.
  struct PDFType3OptElem
  {
    SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font> font;
    std::vector<double> widths;
    std::vector<uint16_t> codes;
    std::vector<uint16_t> unicodes;
    std::vector<SX_PDF::PDFSmartPtr<SX_PDF::PDFContentStream4Type3>> glyphs;
    bool bboxValid = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;

    // Appends a character and gives its PDF code; false, changing nothing, when the font is
    // full.
    bool AddUChar(uint16_t code, uint16_t unicode, const SX_PDF::PDFSmartPtr<SX_PDF::PDFContentStream4Type3>& glyph,
                  uint8_t& pdfCode, double width);
    // The PDF code of a character of the font, or -1 when it holds none.
    int pdfCodeOf(uint16_t code) const;
    size_t count() const { return codes.size(); }
  };

  explicit PdfType3Optimizer(SX_PDF::PDFDocument& document) : m_document(document) {}

  // A new empty element for the font, appended.
  virtual PDFType3OptElem& AddNewElem(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font);
  // The element of the font (the same object), or null.
  virtual PDFType3OptElem* Find(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font);
  virtual ~PdfType3Optimizer() = default;
  // Writes every font's box, glyph procedures, encoding, widths and ToUnicode map;
  // PdfException kKeyNotFound for a font without "/FontBBox".
  virtual void Optimize();
  void clear();
  size_t fontCount() const { return m_elements.size(); }

  // The Type 3 font of the style that holds the character, or has room for it, and its
  // resource name in the resources: the style's first font that is not full or already
  // holds it. `size` is the stroke width in the font's units; a and b the text's direction
  // and up. 0, or kShxFontConversion (leaving the last font tried) when none of the style's
  // fonts has room.
  uint32_t getFontForCharacter(SX_PDF::PDFDocument& document, const HxGiTextStyle& style, uint16_t character,
                               SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font, std::string& fontName, double size,
                               const HxGeVector2d& a, const HxGeVector2d& b, SX_PDF::PDFObject resources);
  // Registers a character in the font, drawing its glyph the first time (by the style's big
  // font when it comes from there), and gives its code text.
  void addUnicodeChar(const HxGiTextStyle& style, const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font,
                      uint16_t character, std::string& codeText, bool fromBigFont);
  // The code texts of all the characters, in order; HxError_InvalidIndex when the flags run
  // short.
  void addUnicodeText(const HxGiTextStyle& style, const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font,
                      const std::vector<uint16_t>& text, std::string& codeText, const std::vector<bool>& fromBigFont);
  // True when no character of the text leaves the pen of the font that draws it scaled: the
  // Type 3 glyphs of such characters would not fit the text of their neighbours.
  // HxError_InvalidIndex when the flags run short.
  static bool checkTextScale(const HxGiTextStyle& style, const std::vector<uint16_t>& text,
                             const std::vector<bool>& fromBigFont);
  // The code text of a one-byte code, as Type 3 text carries it: "\\ooo".
  static std::string codeText(uint8_t code);
  // A glyph procedure's path operators: every stroke as one stroked path with round ends.
  static std::string glyphProcedure(const std::vector<std::vector<HxGePoint2d>>& strokes, double lineWeight);
  // The style's Type 3 fonts in the toolkit's terms.
  static SX_PDF::SX_PDF_HELPER_FUNCS::PDFType3Style type3Style(const HxGiTextStyle& style);

private:
  SX_PDF::PDFDocument& m_document;
  std::vector<PDFType3OptElem> m_elements;
};

} // namespace SX_PDF_2D_EXPORT
