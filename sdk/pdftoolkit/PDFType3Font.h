#pragma once

#include <map>
#include <memory>
#include <string>

#include "pdftoolkit/PDFFontBase.h"

namespace SX_PDF
{

// A Type 3 font whose glyphs are content streams; glyph space is scale units per em.
class PDFType3Font : public PDFFontBase
{
public:
  static std::shared_ptr<PDFType3Font> create(PDFDocument& document, const std::string& name, double scale,
                                              double lineWeight);

  const std::string& name() const { return m_name; }
  double getScale() const { return m_scale; }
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
  double m_scale = 1000.0;
  double m_lineWeight = 0.0;
  std::map<uint8_t, Glyph> m_glyphs;
};

} // namespace SX_PDF
