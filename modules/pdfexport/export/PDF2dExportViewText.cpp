// Text of an export view: TrueType as Type 0 fonts or outlines, stroke fonts as Type 3
// glyphs or strokes.
#include "export/PDF2dExportView.h"

#include "export/Hx2dExportGeometry.h"
#include "export/PdfExportClipStatus.h"
#include "gi/HxFont.h"

#include "export/PdfExportParamsHolder.h"
#include "dbroot/HxDbBaseDatabasePE.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFOCManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace SX_PDF_2D_EXPORT {
namespace {
// Simulated italic leans the up axis by a third of the base direction.
constexpr double kItalicSlant = 1.0 / 3.0;
// The width of the stroke that thickens simulated bold glyphs, per unit of text height.
constexpr double kBoldStroke = 0.025;
} // namespace

void PDF2dExportView::textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                               const HxString& text, const HxGiTextStyle& style)
{
  // Text that cannot show leaves neither glyphs nor words to find.
  if (text.isEmpty() || !effectivelyVisible())
    return;
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  // Text wholly outside the viewport is not written: its clip would hide it, but its words
  // would still be found.
  if (SX_PDF_2D_EXPORT::isFullyClipped(textClipStatus(position, direction, up, text, style)))
    return;
  if (m_searchableTextOnly) {
    // Over a rendered viewport's picture the text is there only to be found.
    setHiddenText(true);
    textPiece(style.shapeFont ? TextPiece::kShapeText : TextPiece::kTrueTypeText, position, direction, up, text, style);
    setHiddenText(false);
    return;
  }
  const bool asGeometry = params.hasFlag(style.shapeFont ? kShxAsGeometry : kTrueTypeAsGeometry);
  // Searchable text drawn as geometry keeps its words: in an invisible copy written as PDF
  // text when the device writes such copies, else in the drawable's note.
  setAnnotationText(text.c_str(), text.length(), style);
  doDrawText(position, direction, up, text, style, asGeometry);
}

void PDF2dExportView::doDrawText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                 const HxString& text, const HxGiTextStyle& style, bool asGeometry)
{
  if (style.shapeFont)
    textPiece(TextPiece::kShapeText, position, direction, up, text, style);
  else
    textPiece(asGeometry ? TextPiece::kTrueTypeOutlines : TextPiece::kTrueTypeText, position, direction, up, text,
              style);
  if (!asGeometry || !deviceWritesHiddenTextCopy() || exportSearchableTextOnly() || !isSearchableText(style))
    return;
  setHiddenText(true);
  textPiece(style.shapeFont ? TextPiece::kShapeText : TextPiece::kTrueTypeText, position, direction, up, text, style);
  setHiddenText(false);
}

uint32_t PDF2dExportView::textClipStatus(const HxGePoint3d& position, const HxGeVector3d& direction,
                                         const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style) const
{
  // A box no character leaves: an em per character shown along the base line, the descent
  // below.
  HxGeVector3d u, v;
  Hx2dExportGeometry::textBasis(direction, up, style, u, v);
  const double shown = double(calculateTextLen(text.c_str(), int(text.length()), false, style));
  const HxGePoint3d corners[4] = {position - v * 0.5, position - v * 0.5 + u * shown, position + v * 1.5,
                                  position + v * 1.5 + u * shown};
  HxGeExtents3d box;
  for (const HxGePoint3d& corner : corners)
    box.addPoint(corner);
  return SX_PDF_2D_EXPORT::clipStatus(box, mainClipper());
}

int PDF2dExportView::calculateTextLen(const wchar_t* text, int length, bool raw, const HxGiTextStyle& style) const
{
  HxGiDefaultContext* pContext = HxGsBaseVectorizer::drawContext();
  HxRxObject* pDb = pContext ? pContext->database() : nullptr;
  const HxDbBaseDatabasePEPtr pDbPE = HxDbBaseDatabasePE::cast(pDb);
  // A context over no database counts as a database would by default.
  std::unique_ptr<HxDbTextIterator> pIterator = !pDbPE.isNull()
                                                    ? pDbPE->createTextIterator(pDb, text, length, raw, &style)
                                                    : std::make_unique<HxDbTextIterator>(text, length, raw);
  int count = 0;
  while (pIterator->nextChar() != 0) {
    ++count;
    if (pIterator->currProperties().bLastChar)
      break;
  }
  return count;
}

bool PDF2dExportView::isSearchableText(const HxGiTextStyle& style) const
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  // Bit 0: stroke-font text; bit 1: TrueType text.
  return (pHolder->params().m_searchableText & (style.shapeFont ? 1u : 2u)) != 0;
}

void PDF2dExportView::shapeText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                const HxString& text, const HxGiTextStyle& style)
{
  PdfExportParamsHolder* pHolder = paramsHolder();
  HxGiTextStyle withFont = style;
  withFont.font = pHolder ? pHolder->textFont(style) : nullptr;
  if (pHolder && !style.bigFontFile.isEmpty())
    withFont.bigFont = pHolder->shapeFont(style.bigFontFile);
  if (!withFont.font || !applyTraits())
    return;
  noteTextBox(position, direction, up, text, withFont);
  geometryText(position, direction, up, text, withFont);
}

void PDF2dExportView::noteTextBox(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                  const HxString& text, const HxGiTextStyle& style)
{
  HxGeVector3d u, v;
  Hx2dExportGeometry::textBasis(direction, up, style, u, v);
  HxGePoint3d pen = position;
  noteExtent(pen.x, pen.y);
  for (wchar_t c : text.str()) {
    HxGePoint2d advance;
    if (style.font && style.font->advance(uint32_t(c), advance))
      pen = pen + u * advance.x + v * advance.y;
  }
  noteExtent(pen.x + v.x, pen.y + v.y);
}

void PDF2dExportView::geometryText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                   const HxString& text, const HxGiTextStyle& style)
{
  PDF2dExportGeometry& g = pdfGeometry();
  g.setTextAsGeometry([this](const HxGePoint3d& at, const HxGeVector3d& along, const HxGeVector3d& across,
                             const HxString& shown, const HxGiTextStyle& s) {
    if (s.shapeFont)
      shapeStrokes(at, along, across, shown, s);
    else
      trueTypeOutlines(at, along, across, shown, s);
  });
  g.textProc(position, direction, up, text, style);
  g.setTextAsGeometry(nullptr);
}

void PDF2dExportView::shapeStrokes(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                   const HxString& text, const HxGiTextStyle& style)
{
  std::shared_ptr<HxGiShapeFont> font = paramsHolder()->shapeFont(style.fontFile);
  if (!font)
    return;
  PDF2dExportGeometry& g = pdfGeometry();
  const double scale = style.height / font->above(), w = style.widthFactor;
  const HxGeVector3d along = direction * (scale * w), across = up * scale;
  HxGePoint2d pen; // in font units from the text's position
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  for (wchar_t c : text.str()) {
    if (!font->drawCharacter(uint32_t(c), strokes, advance))
      continue;
    for (const std::vector<HxGePoint2d>& stroke : strokes) {
      m_points2d.clear();
      for (const HxGePoint2d& p : stroke) {
        m_points2d.emplace_back(position.x + along.x * (pen.x + p.x) + across.x * (pen.y + p.y),
                                position.y + along.y * (pen.x + p.x) + across.y * (pen.y + p.y));
        noteExtent(m_points2d.back().x, m_points2d.back().y);
      }
      g.dc_polyline(unsigned(m_points2d.size()), m_points2d.data());
    }
    pen = pen + (advance - HxGePoint2d());
  }
}

void PDF2dExportView::trueTypeOutlines(const HxGePoint3d& position, const HxGeVector3d& direction,
                                       const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style)
{
  std::shared_ptr<SX_PDF::PDFFontProgram> program = paramsHolder()->fontProgram(style.fontFile);
  if (!program)
    return;
  if (!applyTraits())
    return;
  PDF2dExportGeometry& g = pdfGeometry();
  // Glyph outlines come in thousandths of an em; the text height is one em.
  const double s = style.height / 1000.0, w = style.widthFactor;
  const double slant = style.italic ? kItalicSlant : 0.0;
  double pen = 0.0;
  // Bold that the font program lacks: the glyphs are outlined as well as filled, as bold
  // PDF text is.
  if (style.bold)
    g.set_LineWeight(style.height * kBoldStroke);
  g.setFillRule(style.bold ? PDF2dExportGeometry::kFillNonZeroStroke : PDF2dExportGeometry::kFillNonZero);
  for (wchar_t c : text.str()) {
    const unsigned glyph = program->glyphIndex(uint32_t(c));
    bool open = false;
    for (const auto& contour : program->glyphContours(glyph)) {
      m_points2d.clear();
      for (const auto& [gx, gy] : contour) {
        const double x = (pen + gx + slant * gy) * s * w, y = gy * s;
        m_points2d.emplace_back(position.x + direction.x * x + up.x * y, position.y + direction.y * x + up.y * y);
        noteExtent(m_points2d.back().x, m_points2d.back().y);
      }
      if (m_points2d.empty())
        continue;
      g.startDrawingContour();
      g.dc_polyline(unsigned(m_points2d.size()), m_points2d.data());
      open = true;
    }
    if (open)
      g.dc_fill();
    g.endDrawingContour();
    pen += program->advanceWidth(glyph);
  }
  g.setFillRule(PDF2dExportGeometry::kFillStroke);
}

void PDF2dExportView::trueTypeText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                   const HxString& text, const HxGiTextStyle& style)
{
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder || !pHolder->fontProgram(style.fontFile))
    return;
  HxGiTextStyle withFont = style;
  withFont.font = pHolder->textFont(style);
  if (!applyTraits())
    return;
  noteTextBox(position, direction, up, text, withFont);
  // The geometry's hidden-text switch makes it the invisible copy over text drawn as outlines.
  geometryText(position, direction, up, text, withFont);
}

} // namespace SX_PDF_2D_EXPORT
