// Whole exports: the module object, the written file as qpdf and poppler see it, and
// failures that must never pass for success.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "kit/HxError.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxRxObjectImpl.h"
#include "module/HxPrcContextForPdfExportWrapper.h"
#include "pdfexport/PdfExportModule.h"
#include "export/CPdfExportImplXObject.h"
#include "module/PdfExporter.h"
#include "export/PDF2dExportDevice.h"
#include "export/PDF2dExportView.h"

#include <gtest/gtest.h>
#include <cctype>
#include <map>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// A stream that keeps only its first bytes, like a full disk.
class ShortStream : public HxStreamBuf
{
public:
  bool isEof() override { return true; }
  // Nothing throws and nothing signals the loss: what was dropped shows only in the position and
  // length, which both stop at 100.
  uint64_t tell() override { return m_kept; }
  uint64_t length() override { return m_kept; }
  uint64_t seek(int64_t, HxSeekType) override { return m_kept; }
  void getBytes(void*, uint32_t) override {}
  // The sum is capped rather than the write refused. After 80 bytes a further 50 leave 100 kept,
  // not 130, and later writes leave it at 100.
  void putBytes(const void*, uint32_t count) override { m_kept = std::min<uint64_t>(m_kept + count, 100); }

private:
  uint64_t m_kept = 0;
};

// Fixture with two layouts ready for export. The drawing, module and transaction counts belong to
// the one test; params are made afresh for each export, as each needs an empty output stream.
class PdfExportDriver : public ModuleTest
{
protected:
  PdfExportDriver()
  {
    // Sheet1 goes in first and so becomes the current layout, because addLayout sets the current
    // name only while it is empty. The order also fixes the indexes that tests use: m_layouts[0]
    // is Sheet1, m_layouts[1] is Sheet2.
    m_pDrawing->addLayout(L"Sheet1");
    m_pDrawing->addLayout(L"Sheet2");
  }
  PDFExportParams twoLayouts()
  {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_layouts.append(HxString(L"Sheet1"));
    params.m_layouts.append(HxString(L"Sheet2"));
    // One page entry for two layouts: the tests expect both pages to take this size. Tests that
    // want an entry for each page append a second one.
    params.m_pageParams.append(HxGsPageParams(210, 297));
    return params;
  }
  // Exports and writes the file; empty when the export failed.
  std::string exportToFile(PDFExportParams& params, const std::string& name)
  {
    const uint32_t result = m_pModule->create()->exportPdf(params);
    EXPECT_EQ(result, 0u) << m_pModule->create()->exportPdfErrorCode(result).str().size();
    // After a failure no file is written, so callers check the path for emptiness before they hand
    // it to the command line tools.
    return result ? std::string() : PdfTest::writeFile(name, outputBytes(params));
  }
};
} // namespace

TEST_F(PdfExportDriver, TwoLayoutsGiveTwoA4Pages)
{
  PDFExportParams params = twoLayouts();
  const std::string path = exportToFile(params, "two-layouts.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Producer"), "HFN PDF Export v22.8.0.0 (v22.8.0.0)");
  EXPECT_EQ(PdfTest::pdfinfoField(path, "PDF version"), "1.7");
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Pages"), "2");
  // 210 x 297 mm is 595.28 x 841.89 points; the expected text has whole points, so the page boxes
  // must be written rounded.
  const std::string sizes = PdfTest::run("pdfinfo -f 1 -l 2 '" + path + "'").output;
  EXPECT_NE(sizes.find("Page    1 size:  595 x 842 pts (A4)"), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("Page    2 size:  595 x 842 pts (A4)"), std::string::npos) << sizes;
  // The fixture's startTransaction raises this count and abortTransaction lowers it, so 0 means
  // that the two were paired.
  EXPECT_EQ(m_pDrawing->m_openTransactions, 0) << "every transaction of the export is rolled back";
  // Guards the check above, which would also hold if the export had opened no transaction at all.
  EXPECT_GT(m_pDrawing->m_transactionsStarted, 0);
}

TEST_F(PdfExportDriver, LinearizedExportPassesQpdf)
{
  PDFExportParams params = twoLayouts();
  params.m_flags |= kLinearize;
  const std::string path = exportToFile(params, "linearized.pdf");
  ASSERT_FALSE(path.empty());
  const PdfTest::CommandResult check = PdfTest::run("qpdf --check-linearization '" + path + "'");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("no linearization errors"), std::string::npos) << check.output;
  // pdfinfo shows linearization as Optimized, so a second reader has to agree with qpdf.
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Optimized"), "yes");
}

TEST_F(PdfExportDriver, PdfA1HasMetadataAndOutputIntent)
{
  PDFExportParams params = twoLayouts();
  // The mode also lowers the file version: the same layouts come out as 1.7 without it and as 1.4
  // here.
  params.m_pdfAMode = 1;
  params.m_title = L"Plan";
  const std::string path = exportToFile(params, "pdfa1.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  EXPECT_EQ(PdfTest::pdfinfoField(path, "PDF version"), "1.4");
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Title"), "Plan");
  // This is the text of the file's objects, not the catalog alone, so a key is found wherever it
  // stands.
  const std::string catalog = PdfTest::objectsText(path);
  EXPECT_NE(catalog.find("/OutputIntents"), std::string::npos);
  EXPECT_NE(catalog.find("/GTS_PDFA1"), std::string::npos);
  EXPECT_NE(catalog.find("/Metadata"), std::string::npos);
  const std::string xmp = PdfTest::run("pdfinfo -meta '" + path + "'").output;
  EXPECT_NE(xmp.find("<pdfaid:part>1</pdfaid:part>"), std::string::npos) << xmp;

  // Without PDF/A: neither.
  PDFExportParams plain = twoLayouts();
  // The same two layouts without the mode show that the entries found above come from PDF/A and
  // are not written for every export.
  const std::string plainPath = exportToFile(plain, "plain.pdf");
  const std::string plainObjects = PdfTest::objectsText(plainPath);
  EXPECT_EQ(plainObjects.find("/OutputIntents"), std::string::npos);
  EXPECT_EQ(plainObjects.find("/Metadata"), std::string::npos);
}

TEST_F(PdfExportDriver, WatermarkAndMeasuringViewportPassQpdf)
{
  PDFExportParams params = twoLayouts();
  Watermark mark;
  mark.m_text = L"DRAFT";
  mark.m_opacity = 40;
  mark.m_position = 1;
  mark.m_scaleToPage = true;
  params.m_watermarks.append(mark);
  // The same mark twice on each of two pages makes four watermarks, all with the opacity 40, which
  // is what lets them share one graphics state below.
  params.m_watermarks.append(mark);
  params.m_flags |= kMeasuringViewports;
  // Sheet2 is drawn 1:100 in millimetres: 0.3527 mm of paper per point, 35.27 mm of drawing.
  m_pDrawing->m_layouts[1]->m_useStandardScale = true;
  m_pDrawing->m_layouts[1]->m_standardScale = 0.01;
  // The drawing units are the divisor of a custom scale. Zero leaves Sheet1 without a usable
  // scale, so of the two pages only Sheet2's may carry a viewport.
  m_pDrawing->m_layouts[0]->m_drawingUnits = 0.0; // no scale: no viewport
  const std::string path = exportToFile(params, "watermarked.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string objects = PdfTest::objectsText(path);
  // The opacity is part of the resource name, so 40 must appear in it.
  EXPECT_NE(objects.find("/WatermarkGS40"), std::string::npos);
  EXPECT_NE(objects.find("/Watermark"), std::string::npos);
  // 25.4 / 72 = 0.352778 mm of paper per point, divided by the scale 0.01, gives 35.277778.
  EXPECT_NE(objects.find("/C 35.277778"), std::string::npos);
  size_t viewports = 0;
  for (size_t at = objects.find("/VP ["); at != std::string::npos; at = objects.find("/VP [", at + 1))
    ++viewports;
  EXPECT_EQ(viewports, 1u);
  // One shared graphics state for the four watermarks.
  size_t states = 0;
  for (size_t at = objects.find("/Type /ExtGState"); at != std::string::npos;
       at = objects.find("/Type /ExtGState", at + 1))
    ++states;
  EXPECT_EQ(states, 1u);

  // The same scale on paper measured in inches: 1/72 inch per point, 1.39 inches of drawing.
  m_pDrawing->m_layouts[1]->m_millimetres = false;
  // Sheet2 keeps the scale set above, since the drawing is shared by both exports, so only the
  // paper's unit differs. The new params bring an empty stream and no watermarks.
  PDFExportParams inchParams = twoLayouts();
  inchParams.m_flags |= kMeasuringViewports;
  const std::string inches = PdfTest::objectsText(exportToFile(inchParams, "measured-inches.pdf"));
  EXPECT_NE(inches.find("/C 1.388889"), std::string::npos) << inches;
}

TEST_F(PdfExportDriver, FailuresAreReportedNotHidden)
{
  // One module object serves all the exports of this test, so a failed export must also leave it
  // fit for the next one.
  HxSmartPtr<HxPdfExport> pExporter = m_pModule->create();
  // No database at all: refused before the output stream is touched.
  PDFExportParams none = paramsFor(nullptr);
  // paramsFor accepts a null drawing and still makes a stream, which allows the next check that
  // not a byte was written.
  EXPECT_EQ(pExporter->exportPdf(none), 0x10005u);
  EXPECT_EQ(none.m_output->length(), 0u);

  // A stream that takes only part of the file.
  for (uint32_t flags : {0u, uint32_t(kLinearize)}) {
    PDFExportParams params = twoLayouts();
    params.m_flags |= flags;
    // Replaces the memory stream of paramsFor. The result must be the same with and without
    // linearizing, so neither way of writing may miss the lost bytes.
    params.m_output = HxRxObjectImpl<ShortStream, HxStreamBuf>::createObject();
    EXPECT_EQ(pExporter->exportPdf(params), 0x10000u) << "linearized " << flags;
  }
  // A kit error inside the export: 0x20000 plus its code.
  PDFExportParams pastTheList = twoLayouts();
  // The list holds one database for two layouts. Index 0 is there, index 1 is not, and the failed
  // access must come back as a result code and not as an exception.
  pastTheList.m_databases.append(HxRxObjectPtr(m_pDrawing.get()));
  EXPECT_EQ(pExporter->exportPdf(pastTheList), 0x20000u + kInvalidIndex);
  // The error strikes in the middle of an export, after transactions may have been opened; they
  // have to be closed on this way out too.
  EXPECT_EQ(m_pDrawing->m_openTransactions, 0);
  // Margins that leave no printable area: the page's layout cannot be set up.
  for (const HxGsPageParams& page :
       {HxGsPageParams(210, 297, 110, 110, 0, 0), HxGsPageParams(210, 297, 0, 0, 150, 150)}) {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_layouts.append(HxString(L"Sheet1"));
    // The first page has margins of 110 + 110 = 220 mm on a side of 210 mm, the second 150 + 150 =
    // 300 mm on a side of 297 mm. Each breaks one direction and leaves the other free.
    params.m_pageParams.append(page);
    EXPECT_EQ(pExporter->exportPdf(params), 0x1000Au);
  }
}

TEST_F(PdfExportDriver, ModuleRegistrationAndXObjectEntry)
{
  HxSmartPtr<HxPdfExport> pExporter = m_pModule->create();
  PDFExportParams params = twoLayouts();
  // A missing target is answered with a code as well, in the range of the kit errors, and does not
  // throw.
  EXPECT_EQ(pExporter->export2XObject(params, nullptr), 0x20014u);

  SX_PDF::PDFDocument document;
  PdfExportParamsForXObject target;
  target.m_document = &document;
  target.m_page = document.newDictionary(true, "Page");
  // The box of 1 x 1 is only a start value: the export has to replace it, which the check of /BBox
  // below relies on.
  target.m_form = SX_PDF::newXObjectForm(document, {0, 0, 1, 1});
  // No layout and no page entry is given, so the export has to find the layout and its paper size
  // through the drawing.
  PDFExportParams one = paramsFor(m_pDrawing.get());
  EXPECT_EQ(pExporter->export2XObject(one, &target), 0u);
  EXPECT_TRUE(one.m_exportToXObject);
  // The form is measured in device units, 600 to the inch: 210 / 25.4 * 600 = 4960.6 and 297 /
  // 25.4 * 600 = 7015.7, rounded to 4961 and 7016.
  EXPECT_EQ(target.m_form.dictionary().getKey("/BBox").unparse(), "[ 0 0 4961 7016 ]");
  // The target is the valid one from above, so the refusal is due to the two layouts in params.
  EXPECT_EQ(pExporter->export2XObject(params, &target), 0x20005u) << "a form takes one layout";

  m_pModule->uninitApp();
  EXPECT_THROW(m_pModule->uninitApp(), HxError);
  // Registers the module again, so that the test leaves it as it found it; a further uninitApp
  // would throw, as the line above shows.
  m_pModule->initApp();
}

namespace {
// A host that takes part in the page set-up and records what it was asked.
class RecordingHost : public HxPdfExportPE
{
public:
  // Page numbers in the order of the calls, so that the test can check the sequence and not just
  // the count.
  std::vector<uint32_t> m_pageSetups;
  int m_helpersReady = 0;
  int m_collections = 0;

  // Null means that this host brings no context of its own. The test expects the export to succeed
  // all the same.
  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject*) override { return nullptr; }
  void collectLayoutDrawables(HxGsBaseVectorizeDevice*, HxArray<const HxGiDrawable*>&) override { ++m_collections; }
  // A null helper adds 0, so the total of 2 also proves that a device was passed each time.
  void layoutHelperReady(HxGsBaseVectorizeDevice* pHelper) override { m_helpersReady += pHelper != nullptr; }
  void applyPageSetup(uint32_t page) override { m_pageSetups.push_back(page); }
};
} // namespace

TEST_F(PdfExportDriver, HostExtensionTakesPartInEveryPage)
{
  auto pHost = HxRxObjectImpl<RecordingHost, HxPdfExportPE>::createObject();
  // The host is attached to the class description, not to one module object, so the object created
  // for the export below finds it.
  HxPdfExport::desc()->addX(HxPdfExportPE::desc(), pHost.get());
  PDFExportParams params = twoLayouts();
  // Neither zooming nor page entries: the page sizes then have to come from the layouts, which is
  // why page set-up is needed before drawing starts.
  params.m_flags &= ~uint32_t(kZoomToExtents);
  params.m_pageParams.clear();
  EXPECT_EQ(m_pModule->create()->exportPdf(params), 0u);
  // Detached before the checks, otherwise the host would stay on the class and take part in the
  // exports of later tests. The export is checked with EXPECT, not ASSERT, so this line is reached
  // even if it fails.
  HxPdfExport::desc()->delX(HxPdfExportPE::desc());
  auto& host = static_cast<RecordingHost&>(*pHost);
  // Page setup for the page sizes, then again for each page drawn.
  EXPECT_EQ(host.m_pageSetups, (std::vector<uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(host.m_helpersReady, 2);
  EXPECT_EQ(host.m_collections, 2);
  EXPECT_EQ(m_pDrawing->m_openTransactions, 0);
}

namespace {
// A red square in the lower left corner of the field, a tenth of its side.
class CornerMark : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(255, 0, 0));
    // The square must be painted and not just outlined, since the tests sample pixels from inside
    // it.
    pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillAlways);
    const HxGePoint3d points[] = {{-100, -100, 0}, {-80, -100, 0}, {-80, -80, 0}, {-100, -80, 0}};
    // A face starts with its number of corners, followed by their indexes, hence 5 integers for
    // one square.
    const int faces[] = {4, 0, 1, 2, 3};
    pWd->geometry().shell(4, points, 5, faces);
  }
};
} // namespace

TEST_F(PdfExportDriver, ZoomToExtentsFitsTheDrawingInsideTheMargins)
{
  CornerMark mark;
  m_pDrawing->m_drawables = {&mark};
  // A field of 200 x 200 makes the mark's side of 20 a tenth of the field, in keeping with the
  // square page.
  m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200.0;
  PDFExportParams params = paramsFor(m_pDrawing.get());
  params.m_layouts.append(HxString(L"Sheet1"));
  // A square page with margins of a tenth of its side.
  params.m_pageParams.append(HxGsPageParams(200, 200, 20, 20, 20, 20));
  ASSERT_TRUE(params.hasFlag(kZoomToExtents));
  const std::string path = exportToFile(params, "zoom-margins.pdf");
  ASSERT_FALSE(path.empty());
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 100);
  // Takes fractions of the page measured from the lower left corner. Rows of pixels count from the
  // top, hence 1.0 - y.
  auto at = [&](double x, double y) { return page.at(int(x * page.width), int((1.0 - y) * page.height)); };
  // The field's 160 mm printable square holds the mark from 20 to 36 mm.
  const auto inside = at(0.14, 0.14);
  EXPECT_GT(inside[0], 200);
  EXPECT_LT(inside[1], 60);
  // 0.05 * 200 mm = 10 mm, half way into the margin of 20 mm.
  const auto margin = at(0.05, 0.05);
  // Green decides, because red is high in both the white paper and the red mark.
  EXPECT_GT(margin[1], 200) << "nothing lies on the margin";
}

TEST_F(PdfExportDriver, LayersShownForTheExportStayOutOfTheExtentsButAreDrawn)
{
  m_pDrawing->addLayer(L"Shown", false, false);
  // Both off and frozen, so the export has two states to change before the layer's content can be
  // drawn.
  TestLayer& hidden = m_pDrawing->addLayer(L"Hidden", true, true);
  std::vector<bool> frozenWhenDrawn;
  // Runs whenever the sketch is drawn and notes the layer's state at that moment; a look after the
  // export could not tell when the layer was thawed.
  Sketch sketch([&](HxGiWorldDraw*) { frozenWhenDrawn.push_back(hidden.m_frozen); });
  m_pDrawing->m_drawables = {&sketch};
  PDFExportParams params = paramsFor(m_pDrawing.get());
  params.m_layouts.append(HxString(L"Sheet1"));
  params.m_pageParams.append(HxGsPageParams(210, 297));
  params.m_flags |= kLayers | kOffLayers;
  ASSERT_TRUE(params.hasFlag(kZoomToExtents));
  ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
  std::vector<std::wstring> frozenWhileZoomed;
  for (const HxString& name : m_pDrawing->m_frozenWhileZoomed)
    frozenWhileZoomed.push_back(name.str());
  // The fixture lists the frozen layers at the time of the zoom. Hidden must still be among them,
  // so the layers may be thawed only after the extents are taken.
  EXPECT_EQ(frozenWhileZoomed, std::vector<std::wstring>{L"Hidden"});
  // An empty list would equal the empty list built in the next check, which would then pass
  // without a single drawing.
  ASSERT_FALSE(frozenWhenDrawn.empty());
  EXPECT_EQ(frozenWhenDrawn, std::vector<bool>(frozenWhenDrawn.size(), false));
  // The fixture's abortTransaction only counts and restores nothing, so the state set for the
  // export can still be read here.
  EXPECT_FALSE(hidden.m_off);
}

TEST_F(PdfExportDriver, AMeasuringViewportOfAFittedDrawingMeasuresByTheFit)
{
  // A 200 x 100 mm page; the axis the extents fill more decides the paper per drawing unit.
  const struct
  {
    double width, height;
    const char* measure;
  } cases[] = {
      {4000, 1000, "/C 7.055556"},  // 200 mm for 4000 units: 0.3528 / 0.05
      {1000, 3000, "/C 10.583333"}, // 100 mm for 3000 units
  };
  // The smaller ratio of paper to drawing wins. For 4000 x 1000, 200 / 4000 = 0.05 beats 100 /
  // 1000 = 0.1; for 1000 x 3000, 100 / 3000 = 0.0333 beats 200 / 1000 = 0.2, and 0.352778 / 0.0333
  // = 10.5833.
  for (const auto& c : cases) {
    // The corner lies off the origin at (-10, 5), so a measure taken from the far corner instead
    // of the size would come out wrong.
    m_pDrawing->m_extents = HxGeExtents3d(HxGePoint3d(-10, 5, 0), HxGePoint3d(c.width - 10, c.height + 5, 0));
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_layouts.append(HxString(L"Sheet1"));
    params.m_pageParams.append(HxGsPageParams(200, 100));
    params.m_flags |= kMeasuringViewports;
    const std::string path = exportToFile(params, "measured-fit.pdf");
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string objects = PdfTest::objectsText(path);
    EXPECT_NE(objects.find(c.measure), std::string::npos) << c.width << " x " << c.height << "\n" << objects;
  }
}

TEST_F(PdfExportDriver, ALayoutsPagePrintsWhereTheDatabaseSaysItsPrintableAreaIs)
{
  // An inch within A4's edges at 600 device units an inch: the measured area, in points.
  m_pDrawing->m_printableInset = 600;
  // The mark lies 5 to 25 mm from the paper's left edge: on the margin.
  CornerMark mark;
  m_pDrawing->m_drawables = {&mark};
  PDFExportParams params = paramsFor(m_pDrawing.get());
  params.m_layouts.append(HxString(L"Sheet1"));
  // With zooming off the export calls the fixture's setupLayoutViews, which draws the rectangle in
  // by m_printableInset; the zooming counterpart leaves it alone.
  params.m_flags = (params.m_flags & ~uint32_t(kZoomToExtents)) | kMeasuringViewports;
  const std::string path = exportToFile(params, "printable-area.pdf");
  ASSERT_FALSE(path.empty());
  // The objects as one line, each run of white space one blank.
  std::string objects;
  for (const char c : PdfTest::objectsText(path))
    if (!std::isspace(static_cast<unsigned char>(c)))
      objects += c;
    else if (!objects.empty() && objects.back() != ' ')
      objects += ' ';
  // The inset of 600 units is 72 points. The far corner is at (4961 - 600) * 72 / 600 = 523.32 and
  // (7016 - 600) * 72 / 600 = 769.92, of which the expected box has the whole points.
  EXPECT_NE(objects.find("/BBox [ 72 72 523 769 ]"), std::string::npos);
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 100);
  // 0.07 * 210 mm = 14.7 mm from the left: inside the mark's 5 to 25 mm, yet short of the
  // printable area, which begins at 25.4 mm.
  const auto onTheMargin = page.at(int(0.07 * page.width), int((1.0 - 0.2) * page.height));
  EXPECT_GT(onTheMargin[1], 200) << "nothing is drawn on the margin";
}

namespace {
// Counts starts and ends apart, so that a view begun and not ended shows. A null vectorizer adds
// nothing.
class CountingCallback : public PdfVectorizationCallback
{
public:
  int started = 0, ended = 0;
  void vectorizationStarted(HxGsBaseVectorizer* pVectorizer) override { started += pVectorizer != nullptr; }
  void vectorizationEnded(HxGsBaseVectorizer* pVectorizer) override { ended += pVectorizer != nullptr; }
};
} // namespace

TEST_F(PdfExportDriver, TheHostsLayoutSetUpOptionsAndCallbackAreUsed)
{
  CornerMark mark;
  m_pDrawing->m_drawables = {&mark};
  CountingCallback callback;
  struct Case
  {
    uint16_t bits;
    bool option;
    bool zoom;
    uint32_t mode;
  };
  // Bit 0 unless the set-up bits have it, bit 1 with the option, bit 3 for the page's own
  // helper; zoomed to extents, the views are fitted to the drawing.
  const Case cases[] = {{0, false, true, 9}, {1, false, false, 8}, {1, true, true, 10}, {0, true, false, 11}};
  // The set-up bit suppresses bit 0 instead of setting it. {1, true, true} gives 0 + 2 + 8 = 10,
  // and {0, true, false} gives 1 + 2 + 8 = 11.
  for (const Case& c : cases) {
    PDFExportParams params = twoLayouts();
    params.m_pageParams.append(HxGsPageParams(210, 297));
    params.m_layoutSetupBits = c.bits;
    params.m_layoutSetupOption = c.option;
    params.m_vectorizationCallback = &callback;
    if (!c.zoom)
      params.m_flags &= ~uint32_t(kZoomToExtents);
    // One callback serves all four cases, so its counts start again for each.
    callback.started = callback.ended = 0;
    ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
    EXPECT_EQ(m_pDrawing->m_layoutSetupMode, c.mode) << c.bits << c.option;
    // The fixture sets this to true in its zooming function and to false in the plain set-up, so
    // it tells which of the two the export called last.
    EXPECT_EQ(m_pDrawing->m_zoomedToExtents, c.zoom);
    EXPECT_EQ(callback.started, 2) << "one view on each page";
    EXPECT_EQ(callback.ended, 2);
  }
}

namespace {
// Notes the multithreaded-vectorization switch of the device each view is vectorized on.
class DeviceSwitchCallback : public PdfVectorizationCallback
{
public:
  std::vector<bool> switches;
  void vectorizationStarted(HxGsBaseVectorizer* pVectorizer) override
  {
    // A view or device of another type is passed over, not recorded as false. The comparison with
    // the expected list then fails by its length.
    const auto* pView = dynamic_cast<PDF2dExportView*>(pVectorizer);
    const auto* pDevice = pView ? dynamic_cast<const PDF2dExportDevice*>(pView->device()) : nullptr;
    if (pDevice)
      switches.push_back(pDevice->multithreadedVectorization());
  }
  void vectorizationEnded(HxGsBaseVectorizer*) override {}
};
} // namespace

TEST_F(PdfExportDriver, TheDeviceCacheOptionSwitchesEachPagesDevice)
{
  CornerMark mark;
  m_pDrawing->m_drawables = {&mark};
  // With the graphics cache a view runs a cache and a display pass: two starts per page.
  const struct
  {
    bool useGsCache, option;
    std::vector<bool> expected;
  } cases[] = {{false, false, {false, false}},
               {false, true, {true, true}},
               {true, false, {false, false, false, false}},
               {true, true, {true, true, true, true}}};
  // The lists are compared whole, so both the value and the number of starts count: two pages of
  // one pass give 2 entries, two pages of two passes give 4.
  for (const auto& c : cases) {
    DeviceSwitchCallback callback;
    PDFExportParams params = twoLayouts();
    params.m_pageParams.append(HxGsPageParams(210, 297));
    params.m_useGsCache = c.useGsCache;
    params.m_deviceCacheOption = c.option;
    params.m_vectorizationCallback = &callback;
    ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
    EXPECT_EQ(callback.switches, c.expected) << "cache " << c.useGsCache << ", option " << c.option;
  }
}

namespace {
// Hosts that regenerate on four threads.
class FourThreadServices : public HxDbBaseHostAppServices
{
public:
  // Four threads are offered for regeneration alone; any other mode gets one.
  std::uint16_t numThreads(int mtMode) const override { return mtMode == kMtRegen ? 4 : 1; }
};

// A red square of its own near the page's lower left corner.
class NumberedMark : public HxGiDrawable
{
public:
  explicit NumberedMark(int number) : m_number(number) {}
  // The number sets both place and colour: mark 3 is a line at y = -70 in red 30. The colour lets
  // the test find each mark in the file.
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    ++m_draws;
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(uint8_t(10 * m_number), 0, 0));
    const HxGePoint3d line[] = {{-100.0, -100.0 + 10 * m_number, 0}, {-50.0, -100.0 + 10 * m_number, 0}};
    pWd->geometry().polyline(2, line);
  }
  int m_number;
  // Mutable because worldDraw is const. A mark given to two vectorizers would count 2, one left
  // out 0.
  mutable int m_draws = 0;
};
} // namespace

TEST_F(PdfExportDriver, ThreadedVectorizationSharesEachViewsDrawablesAmongTheHostsThreads)
{
  FourThreadServices services;
  // The drawing keeps just the address, so the services have to live as long as the exports of
  // this test.
  m_pDrawing->m_pServices = &services;
  std::vector<std::unique_ptr<NumberedMark>> marks;
  for (int i = 1; i <= 6; ++i) {
    // Each mark has its own allocation, because the drawing stores plain pointers to them, which
    // would dangle if a growing vector moved the marks.
    marks.push_back(std::make_unique<NumberedMark>(i));
    m_pDrawing->m_drawables.push_back(marks.back().get());
  }
  size_t unthreadedClips = 0;
  // The run without threads comes first, as its number of clips is the measure for the threaded
  // run.
  for (const bool threaded : {false, true}) {
    for (auto& mark : marks)
      mark->m_draws = 0;
    CountingCallback callback;
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_layouts.append(HxString(L"Sheet1"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    params.m_deviceCacheOption = threaded;
    params.m_vectorizationCallback = &callback;
    const std::string path = exportToFile(params, threaded ? "threaded.pdf" : "unthreaded.pdf");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(callback.started, 1) << "the host hears of the view, not of each vectorizer";
    EXPECT_EQ(callback.ended, 1);
    const std::string objects = PdfTest::objectsText(path);
    for (const auto& mark : marks) {
      EXPECT_EQ(mark->m_draws, 1) << mark->m_number;
      // Colour parts are written from 0 to 1: mark 3 gives 30 / 255. The exporter's own number
      // formatter is used, so the digits agree.
      const std::string colour = SX_PDF::PDFIContentCommands::number(10 * mark->m_number / 255.0) + " 0 0 RG";
      EXPECT_NE(objects.find(colour), std::string::npos) << colour;
    }
    // Four vectorizers each clip to the viewport on their own, beside the page's clip.
    size_t clips = 0;
    for (size_t at = objects.find("\nW\nn\n"); at != std::string::npos; at = objects.find("\nW\nn\n", at + 1))
      ++clips;
    if (threaded) {
      // One clip to the viewport becomes four, so three are added; the page's own clip is in both
      // counts.
      EXPECT_EQ(clips, unthreadedClips + 3);
    }
    unthreadedClips = clips;
  }
}

TEST_F(PdfExportDriver, APageOfTheLayoutOfThePageBeforeGoesOnFromThatPagesLayoutObject)
{
  CornerMark mark;
  m_pDrawing->m_drawables = {&mark};
  for (const bool objects : {false, true}) {
    m_pDrawing->m_layoutObjects = objects;
    // The drawing outlives both rounds, so the record of the first must not run into the second.
    m_pDrawing->m_pagesFromLayoutObjects.clear();
    PDFExportParams params = paramsFor(m_pDrawing.get());
    for (const wchar_t* name : {L"Sheet1", L"Sheet1", L"Sheet2", L"Sheet2", L"Sheet2"})
      params.m_layouts.append(HxString(name));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    ASSERT_FALSE(exportToFile(params, objects ? "layout-objects.pdf" : "no-layout-objects.pdf").empty());
    // The first page of each layout shows the active layout; each later one goes on from
    // the object of the page before it.
    EXPECT_EQ(m_pDrawing->m_pagesFromLayoutObjects, objects ? std::vector<int>({1, 1, 2}) : std::vector<int>());
  }
}

TEST_F(PdfExportDriver, EachPagesDrawingContextDrawsForTheExportOverItsBackground)
{
  CornerMark mark;
  m_pDrawing->m_drawables = {&mark};
  for (const bool cache : {false, true}) {
    PDFExportParams params = twoLayouts();
    params.m_background = 0x336699;
    params.m_useGsCache = cache;
    ASSERT_FALSE(exportToFile(params, cache ? "context-cached.pdf" : "context.pdf").empty());
    // The fixture keeps the context it created last, so these checks look at the context of the
    // last page drawn.
    const HxSmartPtr<HxGiDefaultContext>& pContext = m_pDrawing->m_lastContext;
    ASSERT_TRUE(pContext);
    EXPECT_TRUE(pContext->isExportOutput());
    EXPECT_EQ(pContext->paletteBackground(), 0x336699u);
    EXPECT_EQ(pContext->useGsCache(), cache);
  }
}

TEST_F(PdfExportDriver, PublishThreeDimensionalUsesAPrcOnlyCopy)
{
  HxSmartPtr<HxPdfExport> pExporter = m_pModule->create();
  PDFExportParams params = twoLayouts();
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>> streams;
  // An entry of the caller's, there only to show that the map is replaced even though the export
  // is refused.
  streams[7] = HxMemoryStream::createNew();
  // The module registers the wrapper class, but no 3D service is registered: the copy
  // (mode 2 although the caller asked for 0) is refused.
  ASSERT_TRUE(HxPrcContextForPdfExportWrapper::desc());
  EXPECT_EQ(pExporter->publish3d(params, streams), 0x10011u);
  EXPECT_TRUE(streams.empty()) << "the wrapper's (empty) map replaces the caller's";
  // The copy gets mode 2 and a context; the caller's params must keep their own values.
  EXPECT_EQ(params.m_prcMode, 0);
  EXPECT_FALSE(params.m_prcContext);

  // In these cases the low two bits survive only together with bit 2: 0x7 and 0xE keep them, while
  // 0x3 has them without it and becomes 0. Bit 3 passes on its own, as 0x8 shows.
  const std::pair<uint32_t, uint32_t> compression[] = {{0x7, 0x7}, {0xE, 0xE}, {0x8, 0x8}, {0x3, 0x0}};
  for (const auto& [source, expected] : compression) {
    PDFExportParams from, to;
    from.m_prcCompression = source;
    fillPdfExportParamsForPRC(from, to);
    EXPECT_EQ(to.m_prcCompression, expected) << source;
    EXPECT_EQ(to.m_prcMode, 2);
    EXPECT_TRUE(HxPrcContextForPdfExportWrapper::cast(to.m_prcContext.get()));
  }
}
