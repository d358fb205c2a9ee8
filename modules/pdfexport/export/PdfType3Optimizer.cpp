// Stroke-font characters as glyphs of Type 3 fonts of at most 255 glyphs.
#include "export/PdfType3Optimizer.h"

#include "export/PDFShxGeomStore.h"
#include "kit/HxCharMapper.h"
#include "kit/HxError.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "pdftoolkit/PdfException.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace SX_PDF_2D_EXPORT {
namespace {
// Scales within this of 1 leave a character as big as its neighbours.
constexpr double kScaleTolerance = 1e-10;

// Feeds strokes to the store as polylines at z = 0. Both glyphProcedure and addUnicodeChar come
// through here, and call fillContent only after all strokes are in.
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

// Builds one character's drawing as plain text, with no scale or advance set. It touches no font
// entry, so it neither uses up a code nor changes a font's box.
std::string PdfType3Optimizer::glyphProcedure(const std::vector<std::vector<HxGePoint2d>>& strokes, double lineWeight)
{
  SX_PDF::PDFContentText out;
  PDFShxGeomStore store(out);
  drawStrokes(store, strokes);
  store.fillContent(lineWeight);
  return out.text();
}

// Gives a new glyph the next free code of the font, or returns false and leaves pdfCode alone when
// the font is full. It doesn't look for duplicates: addUnicodeChar asks pdfCodeOf first.
bool PdfType3Optimizer::PDFType3OptElem::AddUChar(uint16_t code, uint16_t unicode,
                                                  const SX_PDF::PDFSmartPtr<SX_PDF::PDFContentStream4Type3>& glyph,
                                                  uint8_t& pdfCode, double width)
{
  if (count() >= size_t(kMaxGlyphsPerFont))
    return false;
  // These four lists run in parallel: the same index in each belongs to one glyph, and that index
  // is its code in the PDF font. Optimize relies on this, so they must grow together and keep
  // their order.
  widths.push_back(width);
  codes.push_back(code);
  unicodes.push_back(unicode);
  glyphs.push_back(glyph);
  // Counted after the glyph went in, so the first gets 0 and the 255th gets 254, which still fits
  // in a byte.
  pdfCode = uint8_t(count() - 1);
  return true;
}

// Finds the code a character already has in this font, or -1. Code 0 is a real glyph, so callers
// must test the sign and not for zero.
int PdfType3Optimizer::PDFType3OptElem::pdfCodeOf(uint16_t code) const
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

// Returns null for a font no character has been added to yet; getFontForCharacter reads that as an
// empty font, and addUnicodeChar makes the entry then.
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
}

// Without a main font, unitsPerEm keeps the value the style was created with.
SX_PDF::SX_PDF_HELPER_FUNCS::PDFType3Style PdfType3Optimizer::type3Style(const HxGiTextStyle& style)
{
  SX_PDF::SX_PDF_HELPER_FUNCS::PDFType3Style type3;
  type3.fontFile = style.fontFile.toStdString();
  type3.bigFontFile = style.bigFontFile.toStdString();
  if (style.font)
    type3.unitsPerEm = style.font->sizeMetric();
  return type3;
}

// Tries the style's fonts in turn until one can take the character, and returns 0 with font and
// fontName set to it. When none can, it returns an error and both still name the last font tried.
// It reserves nothing: the count grows only in addUnicodeChar, so add each character before asking
// for the next.
uint32_t PdfType3Optimizer::getFontForCharacter(SX_PDF::PDFDocument& document, const HxGiTextStyle& style,
                                                uint16_t character, SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font,
                                                std::string& fontName, double size, const HxGeVector2d&,
                                                const HxGeVector2d&, SX_PDF::PDFObject resources)
{
  const SX_PDF::SX_PDF_HELPER_FUNCS::PDFType3Style type3 = type3Style(style);
  for (int n = 0; n < kMaxFontsPerStyle; ++n) {
    auto candidate = SX_PDF::SX_PDF_HELPER_FUNCS::addType3Font(document, type3, n, size, resources);
    font = candidate.font;
    fontName = candidate.resourceName;
    // A font not yet met, or one with room, takes the character; a full one only when it
    // holds it already.
    const PDFType3OptElem* pElement = Find(font);
    // With 255 glyphs in the first font, a character it already holds still goes there, while a
    // new one moves on to the next font.
    if (!pElement || pElement->count() != size_t(kMaxGlyphsPerFont) || pElement->pdfCodeOf(character) >= 0)
      return 0;
  }
  return kShxFontConversion;
}

// Sets codeText to the escaped code that shows the character in this font. The glyph is drawn only
// at the character's first use; later uses find its code and leave the font's box and widths as
// they are.
void PdfType3Optimizer::addUnicodeChar(const HxGiTextStyle& style,
                                       const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font, uint16_t character,
                                       std::string& codeText, bool fromBigFont)
{
  codeText.clear();
  PDFType3OptElem* pElement = Find(font);
  PDFType3OptElem& element = pElement ? *pElement : AddNewElem(font);
  // A big font's character is drawn at the main font's size.
  const auto* pMain = dynamic_cast<const HxGiShapeFont*>(style.font.get());
  const auto* pBig = dynamic_cast<const HxGiShapeFont*>(style.bigFont.get());
  // A main font of size 10 with a big font of size 20 gives 0.5. If either is missing, or the big
  // font's size isn't positive, the scale stays 1.
  const double bigScale = pMain && pBig && pBig->sizeMetric() > 0.0 ? pMain->sizeMetric() / pBig->sizeMetric() : 1.0;
  uint16_t unicode = character;
  // Big font codes belong to the font's own code page, so they are converted for the text to be
  // searchable; the glyph is still looked up and drawn by the original code.
  if (fromBigFont)
    unicode = uint16_t(HxCharMapper::codepageToUnicode(character, HxCharMapper::getCpByBigFont(style.bigFontFile)));
  int pdfCode = element.pdfCodeOf(character);
  if (pdfCode < 0) {
    auto glyph = SX_PDF::PDFContentStream4Type3::createObject(m_document, true);
    PDFShxGeomStore store(*glyph, *glyph);
    // A big font character falls back to the main font when there is no big font. With neither,
    // the glyph has no strokes but still takes a code.
    const HxGiShapeFont* pDrawing = fromBigFont && pBig ? pBig : pMain;
    std::vector<std::vector<HxGePoint2d>> strokes;
    HxGePoint2d advance;
    if (pDrawing)
      pDrawing->drawCharacter(character, strokes, advance);
    drawStrokes(store, strokes);
    store.setScale(fromBigFont && pBig ? bigScale : 1.0);
    store.setAdvance(advance);
    store.fillContent(font->getLineWeigth());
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
    uint8_t code = 0;
    // The caller chose the font through getFontForCharacter: it has room.
    element.AddUChar(character, unicode, glyph, code, store.getCharWidth());
    pdfCode = code;
  }
  codeText = PdfType3Optimizer::codeText(uint8_t(pdfCode));
}

// Puts the whole text in one font, so that font must have room for every character new to it. The
// flags go with the text by index: extra ones are ignored, and a missing one throws with codeText
// holding the codes so far.
void PdfType3Optimizer::addUnicodeText(const HxGiTextStyle& style,
                                       const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font,
                                       const std::vector<uint16_t>& text, std::string& codeText,
                                       const std::vector<bool>& fromBigFont)
{
  codeText.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (i >= fromBigFont.size())
      throw HxError_InvalidIndex();
    std::string code;
    addUnicodeChar(style, font, text[i], code, fromBigFont[i]);
    codeText += code;
  }
}

// Writes the collected glyphs into each font's dictionary. Run it after the last character has
// been added: a glyph added later would have a code in the text but no entry here.
void PdfType3Optimizer::Optimize()
{
  for (PDFType3OptElem& element : m_elements) {
    SX_PDF::PDFObject dictionary = element.font->dictionary();
    if (!dictionary.hasKey("/FontBBox"))
      throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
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
      // Each code is followed by its glyph's name, as in 0 /g0 1 /g1, and the same name is the key
      // of its drawing in the procedures.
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
    // Codes run without gaps from 0, so the widths hold one entry for each code between the first
    // and the last.
    dictionary.replaceKey("/LastChar", SX_PDF::PDFObjects::integer(int(element.count()) - 1));
    dictionary.replaceKey("/Widths", widths->object());
    auto map = SX_PDF::PDFToUnicodeCMap::createObject(m_document, true);
    // The Unicode map is attached only when filling it succeeds; otherwise the font goes without
    // one.
    if (map->fill(toUnicode) == 0)
      dictionary.replaceKey("/ToUnicode", map->object());
  }
}

// Tells whether the text's characters all come out at scale 1, by drawing them in order and
// checking the pen's scale after each. The first that differs gives false; an empty text, or a
// style without shape fonts, gives true.
bool PdfType3Optimizer::checkTextScale(const HxGiTextStyle& style, const std::vector<uint16_t>& text,
                                       const std::vector<bool>& fromBigFont)
{
  const auto* pMain = dynamic_cast<const HxGiShapeFont*>(style.font.get());
  const auto* pBig = dynamic_cast<const HxGiShapeFont*>(style.bigFont.get());
  if (text.empty() || (!pMain && !pBig))
    return true;
  // Each font keeps its own pen across the text.
  auto mainHandle = HxGiShapeFont::createSequenceHandle();
  auto bigHandle = HxGiShapeFont::createSequenceHandle();
  const auto unscaled = [](const HxGiShapeFont::SequenceHandle& handle) {
    const HxGePoint2d scale = HxGiShapeFont::getLastScale(handle);
    return std::fabs(scale.x - 1.0) <= kScaleTolerance && std::fabs(scale.y - 1.0) <= kScaleTolerance;
  };
  // A single character sets no pen for another to follow: its glyph holds its own scale.
  if (text.size() == 1) {
    if (fromBigFont.empty())
      throw HxError_InvalidIndex();
    return unscaled(fromBigFont[0] && pBig ? *bigHandle : *mainHandle);
  }
  // Drawing needs somewhere to put these, but only the scale left in the handle is looked at.
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i >= fromBigFont.size())
      throw HxError_InvalidIndex();
    const bool big = fromBigFont[i] && pBig;
    const HxGiShapeFont* pFont = big ? pBig : pMain;
    HxGiShapeFont::SequenceHandle& handle = big ? *bigHandle : *mainHandle;
    // A character that has no font or can't be drawn has no say in the result.
    if (!pFont || !pFont->drawCharacterImp(text[i], strokes, advance, handle))
      continue;
    if (!unscaled(handle))
      return false;
  }
  return true;
}

std::string PdfType3Optimizer::codeText(uint8_t code)
{
  char escape[8];
  // Always three octal digits, so a digit that follows in the text can't be read as part of the
  // code: 7 gives \007 and 65 gives \101.
  std::snprintf(escape, sizeof escape, "\\%03o", unsigned(code));
  return escape;
}

} // namespace SX_PDF_2D_EXPORT
