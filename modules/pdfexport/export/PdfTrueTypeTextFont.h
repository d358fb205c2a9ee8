#pragma once

#include <memory>

#include "gi/HxFont.h"
#include "pdftoolkit/PDFFontProgram.h"

namespace SX_PDF_2D_EXPORT {

// A TrueType font program seen as the font of a text style. A program with Unicode
// characters names its glyphs by them: text in its PDF font shows the codes its glyphs have
// there; a symbol font shows its own codes.
class PdfTrueTypeTextFont : public HxFont
{
public:
  explicit PdfTrueTypeTextFont(std::shared_ptr<SX_PDF::PDFFontProgram> program) : m_program(std::move(program)) {}

  bool isShxFont() const override { return false; }
  bool advance(uint32_t code, HxGePoint2d& advance) const override
  {
    // Advance widths are in thousandths of an em, and the text height is one em.
    advance = HxGePoint2d(m_program->advanceWidth(m_program->glyphIndex(code)) / 1000.0, 0.0);
    return true;
  }
  bool hasGlyphMapping() const override { return m_program->hasUnicodeMap(); }
  unsigned glyphIndex(uint32_t code) const override { return m_program->glyphIndex(code); }
  double sizeMetric() const override { return 1000.0; }

private:
  std::shared_ptr<SX_PDF::PDFFontProgram> m_program;
};

} // namespace SX_PDF_2D_EXPORT
