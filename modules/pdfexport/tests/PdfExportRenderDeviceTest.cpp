// Shaded viewports drawn by render devices of their own: tiles that join, the choice and
// sharing of devices, the render scale, and whole pages with two shaded viewports.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/BmpTilesGen.h"
#include "export/NrcClipUnion.h"
#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"
#include "pdfexport/HxPdfExport.h"
#include "pdfexport/PdfExportModule.h"

#include <gtest/gtest.h>

#include <array>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// A render device whose views paint their viewports: solid colours, or a ramp that
// encodes each pixel's column and row inside the viewport.
class PaintingDevice : public HxGsDevice
{
public:
  // Indexed by view number: colorOf reads it with at(), so a view painted without a matching entry
  // throws unless the ramp or the palette supplies its colour.
  std::vector<std::array<uint8_t, 3>> m_colors;
  bool m_ramp = false;
  // View i painted in logical palette colour i + 1 once the device has a palette.
  bool m_fromPalette = false;
  // One entry for each drawView call, in drawing order. An empty list shows that the device was
  // never asked to paint.
  std::vector<ViewArea> m_drawn;

protected:
  // Only the part rectangle is filled. area.left and area.top are the viewport's own edges and may
  // lie outside the image when a tile begins inside the viewport, so colours depend on the place
  // in the viewport and not on the tile.
  void drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image) override
  {
    m_drawn.push_back(area);
    for (int y = area.partTop; y < area.partTop + area.partHeight; ++y)
      for (int x = area.partLeft; x < area.partLeft + area.partWidth; ++x) {
        // The half takes the pixel's centre: with the viewport's edge at 20, column 20 gives 0.5,
        // stored as 0, and column 21 gives 1. Offsets must stay below 256 to fit a byte; the ramp
        // test's viewport is 160 by 36 pixels. Blue is a constant 7, which tells painted pixels
        // from the white around them.
        if (m_ramp)
          image.setPixel(unsigned(x), unsigned(y), uint8_t(x + 0.5 - area.left), uint8_t(y + 0.5 - area.top), 7);
        else {
          const auto c = colorOf(view);
          image.setPixel(unsigned(x), unsigned(y), c[0], c[1], c[2]);
        }
      }
  }

private:
  // The palette wins only if it was asked for, exists and has an entry view + 1; otherwise the
  // fixed colour is used. A test that paints from the palette therefore sees the fixed colours on
  // the page if the export never hands its palette over.
  std::array<uint8_t, 3> colorOf(int view) const
  {
    int count = 0;
    const uint32_t* pPalette = getLogicalPalette(count);
    if (!m_fromPalette || !pPalette || view + 1 >= count)
      return m_colors.at(size_t(view));
    // Red is in the low byte: 0x0080FF unpacks to red 255, green 128, blue 0.
    const uint32_t c = pPalette[view + 1];
    return {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
  }
};

// The corners are stored exactly as given, without sorting. The tile tests rely on this to pass
// rectangles whose y or x runs backwards.
HxGsDCRect rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  HxGsDCRect r;
  r.m_min = {x0, y0};
  r.m_max = {x1, y1};
  return r;
}

// Rows hold three bytes a pixel, so column x starts at byte 3 * x. Neither index is checked: both
// must lie inside the picture.
std::array<int, 3> pixel(const HxGiRasterImage& image, unsigned x, unsigned y)
{
  const uint8_t* p = image.scanLine(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

TEST(BmpTilesGen, AdjacentTilesJoinIntoTheWholePicture)
{
  auto pDevice = HxRxObjectImpl<PaintingDevice>::createObject();
  pDevice->m_ramp = true;
  pDevice->addView(0.1, 0.2, 0.9, 0.8);
  // The second argument is the whole picture, 200 by 60 pixels with y running from 60 down to 0.
  // The tiles asked for below are given in the same coordinates.
  BmpTilesGen tiles(pDevice.get(), rect(0, 60, 200, 0));
  const auto whole = tiles.regenTile(rect(0, 60, 200, 0));
  // Rows counted top-down: the left tile and the right one, each over the lower 40 rows.
  const auto left = tiles.regenTile(rect(0, 60, 120, 20));
  const auto right = tiles.regenTile(rect(120, 60, 200, 20));
  ASSERT_TRUE(whole && left && right);
  ASSERT_EQ(left->pixelWidth(), 120u);
  ASSERT_EQ(right->pixelWidth(), 80u);
  ASSERT_EQ(right->pixelHeight(), 40u);
  // Tile row 0 is row 20 of the whole picture, and the right tile's column 0 is column 120. For x
  // = 130, y = 5 the right tile's pixel (10, 5) must equal the whole's (130, 25). The ramp makes a
  // shift by a single pixel visible, which a solid colour would hide.
  for (unsigned y = 0; y < 40; ++y)
    for (unsigned x = 0; x < 200; ++x)
      ASSERT_EQ(x < 120 ? pixel(*left, x, y) : pixel(*right, x - 120, y), pixel(*whole, x, y + 20)) << x << "," << y;
  // The viewport's left edge lies at column 20 of the whole picture.
  EXPECT_EQ(pixel(*whole, 19, 30), (std::array<int, 3>{255, 255, 255}));
  // The viewport starts at 0.1 * 200 = 20, so the ramp's red is 0 here, while column 19 next to it
  // still has the white background.
  EXPECT_EQ(pixel(*whole, 20, 30)[0], 0);

  // Corners given swapped in x still describe the same tile, shifted by the smaller x.
  const auto swapped = tiles.regenTile(rect(200, 60, 120, 20));
  // The smaller x, 120, is taken off both corners: 200 becomes 80 and 120 becomes 0. The device
  // thus receives a rectangle that still runs backwards in x.
  EXPECT_EQ(pDevice->outputRect().m_min.x, 80);
  EXPECT_EQ(pDevice->outputRect().m_max.x, 0);
  // The picture itself is not mirrored by the swapped corners: the same pixel matches the tile
  // asked for in the usual order.
  EXPECT_EQ(pixel(*swapped, 10, 10), pixel(*right, 10, 10));
}

// Nothing has been rendered and no view added, so there is no image to return and even view index
// 0 is out of range.
TEST(BmpTilesGen, DeviceWithoutPictureGivesNone)
{
  auto pDevice = HxRxObjectImpl<PaintingDevice>::createObject();
  EXPECT_FALSE(pDevice->rasterImage());
  EXPECT_THROW(pDevice->showView(0, false), HxError_InvalidIndex);
}

// The expected multipliers show a limit on the longer side. 842 * 200 / 96 is about 1754 and
// passes unchanged, but 3000 * 200 / 96 would be 6250, so the factor drops until the side is 4096.
// In mode 2, 50000 is brought down to 20000, a factor of 0.4.
TEST(PdfExportRenderDevices, RenderScaleAndColourBits)
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder(document);
  PDFExportParams& params = holder.params();
  auto pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  pDevice->setParams(&holder);
  struct Case
  {
    int exportMode;
    unsigned width, height;
    double multiplier;
    ShadedViewportExportMode mode;
  } cases[] = {
      {0, 595, 842, 200.0 / 96.0, ShadedViewportExportMode::kBands},
      {0, 3000, 2000, 4096.0 / 3000.0, ShadedViewportExportMode::kBands},
      {1, 3000, 2000, 0.5, ShadedViewportExportMode::kTiles},
      {2, 50000, 100, 20000.0 / 50000.0, ShadedViewportExportMode::kBands},
  };
  for (const Case& c : cases) {
    params.m_shadedViewportMode = c.exportMode;
    // The mode is an output of the call below. Resetting it in each round keeps an answer left by
    // the previous case from passing for this one.
    ShadedViewportExportMode mode = ShadedViewportExportMode::kNone;
    EXPECT_DOUBLE_EQ(pDevice->renderAreaMultiplier(c.width, c.height, mode), c.multiplier) << c.width;
    EXPECT_EQ(mode, c.mode) << c.width;
  }
  // Pairs of requested and granted bits. 4 goes up to 8 and 16 up to 24, but 12 falls to 1 instead
  // of being rounded to a neighbour.
  const std::pair<int, int> bits[] = {{4, 8}, {8, 8}, {12, 1}, {16, 24}, {24, 24}, {32, 32}, {1, 1}};
  for (const auto& [in, out] : bits)
    EXPECT_EQ(PDF2dExportDevice::getSupportedColorBits(in, true), out) << in;
  // This device has only been given parameters, no render devices, so the first index is already
  // out of range.
  EXPECT_THROW(pDevice->renderDeviceAt(0), HxError_InvalidIndex);
}

// The host's services: one painting device per call, mirroring the views of the layout.
class PaintingServices : public HxDbBaseHostAppServices
{
public:
  // The counters and lists are mutable because gsBitmapDevice is const and still has to record its
  // calls. They add up over several exports, so a test that exports more than once clears or
  // resets what it counts.
  mutable int m_calls = 0;
  mutable std::vector<uint32_t> m_flags;
  // These references keep the devices alive after the export ends, so that tests can read their
  // background, lineweights, properties and drawn areas.
  mutable std::vector<HxSmartPtr<PaintingDevice>> m_devices;
  std::vector<std::array<uint8_t, 3>> m_colors = {{230, 0, 0}, {0, 0, 230}, {0, 200, 0}};
  bool m_paintFromPalette = false;
  // A setting each new device offers, off.
  HxString m_offeredProperty;
  // The new device copies all views of the layout, not just the one passed in, in the same order,
  // so view numbers agree between the two. It is then up to the export to show only the views that
  // belong to the picture, which the tests check by colour.
  HxRxObjectPtr gsBitmapDevice(HxGsViewImpl* pView, HxRxObject*, uint32_t flags) const override
  {
    ++m_calls;
    m_flags.push_back(flags);
    auto pDevice = HxRxObjectImpl<PaintingDevice>::createObject();
    // The setting starts as false, so a true value found after the export can only have been put
    // there by the export.
    if (!m_offeredProperty.isEmpty())
      pDevice->properties().putAt(m_offeredProperty, HxRxVariantValue(false).get());
    pDevice->m_fromPalette = m_paintFromPalette;
    HxGsBaseVectorizeDevice* pLayout = pView->device();
    for (int i = 0; i < pLayout->numViews(); ++i) {
      double x0, y0, x1, y1;
      pLayout->viewAt(i)->getViewport(x0, y0, x1, y1);
      pDevice->addView(x0, y0, x1, y1);
      // Colours go by view index and repeat after the third: with the default list, view 3 is red
      // again like view 0.
      pDevice->m_colors.push_back(m_colors[size_t(i) % m_colors.size()]);
    }
    m_devices.push_back(pDevice);
    return HxRxObjectPtr(pDevice.get());
  }
};

// What a shaded viewport shows: a black frame and a line of TrueType text.
class RoomLabel : public HxGiDrawable
{
public:
  // Coordinates are in the viewport's own field, which the tests make 100 units high and wide with
  // its centre at the origin. In a viewport from 0.1 to 0.4 of the sheet the frame's left side
  // then falls at 0.1 + 0.3 * 5 / 100 = 0.115, and the text starts at 0.13.
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setLineWeight(3.0);
    // The fifth point repeats the first, because a polyline does not close itself.
    const HxGePoint3d frame[] = {{-45, -45, 0}, {45, -45, 0}, {45, 45, 0}, {-45, 45, 0}, {-45, -45, 0}};
    pWd->geometry().polyline(5, frame);
    HxGiTextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    style.height = 10.0;
    pWd->geometry().text({-40, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"KITCHEN", style);
  }
};

// Tests set these fields and the drawing's viewports first and then call exportSheet, which copies
// the fields into the export parameters. A change made after that call affects only the next
// export.
class ShadedViewports : public ModuleTest
{
protected:
  PaintingServices m_services;
  bool m_useGsCache = false;
  bool m_transparentBackground = false;
  int32_t m_colorPolicy = 0;
  uint32_t m_exportFlags = 0;
  // Borrowed, not copied by the fixture: the array must outlive the exportSheet calls that use it.
  const uint32_t* m_palette = nullptr;

  ShadedViewports()
  {
    TestLayout& sheet = m_pDrawing->addLayout(L"Sheet");
    // A square sheet makes one fraction mean the same distance in x and in y, and it matches the
    // 200 by 200 page that exportSheet asks for.
    sheet.m_width = sheet.m_height = 200.0;
    m_pDrawing->m_pServices = &m_services;
    // Lower left and upper right quarters of the sheet, two viewport entities.
    m_pDrawing->m_viewports = {shadedViewport(0.1, 0.1, 0.4, 0.4, 0x100), shadedViewport(0.6, 0.6, 0.9, 0.9, 0x200)};
  }
  // Exports the one-page sheet through a newly created exporter and returns the path of the
  // written file. A failed export is recorded as a test failure but does not stop the test; it
  // returns an empty string, which is why callers assert on the path before reading the file.
  std::string exportSheet(const std::string& name, bool noImages = false, uint32_t background = 0xFFFFFF,
                          bool searchableText = false)
  {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_background = background;
    params.m_deviceOption2 = searchableText;
    params.m_flags = m_exportFlags;
    params.m_palette = m_palette;
    params.m_noShadedViewportImages = noImages;
    params.m_useGsCache = m_useGsCache;
    params.m_transformTrueColorImages = m_transparentBackground;
    params.m_colorPolicy = m_colorPolicy;
    params.m_layouts.append(HxString(L"Sheet"));
    params.m_pageParams.append(HxGsPageParams(200, 200));
    const uint32_t result = m_pModule->create()->exportPdf(params);
    EXPECT_EQ(result, 0u);
    return result ? std::string() : PdfTest::writeFile(name, outputBytes(params));
  }
  // Whether the colour at a point of the sheet (fractions from its lower left) is that one,
  // give or take the renderer's rounding.
  static bool shows(const PdfTest::RenderedPixels& page, double x, double y, std::array<int, 3> color)
  {
    const std::array<int, 3> c = at(page, x, y);
    for (int i = 0; i < 3; ++i)
      if (std::abs(c[i] - color[i]) > 3)
        return false;
    return true;
  }
  // Fractions run upward from the lower left while pixel rows run downward, so y is flipped: on a
  // page 400 pixels high, y = 0.25 reads row 300. x must stay below 1 and y above 0, or the index
  // falls just past the last column or row.
  static std::array<int, 3> at(const PdfTest::RenderedPixels& page, double x, double y)
  {
    return page.at(int(x * page.width), int((1.0 - y) * page.height));
  }
};

TEST_F(ShadedViewports, EachViewportIsDrawnByItsOwnDeviceWhereItLies)
{
  const std::string path = exportSheet("two-shaded-viewports.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  // Both devices carry copies of both views, so the count alone does not prove the separation; the
  // colour checks below do.
  EXPECT_EQ(m_services.m_calls, 2) << "one render device per viewport entity";
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 100);
  const std::array<int, 3> white{255, 255, 255};
  EXPECT_TRUE(shows(page, 0.25, 0.25, {230, 0, 0}));
  EXPECT_TRUE(shows(page, 0.75, 0.75, {0, 0, 230}));
  // Each picture shows only its own viewport: the other's colour is not painted over it.
  for (auto [x, y] : {std::pair{0.75, 0.25}, {0.25, 0.75}, {0.5, 0.5}, {0.05, 0.05}, {0.95, 0.95}})
    EXPECT_TRUE(shows(page, x, y, white)) << x << "," << y;
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  // pdfimages prints two heading lines before its rows, so four line ends mean at least two
  // pictures.
  EXPECT_GE(std::count(images.begin(), images.end(), '\n'), 4) << images;
  EXPECT_NE(images.find("jpeg"), std::string::npos) << "stored at the image quality, not as raw pixels: " << images;
}

// Rendered pictures follow the colour policy as the page's vectors do; black and white keeps
// only their white white, so a light grey picture goes black rather than vanishing.
TEST_F(ShadedViewports, RenderedPicturesFollowTheColourPolicy)
{
  // A light grey is near white but not white. Under policy 1 it must turn black, and under policy
  // 2 it must come through unchanged, since it has no colour to lose.
  m_services.m_colors[0] = {200, 200, 200};
  const struct
  {
    int32_t policy;
    std::array<int, 3> lower, upper;
  } cases[] = {
      {1, {0, 0, 0}, {0, 0, 0}},
      {2, {200, 200, 200}, {25, 25, 25}},
  };
  // The upper picture is blue 230. Blue carries about 0.11 of the brightness, so its grey is near
  // 25; under policy 1 it is simply black.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    m_colorPolicy = c.policy;
    const std::string path = exportSheet("policy-" + std::to_string(c.policy) + ".pdf");
    ASSERT_FALSE(path.empty());
    const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
    // The pixels on the page could look right even if the pictures were stored in colour, so the
    // list is checked as well: a grey picture must be there and no rgb one.
    EXPECT_NE(images.find("gray"), std::string::npos) << images;
    EXPECT_EQ(images.find("rgb"), std::string::npos) << images;
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
    ASSERT_GT(page.width, 100);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(at(page, 0.25, 0.25)[i], c.lower[i], 6);
      EXPECT_NEAR(at(page, 0.75, 0.75)[i], c.upper[i], 6);
    }
    EXPECT_TRUE(shows(page, 0.5, 0.5, {255, 255, 255}));
  }
}

TEST_F(ShadedViewports, PicturesMayLetTheirBackgroundThrough)
{
  // The upper viewport's device paints in the background colour: see-through when asked.
  m_services.m_colors[1] = {255, 255, 255};
  for (bool transparent : {false, true}) {
    m_transparentBackground = transparent;
    const std::string path = exportSheet(transparent ? "see-through-pictures.pdf" : "opaque-pictures.pdf");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
    // Comparing the two truth values checks both directions: a soft mask must exist when asked for
    // and must be absent otherwise. White on a white page looks the same either way, so the
    // rendered page cannot tell.
    EXPECT_EQ(PdfTest::objectsText(path).find("/SMask") != std::string::npos, transparent) << transparent;
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
    EXPECT_TRUE(shows(page, 0.25, 0.25, {230, 0, 0})) << "the painted viewport stays";
  }
}

TEST_F(ShadedViewports, ThePagesBackgroundFillsThePaperAndTheRenderDevices)
{
  // Red in the low byte: a dark red page.
  const std::string path = exportSheet("dark-red-sheet.pdf", false, 0x000080);
  ASSERT_FALSE(path.empty());
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  EXPECT_TRUE(shows(page, 0.5, 0.5, {128, 0, 0}));
  EXPECT_TRUE(shows(page, 0.01, 0.99, {128, 0, 0}));
  EXPECT_TRUE(shows(page, 0.25, 0.25, {230, 0, 0})) << "the viewports' pictures lie over it";
  ASSERT_EQ(m_services.m_devices.size(), 2u);
  // The devices hold the colour with its bytes the other way round: the parameter 0x000080 has red
  // in the low byte, and here the same red 0x80 sits in the high byte.
  for (const auto& pDevice : m_services.m_devices)
    EXPECT_EQ(pDevice->getBackgroundColor(), 0x800000u);
  // The paper outline is filled on a coloured page only.
  const std::string paper = "0 0 m\n4724 0 l\n4724 4724 l\n0 4724 l\nb\n";
  // The outline's side is 200 mm at 600 units an inch, 200 / 25.4 * 600 = 4724.4, cut to 4724. The
  // final b is the PDF operator that closes, fills and strokes the path.
  EXPECT_NE(PdfTest::objectsText(path).find(paper), std::string::npos);
  EXPECT_EQ(PdfTest::objectsText(exportSheet("white-sheet.pdf")).find(paper), std::string::npos);
}

TEST_F(ShadedViewports, TextOfARenderedViewportStaysSearchableWhenAsked)
{
  RoomLabel label;
  // The viewports keep only the address of the label, so it must live until the last export of
  // this test.
  for (TestViewport& viewport : m_pDrawing->m_viewports) {
    viewport.drawables = {&label};
    viewport.width = viewport.height = 100.0;
  }
  const std::string hidden = exportSheet("shaded-without-text.pdf");
  EXPECT_EQ(PdfTest::run("pdftotext '" + hidden + "' -").output.find("KITCHEN"), std::string::npos)
      << "a rendered viewport leaves no line work or text of its own";
  const std::string path = exportSheet("shaded-with-text.pdf", false, 0xFFFFFF, true);
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
  // The word holds a single K, so two of them mean one piece of text from each viewport.
  EXPECT_EQ(std::count(text.begin(), text.end(), 'K'), 2) << text;
  // Invisible over the pictures, and the frame is not drawn over them either.
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  // The text runs from 0.13 at the height of the viewport's centre, so this point lies among its
  // letters and would not be plain red if they were visible.
  EXPECT_TRUE(shows(page, 0.16, 0.25, {230, 0, 0})) << "under the text";
  EXPECT_TRUE(shows(page, 0.115, 0.25, {230, 0, 0})) << "under the frame";
  // The same frame point is read with the pictures switched off. It is black there, which proves
  // that the red seen above comes from the frame being left out and not from looking in the wrong
  // place.
  const PdfTest::RenderedPixels vectors =
      PdfTest::renderFirstPage(exportSheet("unrendered-viewports.pdf", true, 0xFFFFFF, true), 50);
  EXPECT_TRUE(shows(vectors, 0.115, 0.25, {0, 0, 0})) << "the frame where no picture stands for it";
  const std::string objects = PdfTest::objectsText(path);
  // Text rendering mode 3 in PDF neither fills nor strokes the glyphs: they are invisible but can
  // still be found and copied.
  EXPECT_NE(objects.find("3 Tr"), std::string::npos);
}

TEST_F(ShadedViewports, EachRenderDeviceIsSetUpForThePagesLayout)
{
  // A palette whose colours 1 and 2 the devices paint their views in once they have it.
  std::vector<uint32_t> palette(256, 0xFFFFFF);
  palette[1] = 0x00C800; // green, red in the low byte
  palette[2] = 0x0080FF; // orange
  // The address stays valid because the vector is not resized afterwards and outlives both
  // exports.
  m_palette = palette.data();
  m_services.m_paintFromPalette = true;
  m_pDrawing->m_extents = HxGeExtents3d(HxGePoint3d(-5, -5, 0), HxGePoint3d(5, 5, 0));
  // The whole sheet, 200 mm at 600 device units an inch.
  const HxGsDCRect sheet = rect(0, 0, 4724, 4724);
  const struct
  {
    uint32_t flags;
    bool zoomed;
    uint32_t mode;
  } cases[] = {{0, false, 1}, {kZoomToExtents, true, 1 | 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    m_exportFlags = c.flags;
    // Both lists grow with each export. Without clearing them, the second round would find four
    // entries and compare the first round's setups.
    m_services.m_devices.clear();
    m_pDrawing->m_renderSetups.clear();
    const std::string path = exportSheet(c.zoomed ? "render-devices-zoomed.pdf" : "render-devices-on-paper.pdf");
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(m_services.m_devices.size(), 2u);
    ASSERT_EQ(m_pDrawing->m_renderSetups.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const TestDrawing::RenderSetup& setup = m_pDrawing->m_renderSetups[i];
      // The setups are recorded in the order in which the devices were made, so entry i must name
      // device i.
      EXPECT_EQ(setup.pHelper, m_services.m_devices[i].get()) << i;
      EXPECT_EQ(setup.zoomed, c.zoomed) << i;
      EXPECT_EQ(setup.mode, c.mode) << i;
      EXPECT_EQ(setup.rect.m_min.x, sheet.m_min.x);
      EXPECT_EQ(setup.rect.m_min.y, sheet.m_min.y);
      EXPECT_EQ(setup.rect.m_max.x, sheet.m_max.x);
      EXPECT_EQ(setup.rect.m_max.y, sheet.m_max.y);
      // Fitting hands the drawing's extents over; setting up on the paper hands none.
      EXPECT_EQ(setup.extents.isValidExtents(), c.zoomed) << i;
      // The corner is read only in the fitted case, as the other case hands over extents that are
      // not valid.
      if (c.zoomed) {
        EXPECT_DOUBLE_EQ(setup.extents.maxPoint().x, 5.0);
      }
    }
    // Every view of every helper draws lineweights in hundredths of a millimetre.
    for (const auto& pDevice : m_services.m_devices)
      for (int view = 0; view < pDevice->numViews(); ++view)
        EXPECT_DOUBLE_EQ(pDevice->lineweightToDcScale(view), 600 / 25.4 * 0.01) << view;
    // Read back from the page: each device painted its views in the pages' palette.
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
    ASSERT_GT(page.width, 100);
    // View 0 takes palette entry 1 and view 1 entry 2. The fixed colours would be red and blue, so
    // green and orange prove that the palette reached the devices.
    EXPECT_TRUE(shows(page, 0.25, 0.25, {0, 200, 0}));
    EXPECT_TRUE(shows(page, 0.75, 0.75, {255, 128, 0}));
  }
}

TEST_F(ShadedViewports, RenderDevicesDrawThePagesLayoutObjectAsItSetItsViewsUp)
{
  m_pDrawing->m_layoutObjects = true;
  PDFExportParams params = paramsFor(m_pDrawing.get());
  // The same layout is listed twice to get two pages, while a single page size is given.
  params.m_layouts.append(HxString(L"Sheet"));
  params.m_layouts.append(HxString(L"Sheet"));
  params.m_pageParams.append(HxGsPageParams(200, 200));
  ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
  // The render devices of both pages draw the page's layout object (the active layout's on
  // the first page), whose views are not set up for the paper again; the export device of
  // the second page goes on from the first page's object.
  EXPECT_EQ(m_pDrawing->m_layoutObjectsOnRenderDevices, std::vector<bool>({true, true, false, true, true}));
  EXPECT_EQ(m_pDrawing->m_pagesFromLayoutObjects, std::vector<int>({0, 0, 1, 1, 1}));
  EXPECT_TRUE(m_pDrawing->m_renderSetups.empty());
  ASSERT_EQ(m_services.m_devices.size(), 4u);
  // Skipping the set-up for the paper must not skip the lineweight scale: 600 / 25.4 * 0.01 is
  // about 0.236 device units for a hundredth of a millimetre.
  for (const auto& pDevice : m_services.m_devices)
    EXPECT_DOUBLE_EQ(pDevice->lineweightToDcScale(0), 600 / 25.4 * 0.01);
}

TEST_F(ShadedViewports, TheLayoutHelperOfARenderDeviceDrawsItsPicture)
{
  // The database draws every render device's views through a helper of its own, in grey.
  std::vector<HxSmartPtr<PaintingDevice>> helpers;
  const std::vector<TestViewport> viewports = m_pDrawing->m_viewports;
  // The list is captured by reference so that the test can look at the helpers after the export,
  // and it must outlive the export; the viewports are captured as a copy. Grey 90 occurs in no
  // device of the services, so it shows on the page who painted.
  m_pDrawing->m_renderLayoutHelper = [&helpers, viewports](HxGsDevice*) {
    auto pHelper = HxRxObjectImpl<PaintingDevice>::createObject();
    for (const TestViewport& viewport : viewports) {
      pHelper->addView(viewport.minX, viewport.minY, viewport.maxX, viewport.maxY);
      pHelper->m_colors.push_back({90, 90, 90});
    }
    helpers.push_back(pHelper);
    return HxGsDevicePtr(pHelper.get());
  };
  const std::string path = exportSheet("render-layout-helpers.pdf");
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(helpers.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(helpers[i]->m_drawn.empty()) << i;
    EXPECT_TRUE(m_services.m_devices.at(i)->m_drawn.empty()) << "the device draws through its helper " << i;
  }
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 100);
  EXPECT_TRUE(shows(page, 0.25, 0.25, {90, 90, 90}));
  EXPECT_TRUE(shows(page, 0.75, 0.75, {90, 90, 90}));
  EXPECT_TRUE(shows(page, 0.5, 0.5, {255, 255, 255}));
}

// A host that makes the render devices itself: one painting device for every view asked.
class DeviceMakingHost : public HxPdfExportPE
{
public:
  const PaintingServices* m_pServices = nullptr;
  size_t m_viewsAsked = 0;
  // Starts at a value the test does not expect, so finding 0 afterwards proves that the export
  // passed it.
  uint32_t m_useHLR = 7;

  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject*) override { return nullptr; }
  void collectLayoutDrawables(HxGsBaseVectorizeDevice*, HxArray<const HxGiDrawable*>&) override {}
  void layoutHelperReady(HxGsBaseVectorizeDevice*) override {}
  void applyPageSetup(uint32_t) override {}
  // Answers a request for several views with a single device, made from the first view's layout.
  // Since that device copies all the layout's views, it is able to draw the others too. The list
  // of views must not be empty.
  uint32_t gsBitmapDevices(const HxArray<HxRxObjectPtr>& views, HxRxObject* pDb, uint32_t useHLR,
                           HxArray<HxGsDevicePtr>& devices) override
  {
    m_viewsAsked = views.length();
    m_useHLR = useHLR;
    auto* pView = dynamic_cast<HxGsViewImpl*>(views.at(0).get());
    const HxRxObjectPtr pDevice = m_pServices->gsBitmapDevice(pView, pDb, 2);
    devices.append(HxGsDevicePtr(dynamic_cast<HxGsDevice*>(pDevice.get())));
    return 0;
  }
};

TEST_F(ShadedViewports, AHostExtensionMayMakeTheRenderDevices)
{
  auto pHost = HxRxObjectImpl<DeviceMakingHost, HxPdfExportPE>::createObject();
  auto& host = static_cast<DeviceMakingHost&>(*pHost);
  PaintingServices hostServices;
  host.m_pServices = &hostServices;
  // The extension is registered on the class description, which later tests share. It is removed
  // right after the export and before the first assertion, because a failing assertion leaves the
  // test at once and would leave the extension in place.
  HxPdfExport::desc()->addX(HxPdfExportPE::desc(), pHost.get());
  const std::string path = exportSheet("host-render-devices.pdf");
  HxPdfExport::desc()->delX(HxPdfExportPE::desc());
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(host.m_viewsAsked, 2u);
  EXPECT_EQ(host.m_useHLR, 0u);
  EXPECT_EQ(m_services.m_calls, 0) << "the database's services are not asked";
  // One device given for the first view draws the second as well.
  EXPECT_EQ(hostServices.m_calls, 1);
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  EXPECT_TRUE(shows(page, 0.25, 0.25, {230, 0, 0}));
  EXPECT_TRUE(shows(page, 0.75, 0.75, {0, 0, 230}));
}

// A line across the whole field and far beyond it.
class LongLine : public HxGiDrawable
{
public:
  // In a field 100 units wide the line is six fields long. In the viewport from 0.3 to 0.7 it
  // would run from -0.7 to 1.7 of the sheet, right across the page, if nothing clipped it.
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setLineWeight(4.0);
    const HxGePoint3d line[] = {{-300, 0, 0}, {300, 0, 0}};
    pWd->geometry().polyline(2, line);
  }
};

TEST_F(ShadedViewports, ADrawnViewportKeepsItsLinesInsideIt)
{
  LongLine line;
  m_pDrawing->m_viewports = {shadedViewport(0.3, 0.3, 0.7, 0.7, 0x100)};
  // Render mode 0 makes this a plain drawn viewport: its line goes to the page as vectors, and no
  // render device is requested.
  m_pDrawing->m_viewports[0].renderMode = 0;
  m_pDrawing->m_viewports[0].drawables = {&line};
  m_pDrawing->m_viewports[0].width = m_pDrawing->m_viewports[0].height = 100.0;
  const std::string path = exportSheet("drawn-viewport.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(m_services.m_calls, 0);
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  // The samples sit on both sides of the edges at 0.3 and 0.7, at the line's own height, so a clip
  // that is too tight fails here and one that is too loose fails in the next loop.
  for (double x : {0.32, 0.5, 0.68})
    EXPECT_TRUE(shows(page, x, 0.5, {0, 0, 0})) << x;
  for (double x : {0.1, 0.27, 0.73, 0.9})
    EXPECT_TRUE(shows(page, x, 0.5, {255, 255, 255})) << x;

  // A viewport of no width draws nothing at all.
  m_pDrawing->m_viewports[0].maxX = m_pDrawing->m_viewports[0].minX;
  const std::string empty = exportSheet("empty-viewport.pdf");
  // Looks for a line segment followed at once by a stroke. The next check finds the same text in
  // the file with the line, so its absence here means something.
  EXPECT_EQ(PdfTest::objectsText(empty).find(" l\nS"), std::string::npos);
  EXPECT_NE(PdfTest::objectsText(path).find(" l\nS"), std::string::npos);
}

TEST_F(ShadedViewports, AClippedViewportShowsOnlyInsideItsOutline)
{
  // A triangle over the lower viewport's lower-left half; the sheet is 200 mm at 600 units
  // an inch.
  const double units = 200.0 / 25.4 * 600.0;
  // Clip points are whole device units, so fractions are cut: 0.1 gives 472 and 0.4 gives 1889.
  const auto corner = [units](double x, double y) { return HxGsDCPoint{int64_t(x * units), int64_t(y * units)}; };
  // One contour of three points. The counts say how the flat point list is split, so their sum
  // must match its length.
  m_pDrawing->m_viewports[0].clipCounts = {3};
  m_pDrawing->m_viewports[0].clipPoints = {corner(0.1, 0.1), corner(0.4, 0.1), corner(0.1, 0.4)};
  const std::string path = exportSheet("clipped-shaded-viewport.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  // The slanted side is where x + y = 0.5. (0.2, 0.25) adds up to 0.45 and is inside; (0.3, 0.25)
  // adds up to 0.55 and is outside, though still within the viewport's rectangle.
  EXPECT_TRUE(shows(page, 0.15, 0.15, {230, 0, 0}));
  EXPECT_TRUE(shows(page, 0.2, 0.25, {230, 0, 0}));
  EXPECT_TRUE(shows(page, 0.35, 0.35, {255, 255, 255})) << "beyond the outline";
  EXPECT_TRUE(shows(page, 0.3, 0.25, {255, 255, 255})) << "beyond the outline";
  EXPECT_TRUE(shows(page, 0.75, 0.75, {0, 0, 230})) << "the other viewport is not clipped";
}

TEST_F(ShadedViewports, ThroughTheCacheTheSheetIsTheSame)
{
  // Two shaded viewports with text, the lower one clipped to a triangle, and a drawn one
  // whose line runs far beyond it.
  RoomLabel label;
  LongLine line;
  for (TestViewport& viewport : m_pDrawing->m_viewports) {
    viewport.drawables = {&label};
    viewport.width = viewport.height = 100.0;
  }
  const double units = 200.0 / 25.4 * 600.0;
  const auto corner = [units](double x, double y) { return HxGsDCPoint{int64_t(x * units), int64_t(y * units)}; };
  m_pDrawing->m_viewports[0].clipCounts = {3};
  m_pDrawing->m_viewports[0].clipPoints = {corner(0.1, 0.1), corner(0.4, 0.1), corner(0.1, 0.4)};
  TestViewport drawn = shadedViewport(0.6, 0.1, 0.9, 0.4, 0x300);
  drawn.renderMode = 0;
  drawn.drawables = {&line};
  drawn.width = drawn.height = 100.0;
  m_pDrawing->m_viewports.push_back(drawn);

  // The direct export has to come before the cache is switched on, since both use the same drawing
  // and the same fixture fields.
  const std::string direct = exportSheet("sheet-direct.pdf", false, 0xFFFFFF, true);
  m_useGsCache = true;
  const std::string cached = exportSheet("sheet-cached.pdf", false, 0xFFFFFF, true);
  ASSERT_FALSE(direct.empty() || cached.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(cached, &report)) << report;
  // The pictures make the files megabytes long: compare them without printing them.
  EXPECT_TRUE(stableObjects(cached) == stableObjects(direct)) << "the cached sheet differs from the direct one";

  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(cached, 50);
  EXPECT_TRUE(shows(page, 0.15, 0.15, {230, 0, 0}));
  EXPECT_TRUE(shows(page, 0.35, 0.35, {255, 255, 255})) << "beyond the clip outline";
  EXPECT_TRUE(shows(page, 0.75, 0.75, {0, 0, 230}));
  EXPECT_TRUE(shows(page, 0.75, 0.25, {0, 0, 0})) << "the drawn viewport's line";
  // Both points lie at the height of the drawn line, to the left and right of its viewport from
  // 0.6 to 0.9. Unclipped, the line would cover them both.
  for (double x : {0.5, 0.95})
    EXPECT_TRUE(shows(page, x, 0.25, {255, 255, 255})) << "the line stays inside its viewport at " << x;
  const std::string text = PdfTest::run("pdftotext '" + cached + "' -").output;
  EXPECT_EQ(std::count(text.begin(), text.end(), 'K'), 2) << text;
}

TEST_F(ShadedViewports, ACachingContextLetsRenderDevicesCacheBlocksAndUpdateInPartWhereTheyCan)
{
  // Each device offers only the block cache: the export turns on what a device offers, and
  // only when the context's drawables may be cached.
  m_services.m_offeredProperty = L"BlocksCache";
  for (const bool cache : {false, true}) {
    m_services.m_devices.clear();
    m_useGsCache = cache;
    ASSERT_FALSE(exportSheet("render-device-settings.pdf").empty());
    ASSERT_EQ(m_services.m_devices.size(), 2u);
    for (const auto& pDevice : m_services.m_devices) {
      const HxRxObjectPtr pValue = pDevice->properties().getAt(L"BlocksCache");
      ASSERT_FALSE(pValue.isNull());
      const auto* pVariant = dynamic_cast<const HxRxVariant*>(pValue.get());
      ASSERT_TRUE(pVariant);
      // Without caching the device's own false must be left alone; with caching it must have
      // become true.
      EXPECT_EQ(pVariant->getBool(), cache);
      EXPECT_FALSE(pDevice->properties().has(L"ForcePartialUpdate")) << "a setting the device lacks is not added";
    }
  }
}

TEST_F(ShadedViewports, ViewsOfOneViewportShareADeviceAndSwitchOffLeavesNone)
{
  m_pDrawing->m_viewports[1].objectId = m_pDrawing->m_viewports[0].objectId;
  // The copy is taken after the ids were made equal, then given an id and render mode of its own,
  // so it covers the lower viewport's place without being shaded.
  m_pDrawing->m_viewports.push_back(m_pDrawing->m_viewports[0]);
  m_pDrawing->m_viewports[2].objectId = 0x300;
  m_pDrawing->m_viewports[2].renderMode = 0;
  const std::string path = exportSheet("shared-render-device.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(m_services.m_calls, 1) << "a 2D view needs no device; one entity, one device";
  ASSERT_EQ(m_services.m_flags.size(), 1u);
  EXPECT_EQ(m_services.m_flags[0], 2u) << "no hidden-line removal asked";
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  EXPECT_TRUE(shows(page, 0.25, 0.25, {230, 0, 0}));
  // The single device paints both places: the two views of the shared entity keep their own
  // positions and colours.
  EXPECT_TRUE(shows(page, 0.75, 0.75, {0, 0, 230}));

  // The counter still holds the call of the first export and must start again from zero for the
  // check below.
  m_services.m_calls = 0;
  const std::string none = exportSheet("no-shaded-images.pdf", true);
  EXPECT_EQ(m_services.m_calls, 0);
  const std::string images = PdfTest::run("pdfimages -list '" + none + "'").output;
  // Only the two heading lines of the listing remain, so the file holds no pictures at all.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
}

} // namespace

namespace {
using Contours = std::pair<std::vector<int>, std::vector<HxGsDCPoint>>;

// The corners run so that the shoelace area is positive when x0 < x1 and y0 < y1. The first array
// holds the point count of each contour, the second the points of them all in a row.
Contours square(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return {{4}, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

// Only joins the lists, with no geometry involved. Counts and points are appended in the same
// order, so each count still finds its own points.
Contours both(const Contours& a, const Contours& b)
{
  Contours c = a;
  c.first.insert(c.first.end(), b.first.begin(), b.first.end());
  c.second.insert(c.second.end(), b.second.begin(), b.second.end());
  return c;
}

// Every edge of every contour, closing each.
template <class Visit>
void forEachEdge(const Contours& c, Visit visit)
{
  size_t next = 0;
  for (int n : c.first) {
    for (int i = 0; i < n; ++i)
      visit(c.second[next + size_t(i)], c.second[next + size_t((i + 1) % n)]);
    next += size_t(n);
  }
}

// Area by the shoelace formula, and coverage of a point counted by the nonzero rule.
double area(const Contours& c)
{
  double sum = 0.0;
  forEachEdge(c, [&](const HxGsDCPoint& a, const HxGsDCPoint& b) {
    sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
  });
  return sum / 2.0;
}

// Sends a ray to the right and adds 1 for an edge going up, -1 for one going down. Inside a hole
// that runs the opposite way the two cancel to 0; with the same direction they would make 2 and
// the hole would count as covered.
bool covers(const Contours& c, double x, double y)
{
  int winding = 0;
  forEachEdge(c, [&](const HxGsDCPoint& a, const HxGsDCPoint& b) {
    // An edge counts only if exactly one end is at or below y. A corner on the ray is then not
    // counted twice, and horizontal edges are skipped, which also keeps the division below from
    // dividing by zero.
    if ((a.y <= y) == (b.y <= y))
      return;
    const double xc = double(a.x) + (y - double(a.y)) * double(b.x - a.x) / double(b.y - a.y);
    if (xc > x)
      winding += b.y > a.y ? 1 : -1;
  });
  return winding != 0;
}

TEST(NrcClipUnion, ClipsUniteAndContoursOfOneClipCancel)
{
  // Its area is 20 * 20 / 2 = 200. The square in the crossing case overlaps it in a strip 10 wide
  // and 5 high, which gives the 50 taken off there.
  const Contours triangle = {{3}, {{0, 0}, {20, 0}, {10, 20}}};
  struct Case
  {
    const char* name;
    Contours first, second;
    // The union counts an overlap once: two squares of 100 sharing a 5 by 5 corner make 175.
    // Within one clip the inner square cancels instead, though both run the same way: 100 - 16 =
    // 84.
    double area;
    std::vector<std::pair<double, double>> in, out;
  } cases[] = {
      {"overlapping squares",
       square(0, 0, 10, 10),
       square(5, 5, 15, 15),
       175.0,
       {{2, 2}, {12, 12}, {7, 7}},
       {{12, 2}, {2, 12}}},
      {"a hole", both(square(0, 0, 10, 10), square(3, 3, 7, 7)), {}, 84.0, {{1, 1}, {8, 5}}, {{5, 5}}},
      {"hole filled by the other clip",
       both(square(0, 0, 10, 10), square(3, 3, 7, 7)),
       square(2, 2, 8, 8),
       100.0,
       {{5, 5}},
       {{11, 5}}},
      {"crossing edges",
       triangle,
       square(5, -5, 15, 5),
       200.0 + 100.0 - 50.0,
       {{10, 15}, {6, -4}, {14, 4}},
       {{2, 10}, {18, 10}}},
      {"nothing and nothing", {}, {}, 0.0, {}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    Contours out;
    unionNrcClips(c.first.first, c.first.second, c.second.first, c.second.second, out.first, out.second);
    // The output points are whole numbers, so a crossing between grid points has to be moved a
    // little; the tolerance leaves room for that.
    EXPECT_NEAR(area(out), c.area, 1.0) << c.name;
    for (auto [x, y] : c.in)
      EXPECT_TRUE(covers(out, x, y)) << c.name << " " << x << "," << y;
    for (auto [x, y] : c.out)
      EXPECT_FALSE(covers(out, x, y)) << c.name << " " << x << "," << y;
  }
  // The outputs may be the first clip's own arrays.
  Contours acc = square(0, 0, 4, 4);
  const Contours other = square(10, 0, 14, 4);
  // Two separate squares of 16 each must give 32. If the output were cleared or written before the
  // input had been read, the first square would be lost.
  unionNrcClips(acc.first, acc.second, other.first, other.second, acc.first, acc.second);
  EXPECT_DOUBLE_EQ(area(acc), 32.0);

  // The count claims five points while four are supplied, so the call must throw instead of
  // reading past the end.
  const std::vector<int> tooMany = {5};
  const std::vector<HxGsDCPoint> four = square(0, 0, 1, 1).second;
  std::vector<int> counts;
  std::vector<HxGsDCPoint> points;
  EXPECT_THROW(unionNrcClips(tooMany, four, {}, {}, counts, points), HxError_InvalidIndex);
}
} // namespace
