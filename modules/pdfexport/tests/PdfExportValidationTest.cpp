// Validation of the parameters: every refusal in its order, version raising, page sizes,
// PDF/A-1 restrictions and layer visibility.
#include "PdfExportFixtures.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PdfExportParamsHolderPointer.h"
#include "kit/HxError.h"
#include "kit/HxMemoryStream.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// Checks how PdfExportParamsHolder accepts, adjusts or refuses a set of export parameters. Each
// test passes a change to validate(), which applies it to fresh parameters for the shared drawing
// and runs them through m_holder.init(). The returned code tells refusal from acceptance, which is
// 0, and the adjusted values are then read from m_holder.params(). The drawing and the holder live
// for a whole test, so what one call changes in them is still there for the next, while the
// parameters start anew each time.
class PdfExportValidation : public ::testing::Test
{
protected:
  TestClasses m_classes;
  // Built after m_classes and destroyed before it, since members are constructed in order of
  // declaration.
  HxSmartPtr<TestDrawing> m_pDrawing = newDrawing();
  SX_PDF::PDFDocument m_document;
  // Has to stay below m_document, which it is constructed from.
  PdfExportParamsHolder m_holder{m_document};

  PdfExportValidation()
  {
    // Sheet1 becomes m_layouts[0], the entry the tests reach by index. Sheet2 gets a width of its
    // own so that a page size shows which layout it came from.
    m_pDrawing->addLayout(L"Sheet1");
    m_pDrawing->addLayout(L"Sheet2").m_width = 420.0;
  }
  uint32_t validate(const std::function<void(PDFExportParams&)>& change)
  {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    change(params);
    // init() works on a local that ends here, so adjusted values can be read only through
    // m_holder.params().
    return m_holder.init(params);
  }
};
} // namespace

// Each row breaks one rule and also every rule checked after it: the code is that of the
// first rule in the validation's order.
TEST_F(PdfExportValidation, RefusalsInOrder)
{
  const struct
  {
    const char* what;
    uint32_t code;
    std::function<void(PDFExportParams&)> change;
  } rows[] = {
      {"3D with hidden-line removal", 0x1000F,
       [](PDFExportParams& p) { p.m_prcMode = 1, p.m_flags |= kUseHLR, p.m_version = 18, p.m_database = nullptr; }},
      {"3D with PDF/A", 0x10000, [](PDFExportParams& p) { p.m_prcMode = 1, p.m_pdfAMode = 1, p.m_version = 18; }},
      {"3D without its service", 0x10011, [](PDFExportParams& p) { p.m_prcMode = 2, p.m_database = nullptr; }},
      {"no database", 0x10005, [](PDFExportParams& p) { p.m_database = nullptr, p.m_output = nullptr; }},
      {"no output", 0x10003, [](PDFExportParams& p) { p.m_output = nullptr, p.m_bitmapDPI = 0; }},
      {"bitmap DPI 0", 0x1000D, [](PDFExportParams& p) { p.m_bitmapDPI = 0, p.m_layouts.append(HxString(L"None")); }},
      {"geometry DPI 0", 0x1000D, [](PDFExportParams& p) { p.m_geomDPI = 0; }},
      {"colour image DPI 0", 0x1000D, [](PDFExportParams& p) { p.m_colorImagesDPI = 0; }},
      {"bw image DPI 0", 0x1000D, [](PDFExportParams& p) { p.m_bwImagesDPI = 0; }},
      {"unknown layout", 0x10004, [](PDFExportParams& p) { p.m_layouts.append(HxString(L"None")); }},
      {"pages neither one nor per layout", 0x10007,
       [](PDFExportParams& p) {
         p.m_layouts.append(HxString(L"Sheet1"));
         p.m_layouts.append(HxString(L"Sheet2"));
         // Three pages for two layouts: neither one page shared by all nor one for each.
         for (int i = 0; i < 3; ++i)
           p.m_pageParams.append(HxGsPageParams(6000, 6000));
       }},
      {"layout without page setup", 0x10008,
       [](PDFExportParams& p) {
         // Without zoom to extents and with no page parameters given, the size has to come from
         // the layout's own setup, which the loop below empties for this row. The cast keeps the
         // complement in the width of the flags.
         p.m_flags &= ~uint32_t(kZoomToExtents);
         p.m_layouts.append(HxString(L"Sheet1"));
       }},
      {"paper over 14400 points", 0x10002,
       [](PDFExportParams& p) {
         // 5081 mm * 72 / 25.4 is about 14402.8 points, just past the limit.
         p.m_layouts.append(HxString(L"Sheet1"));
         p.m_pageParams.append(HxGsPageParams(5081, 297));
       }},
      {"paper width not a number", 0x10002,
       [](PDFExportParams& p) {
         p.m_layouts.append(HxString(L"Sheet1"));
         // Every ordered comparison with NaN is false, so a bare "greater than the limit" test
         // would let this width through.
         p.m_pageParams.append(HxGsPageParams(std::nan(""), 297));
       }},
      {"paper height infinite", 0x10002,
       [](PDFExportParams& p) {
         p.m_layouts.append(HxString(L"Sheet1"));
         p.m_pageParams.append(HxGsPageParams(210, HUGE_VAL));
       }},
      {"margin not a number", 0x10002,
       [](PDFExportParams& p) {
         p.m_layouts.append(HxString(L"Sheet1"));
         // The paper size is valid here, so the refusal has to come from the margin.
         p.m_pageParams.append(HxGsPageParams(210, 297, 0, 0, std::nan(""), 0));
       }},
  };
  for (const auto& row : rows) {
    if (row.code == 0x10008)
      m_pDrawing->m_layouts[0]->m_media = HxString();
    EXPECT_EQ(validate(row.change), row.code) << row.what;
    // The media name is put back after every row, otherwise the rows after the 0x10008 one would
    // run against a layout with no page setup.
    m_pDrawing->m_layouts[0]->m_media = L"ISO_A4";
  }
  // The limit itself is allowed: 5080 mm is 200 inches, exactly 14400 points.
  EXPECT_EQ(validate([](PDFExportParams& p) {
              p.m_layouts.append(HxString(L"Sheet1"));
              p.m_pageParams.append(HxGsPageParams(5080, 297));
            }),
            0u);
}

TEST_F(PdfExportValidation, VersionRaising)
{
  Watermark mark;
  mark.m_text = L"DRAFT";
  const struct
  {
    // The result is the highest of the requested version, a floor of 14 and what each feature
    // needs: 15 for layers, 16 for a watermark, 17 for measuring viewports. So 14 with layers and
    // a watermark gives 16, and a request for 18 is never lowered.
    int version;
    uint32_t flags;
    bool watermark;
    int expected;
  } rows[] = {
      {12, 0, false, 14},
      {10, 0, false, 14},
      {14, kLayers, false, 15},
      {14, kOffLayers, false, 15},
      {18, kMeasuringViewports, true, 18},
      {14, 0, true, 16},
      {15, 0, true, 16},
      {14, kLayers, true, 16},
      {15, kMeasuringViewports, false, 17},
      {16, kLayers, false, 16},
      {17, 0, true, 17},
      {14, 0, false, 14},
  };
  for (const auto& row : rows) {
    ASSERT_EQ(validate([&](PDFExportParams& p) {
                p.m_version = row.version;
                // Assigned rather than or-ed in, so that flags preset by paramsFor() cannot
                // influence the version.
                p.m_flags = row.flags;
                if (row.watermark)
                  p.m_watermarks.append(mark);
              }),
              0u);
    EXPECT_EQ(m_holder.params().m_version, row.expected) << row.version << " flags " << row.flags;
  }
}

TEST_F(PdfExportValidation, PageSizes)
{
  // Zoom to extents: one page for two layouts, millimetres to points.
  ASSERT_EQ(validate([](PDFExportParams& p) {
              p.m_layouts.append(HxString(L"Sheet1"));
              p.m_layouts.append(HxString(L"Sheet2"));
              p.m_pageParams.append(HxGsPageParams(210, 297));
            }),
            0u);
  // The single page has been repeated, so later code can index pages by layout.
  ASSERT_EQ(m_holder.params().m_pageParams.length(), 2u);
  for (const HxGsPageParams& page : m_holder.params().m_pageParams) {
    EXPECT_NEAR(page.getPaperWidth(), 595.275590551181, 1e-9);
    EXPECT_NEAR(page.getPaperHeight(), 841.8897637795275, 1e-9);
  }
  // Each layout's own paper, turned by its plot rotation.
  TestLayout& turned = *m_pDrawing->m_layouts[0];
  // Rotation 1 swaps the sides and the margins with them: 210 x 297 becomes 297 x 210, and left
  // 10, top 5 becomes left 5, top 10.
  turned.m_rotation = 1;
  turned.m_left = 10, turned.m_top = 5;
  ASSERT_EQ(validate([](PDFExportParams& p) {
              p.m_flags &= ~uint32_t(kZoomToExtents);
              p.m_layouts.append(HxString(L"Sheet1"));
            }),
            0u);
  // Refers into the holder's own array, so it must not be used after another validate().
  const HxGsPageParams& page = m_holder.params().m_pageParams[0];
  EXPECT_NEAR(page.getPaperWidth(), 297 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(page.getPaperHeight(), 210 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(page.getLeftMargin(), 5 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(page.getTopMargin(), 10 * 72 / 25.4, 1e-9);
  // The page setup of each page runs inside a transaction that is rolled back.
  EXPECT_EQ(m_pDrawing->m_openTransactions, 0);
}

TEST_F(PdfExportValidation, NoLayoutsTakesTheCurrentOne)
{
  m_pDrawing->m_current = L"Sheet2";
  ASSERT_EQ(validate([](PDFExportParams&) {}), 0u);
  ASSERT_EQ(m_holder.params().m_layouts.length(), 1u);
  EXPECT_EQ(m_holder.params().m_layouts[0], HxString(L"Sheet2"));
  // 420 mm is the width the fixture gave Sheet2, so the page follows the current layout too.
  EXPECT_NEAR(m_holder.params().m_pageParams[0].getPaperWidth(), 420 * 72 / 25.4, 1e-9);

  // Only a list of databases: its first one serves, or a null first one is refused.
  ASSERT_EQ(validate([&](PDFExportParams& p) {
              p.m_database = nullptr;
              p.m_databases.append(HxRxObjectPtr(m_pDrawing.get()));
            }),
            0u);
  EXPECT_EQ(m_holder.params().m_layouts[0], HxString(L"Sheet2"));
  // A null first entry gets the same code as no database at all.
  EXPECT_EQ(validate([&](PDFExportParams& p) {
              p.m_database = nullptr;
              p.m_databases.append(HxRxObjectPtr());
            }),
            0x10005u);
}

TEST_F(PdfExportValidation, PdfA1Restrictions)
{
  const struct
  {
    uint16_t geomDpi;
    uint16_t expectedDpi;
  } rows[] = {{600, 600}, {1200, 500}};
  for (const auto& row : rows) {
    ASSERT_EQ(validate([&](PDFExportParams& p) {
                p.m_pdfAMode = 1;
                p.m_geomDPI = row.geomDpi;
                p.m_flags |= kLayers | kOffLayers | kTransparency | kMeasuringViewports;
                p.m_layouts.append(HxString(L"Sheet1"));
                p.m_pageParams.append(HxGsPageParams(841, 1189));
              }),
              0u);
    const PDFExportParams& checked = m_holder.params();
    // Layers and measuring viewports would otherwise raise the version to 15 and 17; in this mode
    // it stays at 14.
    EXPECT_EQ(checked.m_version, 14);
    EXPECT_EQ(checked.m_geomDPI, row.expectedDpi);
    EXPECT_EQ(checked.m_colorImagesDPI, 400);
    EXPECT_TRUE(checked.m_documentOption3);
    EXPECT_EQ(checked.m_imageQuality, 40);
    // Of the bits in this mask only kDocumentOption1 may be left, and it must be set.
    EXPECT_EQ(checked.m_flags & 0x6330u, uint32_t(kDocumentOption1));
  }
  // Mode 2 raises 15 to 17 and turns on font embedding, although the flags ask for nothing but
  // zoom to extents.
  ASSERT_EQ(validate([](PDFExportParams& p) { p.m_pdfAMode = 2, p.m_version = 15, p.m_flags = kZoomToExtents; }), 0u);
  EXPECT_EQ(m_holder.params().m_version, 17);
  EXPECT_EQ(m_holder.params().m_flags & (kFontEmbedding | kFontEmbeddingVariant), uint32_t(kFontEmbedding));
}

TEST_F(PdfExportValidation, LayersShownAndTheirOriginalVisibility)
{
  // The two booleans are off and frozen, in that order.
  m_pDrawing->addLayer(L"Off", true, false);
  m_pDrawing->addLayer(L"Frozen", false, true);
  m_pDrawing->addLayer(L"Plain", false, false);
  ASSERT_EQ(validate([](PDFExportParams& p) { p.m_flags |= kOffLayers; }), 0u);
  EXPECT_EQ(m_holder.params().m_flags & kOffLayers, 0u) << "off layers need layers";
  EXPECT_TRUE(m_pDrawing->m_layers[0]->m_off);

  // With both flags init() changes the drawing itself: the off layer is switched on and the frozen
  // one thawed. The holder has to remember the earlier state, since the layers no longer show it.
  ASSERT_EQ(validate([](PDFExportParams& p) { p.m_flags |= kLayers | kOffLayers; }), 0u);
  EXPECT_FALSE(m_pDrawing->m_layers[0]->m_off);
  EXPECT_FALSE(m_pDrawing->m_layers[1]->m_frozen);
  // Expected answers reflect the state before init(). A name may carry a "||frozen" suffix, and a
  // name that matches no layer, such as Other, counts as visible.
  const std::pair<const wchar_t*, bool> visibility[] = {
      {L"Off", false}, {L"Plain", true}, {L"Plain||frozen", true}, {L"Frozen||frozen", false}, {L"Other", true}};
  for (const auto& [name, visible] : visibility)
    EXPECT_EQ(m_holder.isLayerOriginallyVisible(HxString(name)), visible) << HxString(name).str().size();
  // Freezes again the layer that init() thawed.
  m_holder.frozenLayers(true);
  EXPECT_TRUE(m_pDrawing->m_layers[1]->m_frozen);
}

TEST(PdfExportParamsHolderPointer, ReachesTheHolderItWasGivenAndRefusesToReachThroughNone)
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder(document);
  const PdfExportParamsHolderPointer given(&holder), none;
  EXPECT_TRUE(given);
  // Addresses are compared, so a pointer that reached a copy of the holder would fail.
  EXPECT_EQ(&given->params(), &holder.params());
  EXPECT_EQ(&*given, &holder);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);
  try {
    // The arrow operator itself must throw; get() above returns null without throwing. If nothing
    // is thrown, the next line records the failure.
    none->params();
    ADD_FAILURE() << "reached through no holder";
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kNullPtr);
  }
}
