// Stroke-font characters as glyphs of Type 3 fonts of at most 255 glyphs.
#include "export/PdfType3Optimizer.h"

#include "export/PDFShxGeomStore.h"
#include "pdftoolkit/PDFContentStream.h"

#include <cstdio>

namespace SX_PDF_2D_EXPORT
{
std::string PdfType3Optimizer::glyphProcedure(const std::vector<std::vector<HxGePoint2d>>& strokes, double lineWeight)
{
  SX_PDF::PDFContentText out;
  PDFShxGeomStore store(out);
  std::vector<HxGePoint3d> points;
  for (const std::vector<HxGePoint2d>& stroke : strokes)
  {
    points.clear();
    for (const HxGePoint2d& p : stroke)
      points.emplace_back(p.x, p.y, 0.0);
    // A single point is a dot: a stroke back to itself.
    if (points.size() == 1)
      points.push_back(points.front());
    store.polylineProc(int(points.size()), points.data(), nullptr, nullptr);
  }
  store.fillContent(lineWeight);
  return out.text();
}

bool PdfType3Optimizer::getFontForCharacter(const std::string& fontKey, const HxGiShapeFont& font,
                                            uint32_t character, double lineWeight, Placement& placement)
{
  Family& family = m_families[fontKey + "|" + SX_PDF::PDFIContentCommands::number(lineWeight)];
  const auto known = family.characters.find(character);
  if (known != family.characters.end())
  {
    placement = known->second;
    return true;
  }
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  if (!font.drawCharacter(character, strokes, advance))
    return false;
  if (family.fonts.empty() || family.glyphsInLast == kMaxGlyphsPerFont)
  {
    const std::string name = "SHX" + std::to_string(fontCount() + 1);
    family.fonts.push_back(SX_PDF::PDFType3Font::create(m_document, name, font.above(), lineWeight));
    family.glyphsInLast = 0;
  }
  placement.font = family.fonts.back();
  placement.code = uint8_t(++family.glyphsInLast);
  placement.advance = advance;
  placement.font->addGlyph(placement.code, advance.x, glyphProcedure(strokes, lineWeight), character);
  family.characters[character] = placement;
  return true;
}

std::string PdfType3Optimizer::codeText(uint8_t code)
{
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\%03o", unsigned(code));
  return escape;
}

bool PdfType3Optimizer::addUnicodeChar(const std::string& fontKey, const HxGiShapeFont& font, uint32_t character,
                                       double lineWeight, Placement& placement, std::string& code)
{
  code.clear();
  if (!getFontForCharacter(fontKey, font, character, lineWeight, placement))
    return false;
  code = codeText(placement.code);
  return true;
}

bool PdfType3Optimizer::addUnicodeText(const std::string& fontKey, const HxGiShapeFont& font,
                                       const std::vector<uint16_t>& text, double lineWeight,
                                       std::shared_ptr<SX_PDF::PDFType3Font>& type3Font, std::string& codes)
{
  codes.clear();
  type3Font.reset();
  for (uint16_t character : text)
  {
    Placement placement;
    std::string code;
    if (!addUnicodeChar(fontKey, font, character, lineWeight, placement, code))
      return false;
    if (type3Font && placement.font != type3Font)
      return false;
    type3Font = placement.font;
    codes += code;
  }
  return true;
}

size_t PdfType3Optimizer::fontCount() const
{
  size_t count = 0;
  for (const auto& entry : m_families)
    count += entry.second.fonts.size();
  return count;
}

} // namespace SX_PDF_2D_EXPORT
