// Stroke-font characters as glyphs of Type 3 fonts of at most 255 glyphs.
#include "export/PdfType3Optimizer.h"

#include "export/PDFShxGeomStore.h"
#include "pdftoolkit/PDFContentStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace SX_PDF_2D_EXPORT {
namespace {
// Scales within this of 1 leave a character as big as its neighbours.
constexpr double kScaleTolerance = 1e-10;

void drawStrokes(PDFShxGeomStore& store, const std::vector<std::vector<HxGePoint2d>>& strokes)
{
  std::vector<HxGePoint3d> points;
  for (const std::vector<HxGePoint2d>& stroke : strokes) {
    points.clear();
    for (const HxGePoint2d& p : stroke)
      points.emplace_back(p.x, p.y, 0.0);
    // A single point is a dot: a stroke back to itself.
    if (points.size() == 1)
      points.push_back(points.front());
    store.polylineProc(int(points.size()), points.data(), nullptr, nullptr);
  }
}
} // namespace

std::string PdfType3Optimizer::glyphProcedure(const std::vector<std::vector<HxGePoint2d>>& strokes, double lineWeight)
{
  SX_PDF::PDFContentText out;
  PDFShxGeomStore store(out);
  drawStrokes(store, strokes);
  store.fillContent(lineWeight);
  return out.text();
}

bool PdfType3Optimizer::PDFType3OptElem::AddUChar(uint32_t code, uint32_t unicode,
                                                  const SX_PDF::PDFSmartPtr<SX_PDF::PDFContentStream4Type3>& glyph,
                                                  uint8_t& pdfCode, double width)
{
  if (count() >= size_t(kMaxGlyphsPerFont))
    return false;
  widths.push_back(width);
  codes.push_back(code);
  unicodes.push_back(unicode);
  glyphs.push_back(glyph);
  pdfCode = uint8_t(count() - 1);
  return true;
}

int PdfType3Optimizer::PDFType3OptElem::pdfCodeOf(uint32_t code) const
{
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code)
      return int(i);
  return -1;
}

PdfType3Optimizer::PDFType3OptElem& PdfType3Optimizer::AddNewElem(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font)
{
  m_elements.emplace_back();
  m_elements.back().font = font;
  return m_elements.back();
}

PdfType3Optimizer::PDFType3OptElem* PdfType3Optimizer::Find(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font)
{
  for (PDFType3OptElem& element : m_elements)
    if (element.font == font)
      return &element;
  return nullptr;
}

void PdfType3Optimizer::clear()
{
  m_elements.clear();
  m_families.clear();
}

bool PdfType3Optimizer::getFontForCharacter(const std::string& fontKey, const HxGiShapeFont& font, uint32_t character,
                                            double lineWeight, Placement& placement)
{
  Family& family = m_families[fontKey + "|" + SX_PDF::PDFIContentCommands::number(lineWeight)];
  const auto known = family.characters.find(character);
  if (known != family.characters.end()) {
    placement = known->second;
    return true;
  }
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  if (!font.drawCharacter(character, strokes, advance))
    return false;
  if (family.elements.empty() || m_elements[family.elements.back()].count() == size_t(kMaxGlyphsPerFont)) {
    const std::string name = "SHX" + std::to_string(fontCount() + 1);
    AddNewElem(SX_PDF::PDFType3Font::create(m_document, name, font.above(), lineWeight));
    family.elements.push_back(m_elements.size() - 1);
  }
  PDFType3OptElem& element = m_elements[family.elements.back()];
  auto glyph = SX_PDF::PDFContentStream4Type3::createObject(m_document, true);
  PDFShxGeomStore store(*glyph, *glyph);
  drawStrokes(store, strokes);
  store.setAdvance(advance);
  store.fillContent(lineWeight);
  glyph->flush();
  PDFShxGeomStore::Box box;
  store.getBBox(box);
  // The font's box is the union of its glyphs' boxes, the first glyph's setting it.
  if (!element.bboxValid) {
    element.minX = box.minX, element.minY = box.minY, element.maxX = box.maxX, element.maxY = box.maxY;
    element.bboxValid = true;
  } else {
    element.minX = std::min(element.minX, box.minX), element.minY = std::min(element.minY, box.minY);
    element.maxX = std::max(element.maxX, box.maxX), element.maxY = std::max(element.maxY, box.maxY);
  }
  element.AddUChar(character, character, glyph, placement.code, store.getCharWidth());
  placement.font = element.font;
  placement.advance = advance;
  family.characters[character] = placement;
  return true;
}

void PdfType3Optimizer::Optimize()
{
  for (PDFType3OptElem& element : m_elements) {
    SX_PDF::PDFObject dictionary = element.font->dictionary();
    dictionary.replaceKey("/FontBBox", SX_PDF::PDFObjects::rectangle(int(element.minX), int(element.minY),
                                                                     int(element.maxX), int(element.maxY)));
    auto procs = SX_PDF::PDFSubDictionary::createObject(m_document, true);
    auto encoding = SX_PDF::PDFDictionary::createObject(m_document, true);
    auto differences = SX_PDF::PDFArray::createObject(m_document, true);
    auto widths = SX_PDF::PDFArray::createObject(m_document, false);
    std::vector<std::pair<uint32_t, uint32_t>> toUnicode;
    for (size_t i = 0; i < element.count(); ++i) {
      const int code = int(i);
      const std::string glyphName = "g" + std::to_string(code);
      procs->AddItem(glyphName, element.glyphs[i]->object());
      differences->append(code);
      differences->append(SX_PDF::PDFObjects::name(glyphName));
      widths->append(element.widths[i]);
      toUnicode.emplace_back(uint32_t(code), element.unicodes[i]);
    }
    encoding->AddItem("Type", SX_PDF::PDFObjects::name("Encoding"));
    encoding->AddItem("Differences", differences);
    dictionary.replaceKey("/CharProcs", procs->object());
    dictionary.replaceKey("/Encoding", encoding->object());
    dictionary.replaceKey("/FirstChar", SX_PDF::PDFObjects::integer(0));
    dictionary.replaceKey("/LastChar", SX_PDF::PDFObjects::integer(int(element.count()) - 1));
    dictionary.replaceKey("/Widths", widths->object());
    auto map = SX_PDF::PDFToUnicodeCMap::createObject(m_document, true);
    if (map->fill(toUnicode) == 0)
      dictionary.replaceKey("/ToUnicode", map->object());
  }
}

bool PdfType3Optimizer::checkTextScale(const HxGiShapeFont& font, const std::vector<uint16_t>& text)
{
  auto handle = HxGiShapeFont::createSequenceHandle();
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  for (uint16_t character : text) {
    if (!font.drawCharacterImp(character, strokes, advance, *handle))
      continue;
    const HxGePoint2d scale = HxGiShapeFont::getLastScale(*handle);
    if (std::fabs(scale.x - 1.0) > kScaleTolerance || std::fabs(scale.y - 1.0) > kScaleTolerance)
      return false;
  }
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
  for (uint16_t character : text) {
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

} // namespace SX_PDF_2D_EXPORT
