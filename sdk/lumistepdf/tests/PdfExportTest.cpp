// A 3D view exported to PDF: the page has the paper's size and shows the shaded model where
// the view shows it, checked with qpdf and on the page rendered by pdftoppm.
#include "lumistepdf/HxSkPdfExport.h"

#include "gl/HxEglOffscreenContext.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "pdftoolkit/PDFFontProgram.h"

#include "PdfCheckTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using Rgb = std::array<int, 3>;

// A page rendered at 50 dots per inch.
PdfTest::RenderedPixels renderPage(const std::string& pdf)
{
  return PdfTest::renderFirstPage(pdf, 50);
}

// Whether a page showing a square view of that width about the origin is dark within two
// pixels of the view point (x, y).
bool pageDarkNear(const PdfTest::RenderedPixels& page, double x, double y, double viewWidth)
{
  const int cx = int(page.width * (x / viewWidth + 0.5)), cy = int(page.height * (0.5 - y / viewWidth));
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (page.at(cx + dx, cy + dy)[0] < 128)
        return true;
  return false;
}

class PdfExportTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!hfn::gl::HxEglOffscreenContext::create(8, 8))
      GTEST_SKIP() << "no offscreen GL";
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    db = hxSkGetFactory().createDatabase();
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkModelId model = database->createModel(L"Model");
    // A red square facing the camera in the left half of what the view shows.
    auto square = model.openObject(HxSk::kForWrite)->appendEntity(L"square").openObject(HxSk::kForWrite);
    square->appendShell({{-4, -2, 0}, {0, -2, 0}, {0, 2, 0}, {-4, 2, 0}}, {4, 0, 1, 2, 3});
    square->setColor(HxSkColorDef(255, 0, 0));
    auto device = database->createGsDevice(L"Main").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kGouraudShaded);
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 8.0, 8.0);
    path = "/tmp/hfn-lumiste-pdf-" + std::to_string(getpid()) + ".pdf";
    std::remove(path.c_str());
    params.setFilePath(HxString(path.c_str()));
    params.deviceNames().push_back(HxString(L"Main"));
    params.paperSizes().push_back(100.0);
    params.paperSizes().push_back(100.0);
  }
  void TearDown() override
  {
    std::remove(path.c_str());
    std::remove((path + ".ppm").c_str());
    hxSkUninitialize();
  }

  // Imports the drawing of that DXF text as the database to export.
  HxSkResult importDrawing(const std::string& drawing)
  {
    const std::string dxf = path + ".dxf";
    std::ofstream(dxf, std::ios::binary) << drawing;
    HxSkDwgImportParams importParams;
    HxSkResult imported = eHxSkImportFailed;
    db = hxSkGetFactory().importFile(HxString(std::wstring(dxf.begin(), dxf.end()).c_str()), &importParams, nullptr,
                                     &imported);
    std::remove(dxf.c_str());
    return imported;
  }

  static bool isRed(const Rgb& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }
  // White, give or take the picture's compression.
  static bool isWhite(const Rgb& c) { return c[0] > 248 && c[1] > 248 && c[2] > 248; }

  std::string path;
  HxSkDatabaseId db;
  HxSkPdfExportParams params;
};

TEST_F(PdfExportTest, ShadedViewFillsItsPageWhereTheViewShowsIt)
{
  params.setZoomToExtents(false);
  params.setBackgroundColor(0x00FFFFFF);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  // The page is the paper in whole points.
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Page size"), "283 x 283 pts");

  // 100 mm at 50 dpi: about 197 pixels; the square covers the left half.
  const PdfTest::RenderedPixels page = renderPage(path);
  ASSERT_GT(page.width, 100);
  const int w = page.width, h = page.height;
  EXPECT_TRUE(isRed(page.at(w / 4, h / 2)));
  EXPECT_TRUE(isWhite(page.at(3 * w / 4, h / 2))) << "the background";
  EXPECT_TRUE(isWhite(page.at(w / 4, h / 8))) << "above the square";
  // The device was only borrowed: the database keeps its one device.
  EXPECT_EQ(db.openObject()->getGsDevices().size(), 1u);
}

TEST_F(PdfExportTest, TheSheetLiesAsTheViewFramesWhatItShows)
{
  // A4 as the dialog offers it, for a view 16 wide and 8 high, one 8 wide and 16 high and a
  // square one; fitted to the 4 x 4 square, the page lies as the square does: as given.
  const struct
  {
    double fieldWidth, fieldHeight;
    bool zoomToExtents;
    const char* size;
  } cases[] = {{16, 8, false, "842 x 595 pts (A4)"},
               {8, 16, false, "595 x 842 pts (A4)"},
               {8, 8, false, "595 x 842 pts (A4)"},
               {16, 8, true, "595 x 842 pts (A4)"}};
  params.paperSizes().clear();
  params.paperSizes().push_back(210.0);
  params.paperSizes().push_back(297.0);
  for (const auto& c : cases) {
    auto device = db.openObject()->getGsDevices().front().openObject(HxSk::kForWrite);
    device->getViews()
        .front()
        .openObject(HxSk::kForWrite)
        ->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, c.fieldWidth, c.fieldHeight);
    params.setZoomToExtents(c.zoomToExtents);
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    EXPECT_EQ(PdfTest::pdfinfoField(path, "Page size"), c.size) << c.fieldWidth << " x " << c.fieldHeight;
  }
}

TEST_F(PdfExportTest, ZoomToExtentsFramesTheModel)
{
  params.setBackgroundColor(0x00000000);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  const PdfTest::RenderedPixels page = renderPage(path);
  ASSERT_GT(page.width, 100);
  // Framed on the 4 x 4 square: red all over but a thin margin.
  EXPECT_TRUE(isRed(page.at(page.width / 2, page.height / 2)));
  EXPECT_TRUE(isRed(page.at(page.width / 8, page.height / 8)));
  EXPECT_EQ(page.at(0, 0), (Rgb{0, 0, 0}));
}

TEST_F(PdfExportTest, RefusalsLeaveNoFile)
{
  HxSkPdfExportParams none = params;
  none.deviceNames().clear();
  EXPECT_EQ(hxSkExportToPdf(db, none), eHxSkInvalidInput);
  // Embedded 3D needs a PRC service that nothing registers: the module refuses it and says why.
  HxSkPdfExportParams publish = params;
  publish.setPublish3D(true);
  HxString message;
  EXPECT_EQ(hxSkExportToPdf(db, publish, &message), eHxSkFileWriteError);
  EXPECT_FALSE(message.isEmpty());
  HxSkPdfExportParams unknown = params;
  unknown.deviceNames()[0] = HxString(L"Other");
  EXPECT_EQ(hxSkExportToPdf(db, unknown), eHxSkInvalidObjectId);
  for (double paper : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    HxSkPdfExportParams odd = params;
    odd.paperSizes()[1] = paper;
    EXPECT_EQ(hxSkExportToPdf(db, odd), eHxSkInvalidInput) << paper;
  }
  EXPECT_EQ(hxSkExportToPdf(HxSkDatabaseId(), params), eHxSkInvalidObjectId);
  EXPECT_FALSE(std::ifstream(path).good());
  HxSkPdfExportParams unwritable = params;
  unwritable.setFilePath(HxString(L"/nonexistent-folder/view.pdf"));
  EXPECT_EQ(hxSkExportToPdf(db, unwritable), eHxSkFileWriteError);
}

TEST_F(PdfExportTest, PaperViewShowsEachViewportAtItsPlaceCutToItsOutline)
{
  // A 100 x 100 sheet; two viewports look at the red square, the second cut to the
  // triangle of its lower left half.
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkModelId square = database->getModels().front();
  auto device = database->createGsDevice(L"Sheet").openObject(HxSk::kForWrite);
  auto paper = device->createView(L"Sheet").openObject(HxSk::kForWrite);
  paper->addModel(database->createModel(L"Paper"));
  paper->setView({50, 50, 1}, {50, 50, 0}, {0, 1, 0}, 100.0, 100.0);
  device->setActiveView(paper->getId());
  HxSkViewportDesc places[2];
  places[0].lowerLeft = {10, 10};
  places[0].upperRight = {40, 40};
  places[1].lowerLeft = {60, 60};
  places[1].upperRight = {90, 90};
  places[1].contourCounts = {3};
  places[1].contourPoints = {{60, 60}, {90, 60}, {60, 90}};
  for (const HxSkViewportDesc& place : places) {
    auto shown = device->createView().openObject(HxSk::kForWrite);
    shown->addModel(square);
    shown->setRenderMode(HxSkGsView::kGouraudShaded);
    shown->setView({-2, 0, 10}, {-2, 0, 0}, {0, 1, 0}, 3.0, 3.0);
    paper->setViewportView(shown->getId(), place);
  }
  params.deviceNames()[0] = HxString(L"Sheet");
  params.setBackgroundColor(0x00FFFFFF);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);

  const PdfTest::RenderedPixels page = renderPage(path);
  ASSERT_GT(page.width, 100);
  // Sheet point (x, y) is at page column x% and row (100 - y)%.
  const auto at = [&page](double x, double y) {
    return page.at(int(page.width * x / 100), int(page.height * (100 - y) / 100));
  };
  EXPECT_TRUE(isRed(at(25, 25))) << "inside the first viewport";
  EXPECT_TRUE(isRed(at(12, 38))) << "near the first viewport's corner";
  EXPECT_TRUE(isRed(at(66, 66))) << "inside the second viewport's outline";
  EXPECT_TRUE(isWhite(at(85, 85))) << "cut away by the outline";
  EXPECT_TRUE(isWhite(at(50, 50))) << "the sheet between them";
  EXPECT_TRUE(isWhite(at(25, 75))) << "the sheet above the first";
  EXPECT_TRUE(isWhite(at(5, 25))) << "the sheet left of the first";
}

// A viewport clipped to an outline whose area the fill rules tell apart: drawn as lines or as a
// picture, the page shows the view where the outline winds round an odd number of times, as
// the screen does, and nothing in a ring's hole turning the ring's way or a star's middle.
TEST_F(PdfExportTest, PaperViewportsClipToWhatTheirOutlinesEncloseInEveryMode)
{
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkModelId grid = database->createModel(L"Grid");
  // Lines an eighth of a unit apart (some five pixels on the page), filled when shaded.
  std::vector<HxGePoint3d> corners;
  for (int row = 0; row <= 160; ++row)
    for (int column = 0; column <= 160; ++column)
      corners.emplace_back(-10 + column * 0.125, -10 + row * 0.125, 0.0);
  auto mesh = grid.openObject(HxSk::kForWrite)->appendEntity(L"grid").openObject(HxSk::kForWrite);
  mesh->appendMesh(161, 161, corners);
  mesh->setColor(HxSkColorDef(255, 0, 0));
  auto device = database->createGsDevice(L"Sheet").openObject(HxSk::kForWrite);
  auto paper = device->createView(L"Sheet").openObject(HxSk::kForWrite);
  paper->addModel(database->createModel(L"Paper"));
  paper->setView({50, 50, 1}, {50, 50, 0}, {0, 1, 0}, 100.0, 100.0);
  device->setActiveView(paper->getId());
  auto shown = device->createView().openObject(HxSk::kForWrite);
  shown->addModel(grid);
  shown->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 6.0, 6.0);
  params.deviceNames()[0] = HxString(L"Sheet");
  params.setBackgroundColor(0x00FFFFFF);

  struct Probe
  {
    double x, y;
    bool shown;
    const char* where;
  };
  struct Shape
  {
    const char* kind;
    std::vector<std::int32_t> counts;
    std::vector<HxGePoint2d> points;
    std::vector<Probe> probes;
  };
  std::vector<HxGePoint2d> star;
  for (int k = 0; k < 5; ++k) {
    const double angle = (90.0 + 144.0 * k) * M_PI / 180.0;
    star.emplace_back(50 + 28 * std::cos(angle), 50 + 28 * std::sin(angle));
  }
  const Shape shapes[] = {
      {"ring whose hole turns its way",
       {4, 4},
       {{25, 25}, {75, 25}, {75, 75}, {25, 75}, {40, 40}, {60, 40}, {60, 60}, {40, 60}},
       {{50, 50, false, "the hole"}, {32, 50, true, "the ring"}, {22.5, 50, false, "outside the outline"}}},
      {"star", {5}, star, {{50, 50, false, "the middle"}, {50, 70, true, "the upper tip"}}},
  };
  // Whether the page (at 100 dots per inch, some four pixels a unit) shows the view within a
  // unit of the sheet point.
  const auto inkNear = [](const PdfTest::RenderedPixels& page, double x, double y) {
    const int cx = int(page.width * x / 100), cy = int(page.height * (100 - y) / 100);
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (!isWhite(page.at(cx + dx, cy + dy)))
          return true;
    return false;
  };
  for (const HxSkGsView::RenderMode mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded})
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(shape.kind) + (mode == HxSkGsView::kWireframe ? ", as lines" : ", as a picture"));
      shown->setRenderMode(mode);
      HxSkViewportDesc place;
      place.lowerLeft = {20, 20};
      place.upperRight = {80, 80};
      place.contourCounts = shape.counts;
      place.contourPoints = shape.points;
      paper->setViewportView(shown->getId(), place);
      ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 100);
      ASSERT_GT(page.width, 300);
      for (const Probe& p : shape.probes)
        EXPECT_EQ(inkNear(page, p.x, p.y), p.shown) << p.where;
    }
}

TEST_F(PdfExportTest, ViewportDescriptionsAreChecked)
{
  auto database = db.openObject(HxSk::kForWrite);
  auto device = database->getGsDevices().front().openObject(HxSk::kForWrite);
  auto paper = device->getViews().front().openObject(HxSk::kForWrite);
  const HxSkGsViewId other = device->createView().openObject()->getId();
  const HxSkGsViewId elsewhere = database->createGsDevice(L"Other").openObject(HxSk::kForWrite)->createView();
  HxSkViewportDesc place;
  place.upperRight = {1, 1};
  HxSkViewportDesc wrongCount = place;
  wrongCount.contourCounts = {4};
  wrongCount.contourPoints = {{0, 0}, {1, 0}, {1, 1}};
  EXPECT_THROW(paper->setViewportView(other, wrongCount), HxSkError);
  EXPECT_THROW(paper->setViewportView(paper->getId(), place), HxSkError);
  EXPECT_THROW(paper->setViewportView(elsewhere, place), HxSkError);
  EXPECT_THROW(paper->addSiblingView(elsewhere), HxSkError);
  EXPECT_TRUE(paper->getViewportViews().empty());
  // Registered twice: one entry, the later place.
  paper->setViewportView(other, place);
  place.upperRight = {2, 3};
  paper->setViewportView(other, place);
  ASSERT_EQ(paper->getViewportViews().size(), 1u);
  EXPECT_EQ(paper->getViewportViews()[0].second.upperRight.y, 3.0);
}

} // namespace

namespace {

TEST_F(PdfExportTest, ImportedObjSampleShowsOnItsPage)
{
  const std::string sample = std::string(HFN_SAMPLES_DIR) + "/obj/tinyobjloader/models/cube.obj";
  HxSkResult imported = eHxSkOk;
  const HxSkDatabaseId cube = hxSkGetFactory().importFile(HxString(sample.c_str()), nullptr, nullptr, &imported);
  ASSERT_FALSE(cube.isNull()) << imported;
  auto database = cube.openObject(HxSk::kForWrite);
  auto device = database->createGsDevice(L"Main").openObject(HxSk::kForWrite);
  auto view = device->createView().openObject(HxSk::kForWrite);
  for (const HxSkModelId& model : database->getModels())
    view->addModel(model);
  view->setRenderMode(HxSkGsView::kGouraudShaded);
  view->setView({3, -4, 5}, {0, 0, 0}, {0, 0, 1}, 1.0, 1.0);
  params.setBackgroundColor(0x00000000);
  ASSERT_EQ(hxSkExportToPdf(cube, params), eHxSkOk);
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const PdfTest::RenderedPixels page = renderPage(path);
  ASSERT_GT(page.width, 100);
  // The framed cube covers the middle of the page; the corner keeps the background.
  const Rgb middle = page.at(page.width / 2, page.height / 2);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 60);
  EXPECT_EQ(page.at(1, 1), (Rgb{0, 0, 0}));
}

} // namespace

namespace {
// How many times a content operator line ends in `op` over the file's objects.
std::size_t countOperator(const std::string& text, const std::string& op)
{
  std::size_t count = 0;
  for (std::size_t at = text.find(" " + op + "\n"); at != std::string::npos; at = text.find(" " + op + "\n", at + 1))
    ++count;
  return count;
}
// How the page shows a string as PDF text: its text matrix and its font size, in page units.
struct ShownText
{
  bool found = false;
  double matrix[6] = {};
  double size = 0.0;
};

ShownText shownText(const std::string& objects, const std::wstring& string)
{
  // The string as the page shows it: UTF-16 code units in hexadecimal.
  std::string hex = "<";
  for (wchar_t c : string) {
    char unit[8];
    std::snprintf(unit, sizeof unit, "%04x", unsigned(c));
    hex += unit;
  }
  hex += "> Tj";
  ShownText shown;
  const std::size_t at = objects.find(hex);
  const std::size_t tm = at == std::string::npos ? at : objects.rfind(" Tm", at);
  if (tm == std::string::npos)
    return shown;
  const std::size_t line = objects.rfind('\n', tm) + 1;
  std::istringstream numbers(objects.substr(line, at - line));
  std::string word;
  for (double& value : shown.matrix)
    numbers >> value;
  numbers >> word >> word >> shown.size; // "Tm", the font's name, its size
  shown.found = bool(numbers);
  return shown;
}
} // namespace

// Curves and blocks of a wireframe view reach the page as line work: Bézier curves where
// the curve is one, and the entities of a block where the block is placed.
TEST_F(PdfExportTest, WireframeCurvesAndBlocksReachThePage)
{
  const double kHalfTurn = M_PI;
  const struct
  {
    const char* name;
    std::function<void(HxSkDatabase&, HxSkEntity&)> build;
    std::size_t curves;                     // "c" operators, at least
    std::vector<std::array<double, 2>> on;  // model points on the line work
    std::vector<std::array<double, 2>> off; // model points left white
  } cases[] = {
      {"elliptic arc",
       [&](HxSkDatabase&, HxSkEntity& e) {
         e.appendEllipticArc({-25, 25, 0}, {-5, 25, 0}, {-25, 35, 0}, 0, kHalfTurn);
       },
       2,
       {{-25, 35}, {-5, 25}, {-45, 25}},
       {{-25, 15}, {-25, 25}}},
      {"spline of three spans",
       [&](HxSkDatabase&, HxSkEntity& e) {
         e.appendNurbs(3, {{-40, -40, 0}, {-30, -10, 0}, {-10, -40, 0}, {10, -10, 0}, {30, -40, 0}, {40, -10, 0}}, {},
                       {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
       },
       3,
       {{-40, -40}, {40, -10}},
       {{0, 0}}},
      {"block reference",
       [&](HxSkDatabase& database, HxSkEntity& e) {
         const HxSkBlockId block = database.createBlock(L"Ring");
         auto ring = block.openObject(HxSk::kForWrite)->appendEntity(L"ring").openObject(HxSk::kForWrite);
         ring->appendPolyline({{-5, 0, 0}, {5, 0, 0}});
         ring->setColor(HxSkColorDef(0, 0, 0));
         auto insert = e.appendSubInsert(block).openObject(HxSk::kForWrite);
         insert->setModelingMatrix(HxGeMatrix3d::translation({20, 20, 0}));
       },
       0,
       {{16, 20}, {24, 20}},
       {{0, 0}, {4, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string deviceName = std::string("Lines ") + c.name;
    {
      auto database = db.openObject(HxSk::kForWrite);
      const HxSkModelId model = database->createModel(HxString(c.name));
      auto entity = model.openObject(HxSk::kForWrite)->appendEntity(L"lines").openObject(HxSk::kForWrite);
      entity->setColor(HxSkColorDef(0, 0, 0));
      c.build(*database, *entity);
      auto device = database->createGsDevice(HxString(deviceName.c_str())).openObject(HxSk::kForWrite);
      auto view = device->createView().openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(HxSkGsView::kWireframe);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
    }
    params.deviceNames()[0] = HxString(deviceName.c_str());
    params.setZoomToExtents(false);
    params.setBackgroundColor(0x00FFFFFF);
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    EXPECT_GE(countOperator(PdfTest::objectsText(path), "c"), c.curves);

    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 150);
    ASSERT_GT(page.width, 300);
    const auto darkNear = [&page](const std::array<double, 2>& p) { return pageDarkNear(page, p[0], p[1], 100); };
    for (const auto& p : c.on)
      EXPECT_TRUE(darkNear(p)) << p[0] << ", " << p[1];
    for (const auto& p : c.off)
      EXPECT_FALSE(darkNear(p)) << p[0] << ", " << p[1];
  }
}

// A text reads along its normal's arbitrary axis turned by its rotation, as on screen: one
// facing down (as a mirrored drawing writes it) runs against X, and half a turn more makes it
// upside down. Each is written as PDF text whose matrix carries the direction and up vectors.
TEST_F(PdfExportTest, TextsFacingDownReadAsOnScreen)
{
  const struct
  {
    const wchar_t* string;
    HxGeVector3d normal;
    double rotation;
    double matrix[4]; // direction x, y, up x, y on the page
  } cases[] = {
      {L"Up", HxGeVector3d::kZAxis, 0.0, {1, 0, 0, 1}},
      {L"Turned", HxGeVector3d::kZAxis, M_PI / 2, {0, 1, -1, 0}},
      {L"Mirrored", -HxGeVector3d::kZAxis, 0.0, {-1, 0, 0, 1}},
      {L"Flipped", -HxGeVector3d::kZAxis, M_PI, {1, 0, 0, -1}},
  };
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkTextStyleId style = database->createTextStyle(L"Sans");
    style.openObject(HxSk::kForWrite)->setFontName(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const HxSkModelId model = database->createModel(L"Texts");
    auto entity = model.openObject(HxSk::kForWrite)->appendEntity(L"texts").openObject(HxSk::kForWrite);
    entity->setColor(HxSkColorDef(0, 0, 0));
    double y = -30.0;
    for (const auto& c : cases) {
      auto text = entity->appendText(c.string, {0, y, 0}, 4.0).openAsText(HxSk::kForWrite);
      text->setTextStyle(style);
      text->setNormal(c.normal);
      text->setRotation(c.rotation);
      y += 20.0;
    }
    auto device = database->createGsDevice(L"Texts").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kWireframe);
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
  }
  params.deviceNames()[0] = HxString(L"Texts");
  params.setZoomToExtents(false);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  const std::string objects = PdfTest::objectsText(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(HxString(c.string).toStdString());
    const ShownText shown = shownText(objects, c.string);
    ASSERT_TRUE(shown.found);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(shown.matrix[i], c.matrix[i], 1e-6) << "entry " << i;
  }
}

// A text with an alignment stands where its alignment puts it, measured in the font the page
// shows it in: its end, middle or top on the alignment point, as a left-aligned text at that
// point shows where the point is on the page.
TEST_F(PdfExportTest, AlignedTextsStandByTheirAlignmentPoint)
{
  const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::shared_ptr<SX_PDF::PDFFontProgram> font = SX_PDF::PDFFontProgram::open(kFont);
  ASSERT_TRUE(font);
  const struct
  {
    const wchar_t* string;
    HxSkTextData::AlignmentMode mode;
    double alongShare; // of the line's length before the point
    double upShare;    // of the text's height below the point
  } cases[] = {
      {L"Right end", HxSkTextData::kRight, 1.0, 0.0},
      {L"Centred", HxSkTextData::kCenter, 0.5, 0.0},
      {L"Middle", HxSkTextData::kMiddle, 0.5, 0.5},
      {L"Hanging", HxSkTextData::kTopLeft, 0.0, 1.0},
      {L"Bottom right", HxSkTextData::kBottomRight, 1.0, 0.0},
  };
  const HxGePoint3d point(10, 5, 0);
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkTextStyleId style = database->createTextStyle(L"Sans");
    style.openObject(HxSk::kForWrite)->setFontName(HxString(kFont));
    const HxSkModelId model = database->createModel(L"Aligned");
    auto entity = model.openObject(HxSk::kForWrite)->appendEntity(L"texts").openObject(HxSk::kForWrite);
    entity->setColor(HxSkColorDef(0, 0, 0));
    entity->appendText(L"Here", point, 4.0).openAsText(HxSk::kForWrite)->setTextStyle(style);
    for (const auto& c : cases) {
      auto text = entity->appendText(c.string, {-30, -30, 0}, 4.0).openAsText(HxSk::kForWrite);
      text->setTextStyle(style);
      text->setAlignmentMode(c.mode);
      text->setAlignmentPoint(point);
    }
    // An aligned line runs from its position to the point, its letters grown to fill it.
    auto aligned = entity->appendText(L"Aligned line", {-30, -30, 0}, 4.0).openAsText(HxSk::kForWrite);
    aligned->setTextStyle(style);
    aligned->setAlignmentMode(HxSkTextData::kAligned);
    aligned->setAlignmentPoint(point);
    auto device = database->createGsDevice(L"Aligned").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kWireframe);
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
  }
  params.deviceNames()[0] = HxString(L"Aligned");
  params.setZoomToExtents(false);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  const std::string objects = PdfTest::objectsText(path);
  const ShownText here = shownText(objects, L"Here");
  ASSERT_TRUE(here.found);
  for (const auto& c : cases) {
    SCOPED_TRACE(HxString(c.string).toStdString());
    const ShownText shown = shownText(objects, c.string);
    ASSERT_TRUE(shown.found);
    double thousandths = 0.0;
    for (const wchar_t* p = c.string; *p; ++p)
      thousandths += font->advanceWidth(font->glyphIndex(std::uint32_t(*p)));
    const double length = thousandths / 1000.0 * shown.size;
    EXPECT_NEAR(shown.matrix[4], here.matrix[4] - c.alongShare * length, 0.01 * shown.size);
    EXPECT_NEAR(shown.matrix[5], here.matrix[5] - c.upShare * shown.size, 0.01 * shown.size);
  }
  // Page units per drawing unit, from the reference's 4 units high letters.
  const double scale = here.size / 4.0;
  const ShownText aligned = shownText(objects, L"Aligned line");
  ASSERT_TRUE(aligned.found);
  const HxGeVector3d span = point - HxGePoint3d(-30, -30, 0);
  double thousandths = 0.0;
  for (wchar_t c : std::wstring(L"Aligned line"))
    thousandths += font->advanceWidth(font->glyphIndex(std::uint32_t(c)));
  EXPECT_NEAR(aligned.matrix[0], span.x / span.length(), 1e-6);
  EXPECT_NEAR(aligned.matrix[1], span.y / span.length(), 1e-6);
  EXPECT_NEAR(aligned.matrix[4], here.matrix[4] - scale * span.x, 0.01 * here.size);
  EXPECT_NEAR(aligned.matrix[5], here.matrix[5] - scale * span.y, 0.01 * here.size);
  EXPECT_NEAR(aligned.size, scale * span.length() / (thousandths / 1000.0), 0.01 * here.size);
}

// A block that places two of the next, 40 levels deep, places its line 2^40 times in a few
// records: framing the page on what the view shows and drawing it both end in good time.
TEST_F(PdfExportTest, ABlockTreeOfATrillionPlacementsExportsInGoodTime)
{
  {
    auto database = db.openObject(HxSk::kForWrite);
    HxSkBlockId level = database->createBlock(L"L0");
    level.openObject(HxSk::kForWrite)
        ->appendEntity(L"line")
        .openObject(HxSk::kForWrite)
        ->appendPolyline({{0, 0, 0}, {1, 1, 0}});
    for (int i = 1; i <= 40; ++i) {
      const HxSkBlockId next = database->createBlock(HxString(("L" + std::to_string(i)).c_str()));
      auto pair = next.openObject(HxSk::kForWrite)->appendEntity(L"pair").openObject(HxSk::kForWrite);
      const double step = std::ldexp(2.0, (i - 1) / 2);
      pair->appendSubInsert(level);
      pair->appendSubInsert(level)
          .openObject(HxSk::kForWrite)
          ->setModelingMatrix(HxGeMatrix3d::translation(i % 2 ? HxGeVector3d(step, 0, 0) : HxGeVector3d(0, step, 0)));
      level = next;
    }
    const HxSkModelId model = database->createModel(L"Tree");
    model.openObject(HxSk::kForWrite)->appendEntity(L"top").openObject(HxSk::kForWrite)->appendSubInsert(level);
    auto device = database->createGsDevice(L"Tree").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kWireframe);
  }
  params.deviceNames()[0] = HxString(L"Tree");
  params.setZoomToExtents(true);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
}

// A drawing whose blocks place blocks: the model inserts "Outer", which inserts "Inner",
// which holds a square. Every render mode draws the square where both placements put it.
TEST_F(PdfExportTest, NestedInsertsAreDrawnInEveryMode)
{
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkBlockId inner = database->createBlock(L"Inner");
    auto square = inner.openObject(HxSk::kForWrite)->appendEntity(L"square").openObject(HxSk::kForWrite);
    square->appendShell({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {4, 0, 1, 2, 3});
    square->setColor(HxSkColorDef(0, 0, 0));
    const HxSkBlockId outer = database->createBlock(L"Outer");
    outer.openObject(HxSk::kForWrite)->appendInsert(inner).openObjectAsInsert(HxSk::kForWrite)->setPosition({5, 5, 0});
    const HxSkModelId model = database->createModel(L"Nested");
    model.openObject(HxSk::kForWrite)
        ->appendInsert(outer)
        .openObjectAsInsert(HxSk::kForWrite)
        ->setPosition({10, 10, 0});
    for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kHiddenLine, HxSkGsView::kGouraudShaded}) {
      const std::string name = "Nested " + std::to_string(int(mode));
      auto device = database->createGsDevice(HxString(name.c_str())).openObject(HxSk::kForWrite);
      auto view = device->createView().openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(mode);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
    }
  }
  params.setZoomToExtents(false);
  params.setBackgroundColor(0x00FFFFFF);
  for (const int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    params.deviceNames()[0] = HxString(("Nested " + std::to_string(mode)).c_str());
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 150);
    ASSERT_GT(page.width, 300);
    const auto darkNear = [&page](double x, double y) { return pageDarkNear(page, x, y, 100); };
    EXPECT_TRUE(darkNear(20, 15)) << "the square's lower edge";
    EXPECT_TRUE(darkNear(15, 20)) << "its left edge";
    EXPECT_FALSE(darkNear(5, 0)) << "where the square would lie unplaced";
    EXPECT_FALSE(darkNear(-20, -20));
  }
}

// A wireframe view draws a flat shell as the screen does, by its outline: the diagonals of its
// triangulation (a filled hatch's, say) stay off the page.
TEST_F(PdfExportTest, WireframeDrawsAFlatShellByItsOutlineNotItsTriangles)
{
  const std::vector<HxGePoint3d> corners = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};
  const std::vector<std::int32_t> triangles = {3, 0, 1, 2, 3, 0, 2, 3};
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkModelId model = database->createModel(L"Hatch wires");
    auto hatch = model.openObject(HxSk::kForWrite)->appendEntity(L"hatch").openObject(HxSk::kForWrite);
    hatch->appendShell(corners, triangles);
    hatch->setColor(HxSkColorDef(0, 0, 0));
    auto device = database->createGsDevice(L"Hatch wires").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kWireframe);
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10.0, 10.0);
  }
  params.deviceNames()[0] = L"Hatch wires";
  params.setZoomToExtents(false);
  params.setBackgroundColor(0x00FFFFFF);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;

  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 150);
  ASSERT_GT(page.width, 300);
  const auto darkNear = [&page](double x, double y) { return pageDarkNear(page, x, y, 10); };
  EXPECT_TRUE(darkNear(3, 0)) << "the right edge";
  EXPECT_TRUE(darkNear(0, -3)) << "the bottom edge";
  EXPECT_FALSE(darkNear(1, 1)) << "the diagonal between the triangles";
  EXPECT_FALSE(darkNear(-1.5, -1.5)) << "the diagonal between the triangles";
}

// A perspective view draws what lies nearer larger: the far face of a box seen head-on sits
// inside its near face, where the hidden-line view hides it and the wireframe view shows it.
TEST_F(PdfExportTest, PerspectiveHiddenLinesHideTheFarEdgesOfABox)
{
  // A cube of side 4 about the origin, the eye 10 in front of it: the near face (z = 2) is
  // drawn 1.25 times its size, the far one (z = -2) 10 / 12 times.
  const std::vector<HxGePoint3d> corners = {{-2, -2, -2}, {2, -2, -2}, {2, 2, -2}, {-2, 2, -2},
                                            {-2, -2, 2},  {2, -2, 2},  {2, 2, 2},  {-2, 2, 2}};
  const std::vector<std::int32_t> faces = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                           4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
  const struct
  {
    HxSkGsView::RenderMode mode;
    bool farEdgesShown;
  } cases[] = {{HxSkGsView::kHiddenLine, false}, {HxSkGsView::kWireframe, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    const HxString deviceName(c.mode == HxSkGsView::kHiddenLine ? L"Box hidden" : L"Box wires");
    {
      auto database = db.openObject(HxSk::kForWrite);
      const HxSkModelId model = database->createModel(deviceName);
      auto box = model.openObject(HxSk::kForWrite)->appendEntity(L"box").openObject(HxSk::kForWrite);
      box->appendShell(corners, faces);
      box->setColor(HxSkColorDef(0, 0, 0));
      auto device = database->createGsDevice(deviceName).openObject(HxSk::kForWrite);
      auto view = device->createView().openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(c.mode);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10.0, 10.0, HxSkGsView::kPerspective);
    }
    params.deviceNames()[0] = deviceName;
    params.setZoomToExtents(false);
    params.setBackgroundColor(0x00FFFFFF);
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    std::string report;
    ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    EXPECT_EQ(PdfTest::objectsText(path).find("/Subtype /Image"), std::string::npos) << "drawn as vectors";

    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 150);
    ASSERT_GT(page.width, 300);
    const auto darkNear = [&page](double x, double y) { return pageDarkNear(page, x, y, 10); };
    EXPECT_TRUE(darkNear(2.5, 0)) << "the near face's right edge";
    EXPECT_TRUE(darkNear(0, -2.5)) << "the near face's bottom edge";
    EXPECT_FALSE(darkNear(2.0, 0)) << "no edge where a parallel view would put both";
    EXPECT_EQ(darkNear(10.0 / 6, 0), c.farEdgesShown) << "the far face's right edge";
    EXPECT_EQ(darkNear(0, 10.0 / 6), c.farEdgesShown) << "the far face's top edge";
  }
}

// A filled polygon of the drawing's plane is a solid hatch of the scene: the hidden-line view
// that draws shells as their outlines fills it through the hatch route, as one path.
TEST_F(PdfExportTest, AFilledPolygonIsFilledThroughTheHatchRoute)
{
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkModelId model = database->createModel(L"Hatched");
    auto entity = model.openObject(HxSk::kForWrite)->appendEntity(L"hatch").openObject(HxSk::kForWrite);
    const HxSkGeometryDataId polygon = entity->appendPolygon({{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}});
    polygon.openAsPolygon(HxSk::kForWrite)->setFilled(true);
    entity->setColor(HxSkColorDef(255, 0, 0));
    auto device = database->createGsDevice(L"Hatched").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kHiddenLine);
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10.0, 10.0);
  }
  params.deviceNames()[0] = HxString(L"Hatched");
  params.setZoomToExtents(false);
  params.setBackgroundColor(0x00FFFFFF);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_EQ(objects.find("/Subtype /Image"), std::string::npos) << "a path, not a picture";
  const PdfTest::RenderedPixels page = renderPage(path);
  ASSERT_GT(page.width, 100);
  EXPECT_TRUE(isRed(page.at(page.width / 2, page.height / 2))) << "filled inside";
  EXPECT_TRUE(isRed(page.at(page.width * 6 / 20, page.height * 6 / 20))) << "near a corner";
  EXPECT_TRUE(isWhite(page.at(page.width / 10, page.height / 2))) << "outside";
}

// The scene's raster images reach the vector pages in their pixels: a clip boundary keeps
// what it encloses, and the fade blends the pixels towards the page as on screen.
TEST_F(PdfExportTest, RasterImagesKeepTheirClipAndFadeInTheLineModes)
{
  {
    auto database = db.openObject(HxSk::kForWrite);
    // 4 x 4 pixels, the two bottom rows (first in the data) in one colour, the two top
    // rows in another.
    const auto image = [&](const wchar_t* name, std::array<std::uint8_t, 3> bottom, std::array<std::uint8_t, 3> top) {
      HxSkRasterImageDesc desc;
      desc.type = HxSkRasterImage::kBinary;
      desc.format = HxSkRasterImage::kRGB;
      desc.width = desc.height = 4;
      for (int i = 0; i < 16; ++i) {
        const std::array<std::uint8_t, 3>& color = i < 8 ? bottom : top;
        desc.pixels.insert(desc.pixels.end(), color.begin(), color.end());
      }
      return database->createRasterImage(HxString(name), desc);
    };
    const HxSkModelId model = database->createModel(L"Pictures");
    auto entity = model.openObject(HxSk::kForWrite)->appendEntity(L"pictures").openObject(HxSk::kForWrite);
    // 20 x 20 units each: a red and blue one cut to its left half and its lower three rows,
    // a blue one faded halfway.
    const HxSkGeometryDataId clipped =
        entity->appendRasterImage(image(L"red", {255, 0, 0}, {0, 0, 255}), {-40, -10, 0}, {5, 0, 0}, {0, 5, 0});
    clipped.openAsRasterImage(HxSk::kForWrite)->setClipBoundary({{0, 0}, {2, 3}});
    const HxSkGeometryDataId faded =
        entity->appendRasterImage(image(L"blue", {0, 0, 255}, {0, 0, 255}), {10, -10, 0}, {5, 0, 0}, {0, 5, 0});
    faded.openAsRasterImage(HxSk::kForWrite)->setFade(50);
    for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kHiddenLine}) {
      const std::string name = "Pictures " + std::to_string(int(mode));
      auto device = database->createGsDevice(HxString(name.c_str())).openObject(HxSk::kForWrite);
      auto view = device->createView().openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(mode);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
    }
  }
  params.setZoomToExtents(false);
  params.setBackgroundColor(0x00FFFFFF);
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    params.deviceNames()[0] = HxString(("Pictures " + std::to_string(mode)).c_str());
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    std::string report;
    ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 4) << "two images under the heading\n" << images;
    const PdfTest::RenderedPixels page = renderPage(path);
    ASSERT_GT(page.width, 100);
    const auto at = [&page](double x, double y) {
      return page.at(int(page.width * (x + 50) / 100), int(page.height * (50 - y) / 100));
    };
    EXPECT_TRUE(isRed(at(-35, -5))) << "the bottom rows, inside the clip";
    const Rgb upper = at(-35, 2.5);
    EXPECT_TRUE(upper[2] > 200 && upper[0] < 60) << "the top rows, inside the clip";
    EXPECT_TRUE(isWhite(at(-25, 0))) << "the clipped half";
    EXPECT_TRUE(isWhite(at(-35, 7.5))) << "the clipped top row";
    const Rgb fadedBlue = at(20, 0);
    EXPECT_NEAR(fadedBlue[0], 128, 30);
    EXPECT_NEAR(fadedBlue[1], 128, 30);
    EXPECT_GT(fadedBlue[2], 225);
    EXPECT_TRUE(isWhite(at(0, 0))) << "between the images";
  }
}

// The page shows what the view shows: a measurement drawn over the view by the measurement
// tool's view, an entity the view highlights (as the collision tool highlights a clash) in
// the highlight's colour, and, shaded, a see-through pane with what lies behind it.
TEST_F(PdfExportTest, MeasurementsHighlightsAndSeeThroughFacesAreOnThePage)
{
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkModelId model = database->createModel(L"Scene");
    auto scene = model.openObject(HxSk::kForWrite);
    const auto square = [&](const wchar_t* name, double x0, double y0, double z, HxSkColorDef color) {
      const HxSkEntityId id = scene->appendEntity(HxString(name));
      auto entity = id.openObject(HxSk::kForWrite);
      entity->appendShell({{x0, y0, z}, {x0 + 20, y0, z}, {x0 + 20, y0 + 20, z}, {x0, y0 + 20, z}}, {4, 0, 1, 2, 3});
      entity->setColor(color);
      return id;
    };
    const HxSkEntityId clash = square(L"clash", 20, -30, 0, HxSkColorDef(0, 0, 0));
    square(L"behind", -40, -30, 0, HxSkColorDef(255, 0, 0));
    // Glass as the IFC import makes it: a material half opaque.
    const HxSkMaterialId glass = database->createMaterial(L"glass");
    glass.openObject(HxSk::kForWrite)->setOpacity(0.5);
    square(L"pane", -30, -30, 1, HxSkColorDef(0, 0, 255)).openObject(HxSk::kForWrite)->setMaterial(glass);
    const HxSkModelId marks = database->createModel(L"$Snap_Model");
    auto line = marks.openObject(HxSk::kForWrite)->appendEntity(L"distance").openObject(HxSk::kForWrite);
    line->appendPolyline({{-40, 30, 0}, {40, 30, 0}});
    line->setColor(HxSkColorDef(0, 200, 0));
    for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded}) {
      const std::string name = "Shown " + std::to_string(int(mode));
      auto device = database->createGsDevice(HxString(name.c_str())).openObject(HxSk::kForWrite);
      const HxSkGsViewId viewId = device->createView();
      auto view = viewId.openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(mode);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
      view->highlight(clash, HxSkSubItemPath{{clash}, {}, {}}, true);
      const HxSkGsViewId measurement = device->createView(HxString(L"$Snap_View"));
      auto overlay = measurement.openObject(HxSk::kForWrite);
      overlay->setRenderMode(HxSkGsView::k2DOptimized);
      overlay->addModel(marks);
      view->addSiblingView(measurement, true);
      device->setActiveView(viewId);
    }
  }
  params.setZoomToExtents(false);
  params.setBackgroundColor(0x00FFFFFF);
  const auto greenish = [](const Rgb& c) { return c[1] > c[0] + 60 && c[1] > c[2] + 60; };
  for (const int mode : {1, 4}) {
    SCOPED_TRACE(mode);
    params.deviceNames()[0] = HxString(("Shown " + std::to_string(mode)).c_str());
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    std::string report;
    ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 150);
    ASSERT_GT(page.width, 300);
    // Whether a pixel within two of the model point passes the test.
    const auto near = [&page](double x, double y, const std::function<bool(const Rgb&)>& test) {
      const int cx = int(page.width * (x + 50) / 100), cy = int(page.height * (50 - y) / 100);
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (test(page.at(cx + dx, cy + dy)))
            return true;
      return false;
    };
    EXPECT_TRUE(near(0, 30, greenish)) << "the measured distance";
    EXPECT_TRUE(near(30, -30, greenish)) << "the highlighted clash's edge";
    EXPECT_FALSE(near(-40, -30, greenish)) << "an entity the view does not highlight";
    if (mode == 4) {
      EXPECT_TRUE(greenish(page.at(int(page.width * 0.8), int(page.height * 0.7)))) << "the clash's face";
      const Rgb throughPane = page.at(int(page.width * 0.25), int(page.height * 0.7));
      EXPECT_GT(throughPane[0], 80) << "the red square behind the pane";
      EXPECT_GT(throughPane[2], 80) << "the pane's blue";
      const Rgb paneOverPage = page.at(int(page.width * 0.35), int(page.height * 0.7));
      EXPECT_GT(paneOverPage[0] + paneOverPage[1], 200) << "the white page behind the pane";
    }
  }
}

// A spline out near the largest numbers cannot be drawn on any page: the export leaves that
// entity out, names it, and writes the rest of the drawing in every mode, framed on it.
TEST_F(PdfExportTest, AnEntityNoPageCanHoldIsLeftOutAndNamed)
{
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkModelId model = database->createModel(L"Far");
    auto scene = model.openObject(HxSk::kForWrite);
    auto kept = scene->appendEntity(L"kept").openObject(HxSk::kForWrite);
    kept->appendShell({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, {4, 0, 1, 2, 3});
    kept->setColor(HxSkColorDef(0, 0, 0));
    auto far = scene->appendEntity(L"far spline").openObject(HxSk::kForWrite);
    far->appendNurbs(3, {{0, 0, 0}, {1e307, 1e307, 0}, {-1e307, 1e307, 0}, {1e307, -1e307, 0}}, {}, {});
    for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kHiddenLine, HxSkGsView::kGouraudShaded}) {
      const std::string name = "Far " + std::to_string(int(mode));
      auto device = database->createGsDevice(HxString(name.c_str())).openObject(HxSk::kForWrite);
      auto view = device->createView().openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(mode);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
    }
  }
  params.setZoomToExtents(true);
  params.setBackgroundColor(0x00FFFFFF);
  for (const int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    params.deviceNames()[0] = HxString(("Far " + std::to_string(mode)).c_str());
    HxString message;
    ASSERT_EQ(hxSkExportToPdf(db, params, &message), eHxSkOk) << message.toStdString();
    EXPECT_NE(message.toStdString().find("far spline"), std::string::npos) << message.toStdString();
    std::string report;
    ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const PdfTest::RenderedPixels page = renderPage(path);
    ASSERT_GT(page.width, 100);
    // Framed on what is drawn: the kept square fills the page but for the margin.
    bool leftEdge = false;
    for (int x = 0; x < page.width * 6 / 100; ++x)
      leftEdge = leftEdge || page.at(x, page.height / 2)[0] < 100;
    EXPECT_TRUE(leftEdge) << "the square's left edge near the page's";
    if (mode == 4) {
      EXPECT_LT(page.at(page.width / 2, page.height / 2)[0], 100) << "the kept square";
    }
  }
}

namespace {

// A drawing written for the test: a layer "THICK" of 1 mm, lines across the page at four
// heights (the layer's weight, one of their own, one taking the placing insert's and the
// thinnest on the thick layer) and a block whose line is drawn by block.
std::string drawingWithLineweights()
{
  const auto line = [](int y, const std::string& layer, const std::string& weight) {
    return "0\nLINE\n8\n" + layer + "\n62\n7\n" + (weight.empty() ? std::string() : "370\n" + weight + "\n") +
           "10\n-40\n20\n" + std::to_string(y) + "\n30\n0\n11\n40\n21\n" + std::to_string(y) + "\n31\n0\n";
  };
  const std::string tables = "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
                             "0\nLAYER\n2\nTHICK\n70\n0\n62\n7\n6\nCONTINUOUS\n370\n100\n0\nENDTAB\n";
  const std::string blocks =
      "0\nBLOCK\n8\n0\n2\nBAR\n70\n0\n10\n0\n20\n0\n30\n0\n" + line(0, "0", "-2") + "0\nENDBLK\n8\n0\n";
  const std::string entities = line(30, "THICK", "") + line(10, "0", "50") +
                               "0\nINSERT\n8\n0\n370\n35\n2\nBAR\n10\n0\n20\n-10\n30\n0\n" + line(-30, "THICK", "0");
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n" + tables +
         "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// The widths the content sets its strokes to, in order.
std::vector<std::string> strokeWidths(const std::string& content)
{
  std::vector<std::string> widths;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 3 || line.compare(line.size() - 2, 2, " w") != 0)
      continue;
    line.resize(line.size() - 2);
    widths.push_back(line.substr(line.rfind(' ') + 1));
  }
  return widths;
}

} // namespace

// A drawing's lineweights, shown on screen, are printed at their width on paper in the line
// modes: by layer, of their own and by block; a view that shows no lineweights prints none.
TEST_F(PdfExportTest, DrawingLineweightsArePrintedAtTheirWidth)
{
  ASSERT_EQ(importDrawing(drawingWithLineweights()), eHxSkOk);
  const struct
  {
    HxSkGsView::RenderMode mode;
    double lineweightScale;
    // Device units at 600 dpi of 1 mm, 0.5 mm, 0.35 mm and 0 mm, top line first.
    std::vector<std::string> widths;
  } cases[] = {
      {HxSkGsView::kWireframe, 1.0, {"24", "12", "8", "0"}},
      {HxSkGsView::kHiddenLine, 1.0, {"24", "12", "8", "0"}},
      {HxSkGsView::kWireframe, 2.0, {"47", "24", "17", "0"}},
      {HxSkGsView::kWireframe, 0.0, {"0", "0", "0", "0"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + " at scale " + std::to_string(c.lineweightScale));
    const std::string name = "Weights " + std::to_string(++n);
    {
      auto database = db.openObject(HxSk::kForWrite);
      auto device = database->createGsDevice(HxString(name.c_str())).openObject(HxSk::kForWrite);
      auto view = device->createView().openObject(HxSk::kForWrite);
      for (const HxSkModelId& model : database->getModels())
        view->addModel(model);
      view->setRenderMode(c.mode);
      view->setLineweightScale(c.lineweightScale);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
    }
    params.deviceNames()[0] = HxString(name.c_str());
    params.setZoomToExtents(false);
    params.setBackgroundColor(0x00FFFFFF);
    ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    std::vector<std::string> widths = strokeWidths(PdfTest::objectsText(path));
    // Each line sets its width once; a width set again for the same line changes nothing.
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    // The thinnest width is the content's own until a line sets another.
    for (const std::string& width : c.widths)
      if (width != "0") {
        EXPECT_NE(std::find(widths.begin(), widths.end(), width), widths.end()) << width;
      }
    for (const std::string& width : widths)
      EXPECT_NE(std::find(c.widths.begin(), c.widths.end(), width), c.widths.end()) << width;

    // On the page at 300 dpi, half a pixel a device unit: each line is as thick as its width
    // says, the thinnest one pixel or two.
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 300);
    ASSERT_GT(page.width, 1000);
    const int heights[] = {30, 10, -10, -30};
    for (std::size_t i = 0; i < 4; ++i) {
      const int cx = page.width / 2, cy = int(page.height * (50 - heights[i]) / 100);
      int thickness = 0;
      for (int dy = -40; dy <= 40; ++dy)
        thickness += page.at(cx, cy + dy)[0] < 128 ? 1 : 0;
      const double expected = std::max(1.0, std::stod(c.widths[i]) / 2.0);
      EXPECT_NEAR(thickness, expected, 2.0) << "the line at " << heights[i];
    }
  }
}

namespace {

// A drawing written for the test: a text underlined by its codes, one overlined by them and
// a multiline text underlined by its format, each 5 units high, one above the other.
std::string drawingWithTextLines()
{
  const auto text = [](const std::string& type, int y, const std::string& string) {
    return "0\n" + type + "\n8\n0\n62\n7\n10\n-40\n20\n" + std::to_string(y) + "\n30\n0\n40\n5\n" +
           (type == "MTEXT" ? "41\n80\n71\n7\n" : "") + "1\n" + string + "\n";
  };
  const std::string entities =
      text("TEXT", 20, "%%uUnder") + text("TEXT", 0, "%%oOver") + text("MTEXT", -20, "\\LLined\\l");
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

struct Segment
{
  double x0, y0, x1, y1;
};

// The two-point paths the content strokes ("x y m x y l" then "S").
std::vector<Segment> strokedSegments(const std::string& content)
{
  std::vector<Segment> segments;
  std::istringstream lines(content);
  std::vector<std::string> path;
  for (std::string line; std::getline(lines, line);) {
    if (line == "S" && path.size() == 2) {
      Segment s{};
      char op = 0;
      if (std::sscanf(path[0].c_str(), "%lf %lf %c", &s.x0, &s.y0, &op) == 3 && op == 'm' &&
          std::sscanf(path[1].c_str(), "%lf %lf %c", &s.x1, &s.y1, &op) == 3 && op == 'l')
        segments.push_back(s);
    }
    const bool pathOp =
        line.size() > 2 && (line.compare(line.size() - 2, 2, " m") == 0 || line.compare(line.size() - 2, 2, " l") == 0);
    if (!pathOp || line.compare(line.size() - 2, 2, " m") == 0)
      path.clear();
    if (pathOp)
      path.push_back(line);
  }
  return segments;
}

} // namespace

// Underlined and overlined texts of a drawing carry their lines onto the page: below the
// baseline and above the letters, from where the text starts to where its last letter ends,
// as on screen; a line of a multiline text's format is drawn there too.
TEST_F(PdfExportTest, UnderlinesAndOverlinesOfADrawingsTextsReachThePage)
{
  ASSERT_EQ(importDrawing(drawingWithTextLines()), eHxSkOk);
  {
    auto database = db.openObject(HxSk::kForWrite);
    auto device = database->createGsDevice(L"Lines").openObject(HxSk::kForWrite);
    auto view = device->createView().openObject(HxSk::kForWrite);
    for (const HxSkModelId& model : database->getModels())
      view->addModel(model);
    view->setRenderMode(HxSkGsView::kWireframe);
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100.0, 100.0);
  }
  params.deviceNames()[0] = HxString(L"Lines");
  params.setZoomToExtents(false);
  ASSERT_EQ(hxSkExportToPdf(db, params), eHxSkOk);
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string objects = PdfTest::objectsText(path);
  const std::vector<Segment> segments = strokedSegments(objects);
  const std::shared_ptr<SX_PDF::PDFFontProgram> font =
      SX_PDF::PDFFontProgram::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(font);
  // The letters' height in ems: the top of a capital's outline.
  double capitals = 0.0;
  for (const auto& contour : font->glyphContours(font->glyphIndex('H')))
    for (const auto& point : contour)
      capitals = std::max(capitals, point.second / 1000.0);
  ASSERT_GT(capitals, 0.5);
  // A single-line text's line is drawn a piece per letter across the letters' advances, at
  // the shares of the letters' height the screen draws it at; a multiline text's line is one
  // stroke of the import's own layout, which measures the letters otherwise, and so reaches
  // past the last one.
  const struct
  {
    const wchar_t* string;
    double share; // of the text's height above its baseline
    bool byTheLetters;
  } cases[] = {{L"Under", -0.15 * capitals, true}, {L"Over", 1.05 * capitals, true}, {L"Lined", -0.2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(HxString(c.string).toStdString());
    const ShownText shown = shownText(objects, c.string);
    ASSERT_TRUE(shown.found);
    double thousandths = 0.0;
    for (const wchar_t* p = c.string; *p; ++p)
      thousandths += font->advanceWidth(font->glyphIndex(std::uint32_t(*p)));
    const double start = shown.matrix[4], end = start + thousandths / 1000.0 * shown.size;
    const double height = shown.matrix[5] + c.share * shown.size, tolerance = 0.02 * shown.size;
    // The line's pieces at that height, together covering the text from start to end.
    double from = end, to = start;
    for (const Segment& s : segments)
      if (std::fabs(s.y0 - height) < tolerance && std::fabs(s.y1 - height) < tolerance &&
          std::min(s.x0, s.x1) > start - tolerance && std::min(s.x0, s.x1) < end) {
        from = std::min({from, s.x0, s.x1});
        to = std::max({to, s.x0, s.x1});
      }
    EXPECT_NEAR(from, start, tolerance);
    if (c.byTheLetters)
      EXPECT_NEAR(to, end, tolerance);
    else
      EXPECT_GT(to, end - tolerance);
  }
}
