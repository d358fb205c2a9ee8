#pragma once

#include <map>
#include <memory>
#include <string>

#include "pdftoolkit/PDFFontBase.h"

namespace SX_PDF {

// A Type 3 font whose glyphs are content streams in the units of the stroke font they
// come from, `unitsPerEm` of them to its height. Its font matrix is the standard thousandth
// of text space: text in it is shown through a text matrix scaled by getScale (1000 units
// per em), so that a glyph of the font's height comes out one text height high. The font
// dictionary holds a "/FontBBox" from the start, which its glyphs' box replaces.
class PDFType3Font : public PDFFontBase
{
public:
  static std::shared_ptr<PDFType3Font> create(PDFDocument& document, const std::string& name, double unitsPerEm,
                                              double lineWeight);

  const std::string& name() const { return m_name; }
  // The scale of the text matrix: 1000 / units per em.
  double getScale() const { return 1000.0 / m_unitsPerEm; }
  double unitsPerEm() const { return m_unitsPerEm; }
  double getLineWeigth() const { return m_lineWeight; }

  // Adds (or replaces) the glyph of a one-byte code: its advance in glyph units, its
  // drawing operators and the character it stands for.
  void addGlyph(uint8_t code, double width, const std::string& operators, uint32_t unicode);
  bool hasGlyph(uint8_t code) const { return m_glyphs.count(code) != 0; }
  void complete(PDFDocument& document) override;

private:
  struct Glyph
  {
    double width;
    std::string operators;
    uint32_t unicode;
  };

  std::string m_name;
  double m_unitsPerEm = 1000.0;
  double m_lineWeight = 0.0;

  std::map<uint8_t, Glyph> m_glyphs;
};

} // namespace SX_PDF
