// Page helpers, watermarks and the linearizer's input source.
#include "PdfExportFixtures.h"

#include "document/PDFAUX.h"
#include "io/PDFLinearizer.h"
#include "kit/HxMemoryStream.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFType1Font.h"
#include "pdftoolkit/PdfException.h"

#include <gtest/gtest.h>
#include <set>

using namespace SX_PDF_2D_EXPORT;

namespace {
// Builds a one-page document through createBasePDF4DWG with default parameters and hands back the
// first entry of /Kids. The odd size is deliberate: 595.5 sits exactly on the rounding boundary
// and 0.49 just below it, which the media box test relies on. The other tests use the page only as
// a carrier for contents, annotations or viewports.
SX_PDF::PDFObject pageWithContent(SX_PDF::PDFDocument& document)
{
  HxArray<HxGsPageParams> pages;
  pages.append(HxGsPageParams(595.5, 0.49));
  PDFAUX::createBasePDF4DWG(document, pages, PDFExportParams());
  return document.Root().getKey("/Pages").getKey("/Kids").getArrayItem(0);
}

// The PDFAUX helpers take a typed page, while the tests read keys from the plain object. Both must
// refer to the same page dictionary, since the tests pass this view in and then look for the
// changes through the object.
SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary> typed(SX_PDF::PDFDocument& document, const SX_PDF::PDFObject& page)
{
  return SX_PDF::typedView<SX_PDF::PDFPageDictionary>(document, page);
}
} // namespace

TEST(PdfAux, MediaBoxRoundsHalfUp)
{
  SX_PDF::PDFDocument document;
  // Adding a half and rounding down gives 596 for 595.5 and 0 for 0.49, so a page may end up with
  // no height at all and is still written.
  EXPECT_EQ(pageWithContent(document).getKey("/MediaBox").unparse(), "[ 0 0 596 0 ]");
}

TEST(PdfAux, ScalingStreamAddedOnce)
{
  // The factor is 72 / dpi, because a PDF unit is 1/72 inch: 72 / 600 = 0.12 and 72 / 72 = 1. The
  // identity matrix at 72 dpi is written out too, not left out.
  for (const auto& [dpi, expected] : {std::pair<uint16_t, const char*>{600, "0.12 0 0 0.12 0 0 cm\n"},
                                      std::pair<uint16_t, const char*>{72, "1 0 0 1 0 0 cm\n"}}) {
    SX_PDF::PDFDocument document;
    SX_PDF::PDFObject page = pageWithContent(document);
    PDFExportParams params;
    params.m_geomDPI = dpi;
    PDFAUX::updateContentStreamWithCM(document, typed(document, page), params);
    // The repeated call must recognise the page as already scaled. A second matrix would multiply
    // with the first, 0.12 * 0.12 at 600 dpi, and shrink the drawing. The array therefore stays at
    // two streams, with the scaling one first so that it acts on the content after it.
    PDFAUX::updateContentStreamWithCM(document, typed(document, page), params);
    SX_PDF::PDFObject contents = page.getKey("/Contents");
    ASSERT_EQ(contents.getArrayNItems(), 2);
    EXPECT_EQ(document.contentOf(contents.getArrayItem(0))->text(), expected);
  }
  SX_PDF::PDFDocument document;
  // This page dictionary has no /Contents, so there is nothing to put the scaling stream in front
  // of, and the call throws. With m_exportToXObject set, the same page is accepted.
  SX_PDF::PDFObject bare = document.newDictionary(true, "Page");
  EXPECT_THROW(PDFAUX::updateContentStreamWithCM(document, typed(document, bare), PDFExportParams()),
               SX_PDF::PdfException);
  PDFExportParams intoForm;
  intoForm.m_exportToXObject = true;
  EXPECT_NO_THROW(PDFAUX::updateContentStreamWithCM(document, typed(document, bare), intoForm));
}

TEST(PdfAux, WatermarkPlacement)
{
  HxGsDCRect rect;
  rect.m_min = {30, 39};
  rect.m_max = {582, 753};
  Watermark mark;
  mark.m_text = L"CONFIDENTIAL";
  mark.m_font = 4;                // Helvetica
  const double textWidth = 7.334; // Helvetica widths of the text, per point of size
  HxGeMatrix2d matrix;
  uint16_t size = 0;
  // One start lies far above the fitting size and one far below, so the search has to work in both
  // directions. The rectangle is 582 - 30 = 552 wide: 75 * 7.334 = 550.05 fits and 76 * 7.334 =
  // 557.4 does not, so both starts must end at 75, the largest whole size below the width.
  for (int requested : {500, 2}) {
    mark.m_fontSize = static_cast<uint16_t>(requested);
    mark.m_scaleToPage = true;
    getOffsetAndRotation(mark, rect, matrix, size);
    EXPECT_LT(size * textWidth, 552.0);
    EXPECT_GE((size + 1) * textWidth, 552.0);
  }
  // Nothing to fit into or nothing to measure: the search ends and keeps the size.
  HxGsDCRect empty;
  mark.m_fontSize = 30;
  getOffsetAndRotation(mark, empty, matrix, size);
  EXPECT_EQ(size, 30);
  mark.m_text = L"\t"; // a control character has no width
  getOffsetAndRotation(mark, rect, matrix, size);
  EXPECT_EQ(size, 30);
}

TEST(PdfAux, WatermarkOriginAndTurnByPosition)
{
  // "X" in Helvetica at 100 points over (0, 0)-(200, 100): w and h from the font's metrics,
  // the diagonal at atan(1/2).
  Watermark mark;
  mark.m_text = L"X";
  mark.m_font = 4;
  mark.m_fontSize = 100;
  SX_PDF::PDFDocument scratch;
  auto font = SX_PDF::PDFType1Font::create(scratch, "Helvetica");
  const double w = 100 * SX_PDF::PDFType1Font::getTextBaseWidth(*font, "X");
  const std::array<int, 4> box = SX_PDF::PDFType1Font::getTextBBox(*font);
  // Font boxes are in thousandths of the font size. At 100 points the descent d is |box[1]| / 1000
  // * 100, hence the division by 10. The height h takes the descent off the ascent and adds one
  // unit before scaling.
  const double h = (box[3] - std::abs(box[1]) + 1) / 1000.0 * 100, d = std::abs(box[1]) / 10.0;
  const double a = std::atan(0.5);
  // The unturned centred origin turned about the centre (100, 50).
  auto turned = [&](double angle) {
    // The start point is taken relative to the centre, rotated by the usual cosine and sine
    // formula, and moved back by (100, 50). The casts cut towards zero, so the expected values
    // must be truncated only after the whole sum, not term by term.
    const double x = -w / 2, y = -h / 2;
    return std::pair<int64_t, int64_t>(int64_t(100 + x * std::cos(angle) - y * std::sin(angle)),
                                       int64_t(50 + x * std::sin(angle) + y * std::cos(angle)));
  };
  struct Case
  {
    int position;
    std::pair<int64_t, int64_t> origin;
    double angle;
  };
  // Positions 1 and 2 run along the two diagonals. Positions 3 and 4 hang the text from the top
  // edge by its height h, and 5 and 6 stand it on the bottom edge, raised by d. Position 7 matches
  // no placement and yields the origin without a turn.
  const Case cases[] = {
      {0, {int64_t(100 - w / 2), int64_t(50 - h / 2)}, 0.0},
      {1, turned(-a), -a},
      {2, turned(a), a},
      {3, {0, int64_t(100 - h)}, 0.0},
      {4, {int64_t(200 - w), int64_t(100 - h)}, 0.0},
      {5, {int64_t(200 - w), int64_t(d)}, 0.0},
      {6, {0, int64_t(d)}, 0.0},
      {7, {0, 0}, 0.0},
  };
  HxGsDCRect rect;
  rect.m_max = {200, 100};
  for (const Case& c : cases) {
    mark.m_position = c.position;
    // The matrix comes in scaled by 2 and shifted by (5, 5), and the size as 0, so that a result
    // left unset shows up. The function must overwrite both, also for the positions that do not
    // turn.
    HxGeMatrix2d matrix = HxGeMatrix2d::coordSystem({5, 5}, {2, 0}, {0, 2});
    uint16_t size = 0;
    EXPECT_EQ(getOffsetAndRotation(mark, rect, matrix, size), c.origin) << c.position;
    EXPECT_EQ(size, 100) << c.position;
    EXPECT_NEAR(matrix.xAxis().x, std::cos(c.angle), 1e-12) << c.position;
    EXPECT_NEAR(matrix.xAxis().y, std::sin(c.angle), 1e-12) << c.position;
    EXPECT_NEAR(matrix.yAxis().x, -std::sin(c.angle), 1e-12) << c.position;
    // The turn is about the centre, which it keeps.
    const HxGePoint2d centre = matrix.transformPoint({100, 50});
    EXPECT_NEAR(centre.x, 100, 1e-9) << c.position;
    EXPECT_NEAR(centre.y, 50, 1e-9) << c.position;
  }
  // The corners lift the baseline by the descent of the requested size, also when scaled.
  mark.m_scaleToPage = true;
  mark.m_position = 6;
  HxGeMatrix2d matrix;
  uint16_t size = 0;
  // The size that comes back has been fitted to the rectangle, yet the offset still equals d,
  // which was worked out for 100 points.
  EXPECT_EQ(getOffsetAndRotation(mark, rect, matrix, size).second, int64_t(d));
  EXPECT_NE(size, 100);
  // A rectangle without extent has no diagonal to turn by.
  mark.m_scaleToPage = false;
  mark.m_position = 1;
  // With width and height zero the centre is (0, 0), so only the half extents of the text remain
  // in the origin, and the matrix has to be the identity although position 1 normally turns.
  EXPECT_EQ(getOffsetAndRotation(mark, HxGsDCRect(), matrix, size),
            (std::pair<int64_t, int64_t>{int64_t(-w / 2), int64_t(-h / 2)}));
  EXPECT_DOUBLE_EQ(matrix.xAxis().x, 1.0);
}

TEST(PdfAux, WatermarkRectangleIsInsetByATwentieth)
{
  SX_PDF::PDFDocument document;
  SX_PDF::PDFObject page = pageWithContent(document);
  PDFExportParams params;
  Watermark mark;
  mark.m_text = L"DRAFT";
  params.m_watermarks.append(mark);
  HxGsDCRect letter;
  letter.m_max = {612, 792};
  PDFAUX::CreateWatermark(0, letter, document, typed(document, page), params);
  SX_PDF::PDFObject annotation = page.getKey("/Annots").getArrayItem(0);
  // The inset is cut to whole units before it is applied: 612 / 20 = 30.6 becomes 30 and 792 / 20
  // = 39.6 becomes 39, giving 612 - 30 = 582 and 792 - 39 = 753. The appearance's /BBox repeats
  // the rectangle, so the form is shown unscaled.
  EXPECT_EQ(annotation.getKey("/Rect").unparse(), "[ 30 39 582 753 ]");
  EXPECT_EQ(annotation.getKey("/AP").getKey("/N").getDict().getKey("/BBox").unparse(), "[ 30 39 582 753 ]");
  // 196 is 128 + 64 + 4, the annotation flags Locked, ReadOnly and Print.
  EXPECT_EQ(annotation.getKey("/F").getIntValue(), 196);
  // Only one watermark was appended, so index 1 is out of range and must raise an error.
  EXPECT_THROW(PDFAUX::CreateWatermark(1, letter, document, typed(document, page), params), HxError);
}

TEST(PdfAux, MeasuringViewport)
{
  SX_PDF::PDFDocument document;
  SX_PDF::PDFObject page = pageWithContent(document);
  HxGsDCRect rect;
  rect.m_min = {10, 20};
  rect.m_max = {300, 400};
  PDFAUX::createMeasuringViewPort(rect, document, typed(document, page), 0.5);
  SX_PDF::PDFObject viewport = page.getKey("/VP").getArrayItem(0);
  EXPECT_EQ(viewport.getKey("/BBox").unparse(), "[ 10 20 300 400 ]");
  SX_PDF::PDFObject measure = viewport.getKey("/Measure");
  EXPECT_EQ(measure.getKey("/A").getArrayItem(0).getKey("/C").getNumericValue(), 1.0);
  EXPECT_EQ(measure.getKey("/D").getArrayItem(0).getKey("/C").getNumericValue(), 1.0);
  // The scale passed in appears only in the /X number format; area and distance keep a factor of
  // 1, as they build on units already converted by /X.
  EXPECT_EQ(measure.getKey("/X").getArrayItem(0).getKey("/C").getNumericValue(), 0.5);
  EXPECT_EQ(measure.getKey("/R").getUTF8Value(), "");
}

TEST(PdfAux, PaletteTriplesFromPackedColours)
{
  SX_PDF::PDFDocument document;
  const uint32_t palette[] = {0xFF336699u, 0x00010203u};
  SX_PDF::PDFObject space = PDFAUX::CreateIndexedRGBColorSpace(palette, 2, document)->object();
  // The third entry of an indexed colour space is the highest index, not the count, so two colours
  // give 1.
  EXPECT_EQ(space.getArrayItem(2).getIntValue(), 1);
  std::shared_ptr<Buffer> lookup = space.getArrayItem(3).getRawStreamData();
  // Red is taken from the lowest byte: 0xFF336699 becomes 99 66 33. The top byte is dropped,
  // whether it is FF or 00.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lookup->getBuffer()), lookup->getSize()),
            std::string("\x99\x66\x33\x03\x02\x01"));
}

TEST(PdfLinearizerInput, FindAndSkipNextEol)
{
  HxSmartPtr<HxStreamBuf> stream = HxMemoryStream::createNew();
  stream->putBytes("abc\r\n\r\ndef", 10);
  stream->rewind();
  PdfInputSource source(stream);
  // The result is the offset where the end of line starts, while the read position moves behind
  // the whole run. Both CR LF pairs at 3 to 6 are skipped in one call, leaving the position at 7.
  EXPECT_EQ(source.findAndSkipNextEOL(), 3);
  EXPECT_EQ(source.tell(), 7);
  EXPECT_EQ(source.findAndSkipNextEOL(), 10) << "no further end of line: the end";
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(source.read(buffer, 4), 0u);
  EXPECT_EQ(buffer[0], 'x');

  // An end of line on the last byte of a block, its run going on in the next one.
  HxSmartPtr<HxStreamBuf> big = HxMemoryStream::createNew();
  // The CR is at offset 10239, the last byte of the first 10240, and the two LFs at 10240 and
  // 10241. Stopping at the block boundary would leave the position at 10240 instead of 10242, on
  // the z.
  const std::string text = std::string(10239, 'a') + "\r\n\n" + "z";
  big->putBytes(text.data(), static_cast<uint32_t>(text.size()));
  big->rewind();
  PdfInputSource bigSource(big);
  EXPECT_EQ(bigSource.findAndSkipNextEOL(), 10239);
  EXPECT_EQ(bigSource.tell(), 10242);
}

TEST(PdfLinearizer, DamagedInputLeavesOutputEmpty)
{
  HxSmartPtr<HxStreamBuf> source = HxMemoryStream::createNew();
  source->putBytes("not a pdf", 9);
  HxSmartPtr<HxStreamBuf> destination = HxMemoryStream::createNew();
  // Unreadable input is reported by the return value, not by an exception, and nothing may have
  // been written by then.
  EXPECT_FALSE(PDFLinearizer::linearize(source, destination));
  EXPECT_EQ(destination->length(), 0u);
}

TEST(PdfAux, DocumentInformation)
{
  SX_PDF::PDFDocument document;
  PDFExportParams params;
  params.m_pageParams.append(HxGsPageParams(595, 842));
  PDFAUX::createBasePDF4DWG(document, params.m_pageParams, params);
  PDFAUX::createDocumentInformation(document, params);
  SX_PDF::PDFObject info = document.documentInformation();
  // Fields left empty get no key at all; the producer falls back to a built-in text.
  EXPECT_EQ(info.getKeys(), (std::set<std::string>{"/CreationDate", "/Producer"}));
  EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "HFN PDF Export v22.8.0.0 (v22.8.0.0)");
  EXPECT_EQ(info.getKey("/CreationDate").getStringValue().rfind("D:20", 0), 0u);
  EXPECT_FALSE(document.Root().hasKey("/Metadata"));

  params.m_producer = L"Plotter ß";
  params.m_author = L" ";
  // Running it again on the same document must replace the earlier producer, so the dictionary is
  // fetched anew before it is checked.
  PDFAUX::createDocumentInformation(document, params);
  info = document.documentInformation();
  EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "Plotter ß");
  EXPECT_EQ(info.getKey("/Author").getUTF8Value(), " ") << "blanks are not empty";
}

TEST(PdfAux, PdfA2PagesSelectDeviceRgbAndHaveOwnResources)
{
  for (int mode : {0, 2}) {
    SX_PDF::PDFDocument document;
    PDFExportParams params;
    params.m_pdfAMode = mode;
    params.m_pageParams.append(HxGsPageParams(595, 842));
    PDFAUX::createBasePDF4DWG(document, params.m_pageParams, params);
    SX_PDF::PDFObject page = document.Root().getKey("/Pages").getKey("/Kids").getArrayItem(0);
    const std::string content = document.contentOf(page.getKey("/Contents").getArrayItem(0))->text();
    // The operators cs and CS select the colour space for filling and for stroking, so both are
    // needed. Mode 0 leaves the page's first stream empty.
    EXPECT_EQ(content, mode == 2 ? "/DeviceRGB cs\n/DeviceRGB CS\n" : "") << mode;
    EXPECT_EQ(page.hasKey("/Resources"), mode == 2) << mode;
  }
}
