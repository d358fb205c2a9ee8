// Text of the PDF export geometry: TrueType text in Type 0 fonts, stroke-font text in
// Type 3 fonts, and the choice between text and geometry.
#include "export/PDF2dExportGeometry.h"

#include <cmath>

#include "dbroot/HxDbBaseDatabasePE.h"
#include "export/Hx2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"
#include "module/PdfExportResults.h"
#include "gi/HxFont.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFTextString.h"
#include "pdftoolkit/PdfException.h"

namespace SX_PDF_2D_EXPORT {

namespace {
constexpr double kZero = 1e-10;
// Simulated italic leans the up axis by a third of the base direction.
constexpr double kItalicSlant = 1.0 / 3.0;
// The width of the stroke that thickens simulated bold glyphs, per unit of text height.
constexpr double kBoldStroke = 0.025;

HxGeVector2d flat(const HxGeVector3d& v)
{
  return HxGeVector2d(v.x, v.y);
}

// A text axis per unit of text height.
HxGeVector2d perHeight(const HxGeVector3d& axis, double height)
{
  return HxGeVector2d(axis.x / height, axis.y / height);
}

// The byte a "\\ooo" escape stands for.
char unescape(const char* escape)
{
  return char((escape[1] - '0') * 64 + (escape[2] - '0') * 8 + (escape[3] - '0'));
}
} // namespace

void PDF2dExportGeometry::textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                   const HxString& text, const HxGiTextStyle& style)
{
  HxGeVector3d u, v;
  Hx2dExportGeometry::textBasis(direction, up, style, u, v);
  if (flat(u).length() <= kZero || flat(v).length() <= kZero)
    return;
  const PolygonFillRules savedRule = m_fillRule;
  m_fillRule = kFillNonZero;
  const auto asGeometry = [&] {
    if (m_textAsGeometry)
      m_textAsGeometry(position, direction, up, text, style);
  };
  const auto asText = [&] {
    Hx2dExportGeometry::routeText(
        getDeviceType(), position, u, v, text, style,
        [&](const HxString& shown, const Hx2dFont& font, const std::vector<uint16_t>* pCodes) {
          setText(position, u, v, shown, true, style, true, &font, pCodes);
        },
        [&] { shxText(position, u, v, text, false, style, nullptr); });
  };
  // Hidden text is there to be found: it stays text whatever the parameters say.
  const uint32_t flags = m_pParamsHolder ? m_pParamsHolder->params().m_flags : 0;
  const bool shx = (style.flags() & HxGiTextStyle::kShxFont) != 0;
  const bool verticalFace = !style.typeface.isEmpty() && style.typeface.str()[0] == L'@';
  if (!m_hiddenText && (shx ? (flags & kShxAsGeometry) : ((flags & kTrueTypeAsGeometry) || verticalFace)))
    asGeometry();
  else {
    try {
      asText();
    } catch (const HxError&) {
      asGeometry();
    }
  }
  m_fillRule = savedRule;
}

void PDF2dExportGeometry::setText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v,
                                  const HxString& text, bool raw, const HxGiTextStyle& style, bool, const Hx2dFont*,
                                  const std::vector<uint16_t>* pCodes)
{
  if (style.flags() & HxGiTextStyle::kShxFont)
    return;
  std::shared_ptr<SX_PDF::PDFTrueTypeFontBase> font;
  const std::string name = dc_truetype_font(style, font);
  if (name.empty())
    return;
  SX_PDF::PDFObject dictionary = font->dictionary();
  if (!dictionary.hasKey("/Subtype"))
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  // The single-byte form of a text is its codes as well: the fonts here take Unicode codes.
  std::vector<uint16_t> codes = pCodes ? *pCodes : std::vector<uint16_t>();
  if (!pCodes)
    for (wchar_t c : text.str())
      codes.push_back(uint16_t(c));
  const double height = v.length();
  dc_drawunicodetext(name, HxGePoint2d(position.x, position.y), perHeight(u, height), perHeight(v, height), &codes,
                     style, raw);
  holder().fontOptimizer().addUnicodeText(*font, codes);
}

std::string PDF2dExportGeometry::dc_truetype_font(const HxGiTextStyle& style,
                                                  std::shared_ptr<SX_PDF::PDFTrueTypeFontBase>& font)
{
  const PDFExportParams& params = holder().params();
  SX_PDF::PDFObject fonts = resources();
  // The embedding switches: TrueType text drawn as geometry keeps only invisible text, which
  // needs no glyphs.
  const bool embed = (params.m_flags & 3) == kFontEmbedding;
  const bool embedWhole = (params.m_flags & 0x42) == kFontEmbeddingVariant;
  SX_PDF::PDFFontStyle fontStyle{style.fontFile.toStdString(), style.bold, style.italic};
  bool made = true;
  auto type0 =
      SX_PDF::SX_PDF_HELPER_FUNCS::addType0Font(holder().document(), fontStyle, embed, embedWhole, fonts, made);
  if (!type0.resourceName.empty()) {
    font = type0.font;
    return type0.resourceName;
  }
  // A font without Unicode characters (a symbol font) goes out as a simple TrueType font.
  auto simple =
      SX_PDF::SX_PDF_HELPER_FUNCS::addTrueTypeFont(holder().document(), fontStyle, embed, embedWhole, fonts, made);
  font = simple.font;
  return simple.resourceName;
}

std::vector<uint16_t> PDF2dExportGeometry::cidsOfGlyphs(const std::vector<uint16_t>& codes, bool raw,
                                                        const HxGiTextStyle& style, const SX_PDF::PDFObject& font)
{
  // The characters the text shows, as the drawing's text iterator yields them.
  const std::wstring text(codes.begin(), codes.end());
  HxRxObject* pDb = drawContext() ? drawContext()->database() : nullptr;
  std::unique_ptr<HxDbTextIterator> pCharacters =
      pDb ? HxDbBaseDatabasePEPtr(pDb)->createTextIterator(pDb, text.c_str(), int(text.size()), raw, &style)
          : std::make_unique<HxDbTextIterator>(text.c_str(), int(text.size()), raw);
  SX_PDF::PDFObject descendants = SX_PDF::PDFObject(font).getKey("/DescendantFonts");
  SX_PDF::PDFObject map = descendants.isArray() && descendants.getArrayNItems() > 0
                              ? descendants.getArrayItem(0).getKey("/CIDToGIDMap")
                              : SX_PDF::PDFObject();
  if (!map.isStream())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  const std::string entries = SX_PDF::PDFObjects::streamData(map);
  // A glyph is named by the first code whose entry is that glyph.
  std::vector<uint16_t> cids;
  for (wchar_t character = pCharacters->nextChar(); character; character = pCharacters->nextChar()) {
    const unsigned glyph = style.font->glyphIndex(uint32_t(character));
    for (size_t k = 0; 2 * k + 1 < entries.size() && k <= 0xFFFF; ++k)
      if (((unsigned(uint8_t(entries[2 * k])) << 8) | uint8_t(entries[2 * k + 1])) == glyph) {
        cids.push_back(uint16_t(k));
        break;
      }
    if (pCharacters->currProperties().bLastChar)
      break;
  }
  return cids;
}

void PDF2dExportGeometry::dc_drawunicodetext(const std::string& fontName, const HxGePoint2d& position,
                                             const HxGeVector2d& u, const HxGeVector2d& v,
                                             std::vector<uint16_t>* pCodes, const HxGiTextStyle& style, bool raw)
{
  if (!pCodes || pCodes->empty())
    return;
  GraphStateChanged();
  processModifiedTraits();
  const HxFont* pFont = style.font.get();
  std::shared_ptr<SX_PDF::PDFTrueTypeFontBase> font;
  dc_truetype_font(style, font);
  // A font whose text names glyphs has its characters turned into the codes of its glyphs;
  // it also says whether it simulates bold and italic.
  bool bold = false, italic = false;
  if (font && pFont && !pFont->isShxFont() && pFont->hasGlyphMapping()) {
    *pCodes = cidsOfGlyphs(*pCodes, raw, style, font->dictionary());
    bold = font->simulatesBold();
    italic = font->simulatesItalic();
  }
  // A simple font takes one byte a character, a Type 0 font two, high byte first.
  SX_PDF::PDFObject subtype = font ? SX_PDF::PDFObject(font->dictionary()).getKey("/Subtype") : SX_PDF::PDFObject();
  const bool simple = subtype.isName() && subtype.getName() == "/TrueType";
  SX_PDF::PDFTextString shown;
  std::string bytes;
  for (uint16_t code : *pCodes)
    simple ? void(bytes += char(code & 0xFF)) : shown.append(code);
  if (!simple)
    bytes = shown.bytes();
  const bool hidden = m_hiddenText;
  const HxGeVector2d up = italic ? v + u * kItalicSlant : v;
  const double height = style.height, xScale = style.widthFactor;
  const bool stretched = std::fabs(xScale - 1.0) > kZero;
  const bool saved = (bold && !hidden) || stretched;
  holder();
  if (saved)
    out().q();
  out().BT();
  out().Tm(u.x, u.y, up.x, up.y, position.x, position.y);
  if (stretched)
    out().Tc((xScale - 1.0) * (pFont ? pFont->widthMetric() : 0.0) * 0.001);
  out().Tf(fontName, height);
  if (hidden)
    out().Tr(3);
  else if (bold) {
    out().Tr(2);
    out().w(height * std::fabs(v.y) * kBoldStroke);
    out().j(SX_PDF::kMiterJoin);
    out().J(SX_PDF::kButtCap);
  } else
    out().Tr(0);
  out().Tj(bytes);
  if (stretched)
    out().Tc(0);
  out().ET();
  if (saved)
    out().Q();
}

void PDF2dExportGeometry::shxText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v,
                                  const HxString& text, bool raw, const HxGiTextStyle& style, const HxGeVector3d*)
{
  HxString singleBytes;
  std::vector<uint16_t> codes;
  std::vector<bool> bigFont;
  std::vector<HxGePoint2d> positions;
  Hx2dExportGeometry::textProcessing(position, u, v, text, raw, style, singleBytes, codes, false, &bigFont, &positions);
  setSHXText(position, u, v, raw, style, codes, bigFont, positions);
}

void PDF2dExportGeometry::setSHXText(const HxGePoint3d&, const HxGeVector3d& u, const HxGeVector3d& v, bool,
                                     const HxGiTextStyle& style, const std::vector<uint16_t>& text,
                                     const std::vector<bool>& bigFont, const std::vector<HxGePoint2d>& positions)
{
  if (!(style.flags() & HxGiTextStyle::kShxFont))
    return;
  PdfExportParamsHolder& h = holder();
  const auto* pFont = dynamic_cast<const HxGiShapeFont*>(style.font.get());
  if (!pFont)
    throw HxError(kFileNotFound);
  // A character that leaves the pen scaled does not fit glyphs of one size: the text goes
  // out as geometry.
  if (!PdfType3Optimizer::checkTextScale(style, text, bigFont))
    throw HxError(kInvalidInput);
  const double height = v.length();
  const HxGeVector2d along = perHeight(u, height), across = perHeight(v, height);
  // The stroke width in font units: the line weight in force, seen at this text's scale.
  const double scale = height / pFont->sizeMetric();
  const double weight = scale > 0.0 ? std::max(0.0, m_lineWeight) / scale : 0.0;
  SX_PDF::PDFObject fonts = resources();
  std::string runFont, runCodes;
  HxGePoint2d runStart;
  const auto flush = [&] {
    if (!runCodes.empty())
      dc_drawtext(runFont, runStart, along, across, runCodes.data(), int(runCodes.size()), style, {});
    runCodes.clear();
  };
  const bool vertical = (style.flags() & HxGiTextStyle::kVertical) != 0;
  for (size_t i = 0; i < text.size(); ++i) {
    SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font> font;
    std::string name, code;
    if (const uint32_t result = h.type3Optimizer().getFontForCharacter(h.document(), style, text[i], font, name, weight,
                                                                       flat(u), flat(v), fonts))
      throw PdfExceptionEx(result);
    h.type3Optimizer().addUnicodeChar(style, font, text[i], code, i < bigFont.size() && bigFont[i]);
    // Vertical text places each character alone; other text runs on while the font does.
    if (name != runFont || vertical) {
      flush();
      runFont = name;
      runStart = i < positions.size() ? positions[i] : HxGePoint2d();
    }
    runCodes += code;
  }
  flush();
}

void PDF2dExportGeometry::dc_drawtext(const std::string& fontName, const HxGePoint2d& position, const HxGeVector2d& u,
                                      const HxGeVector2d& v, const char* codes, int length, const HxGiTextStyle& style,
                                      const std::vector<double>& advances)
{
  GraphStateChanged();
  processModifiedTraits();
  PdfExportParamsHolder& h = holder();
  const double height = style.height;
  // The font's glyphs are in its stroke font's units: the text matrix scales them to text
  // space.
  const auto font = SX_PDF::SX_PDF_HELPER_FUNCS::getType3FontByName(h.document(), fontName);
  const double scale = font ? font->getScale() : 1.0;
  out().BT();
  out().Tr(m_hiddenText ? 3 : 0);
  // Type 3 glyphs are drawn at whole device units, as the stroke fonts place them.
  out().Tm(u.x * scale, u.y * scale, v.x * scale, v.y * scale, std::trunc(position.x), std::trunc(position.y));
  out().Tf(fontName, height);
  const int characters = length / 4;
  if (std::fabs(style.widthFactor - 1.0) <= kZero || length % 4 != 0 || advances.empty()) {
    std::string bytes;
    for (int i = 0; i + 3 < length; i += 4)
      bytes += unescape(codes + i);
    out().Tj(bytes);
  } else {
    std::vector<std::string> runs;
    std::vector<double> numbers;
    for (int i = 0; i < characters; ++i) {
      if (size_t(i) >= advances.size())
        throw HxError_InvalidIndex();
      runs.push_back(std::string(1, unescape(codes + 4 * i)));
      numbers.push_back(double(int(advances[i] / scale)));
    }
    out().TJ(runs, numbers);
  }
  out().ET();
}

} // namespace SX_PDF_2D_EXPORT
