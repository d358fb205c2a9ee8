// A 3D view exported to PDF: the page has the paper's size and shows the shaded model where
// the view shows it, checked with qpdf and on the page rendered by pdftoppm.
#include "lumistepdf/HxSkPdfExport.h"

#include "gl/HxEglOffscreenContext.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkPdfExportParams.h"

#include "PdfCheckTools.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using Rgb = std::array<int, 3>;

// A page rendered at 50 dots per inch.
PdfTest::RenderedPixels renderPage(const std::string& pdf)
{
  return PdfTest::renderFirstPage(pdf, 50);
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

  static bool isRed(const Rgb& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }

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
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Page size"), "283.465 x 283.465 pts");

  // 100 mm at 50 dpi: about 197 pixels; the square covers the left half.
  const PdfTest::RenderedPixels page = renderPage(path);
  ASSERT_GT(page.width, 100);
  const int w = page.width, h = page.height;
  EXPECT_TRUE(isRed(page.at(w / 4, h / 2)));
  EXPECT_EQ(page.at(3 * w / 4, h / 2), (Rgb{255, 255, 255})) << "the background";
  EXPECT_EQ(page.at(w / 4, h / 8), (Rgb{255, 255, 255})) << "above the square";
  // The device was only borrowed: the database keeps its one device.
  EXPECT_EQ(db.openObject()->getGsDevices().size(), 1u);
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
  HxSkPdfExportParams publish = params;
  publish.setPublish3D(true);
  EXPECT_EQ(hxSkExportToPdf(db, publish), eHxSkInvalidInput);
  HxSkPdfExportParams unknown = params;
  unknown.deviceNames()[0] = HxString(L"Other");
  EXPECT_EQ(hxSkExportToPdf(db, unknown), eHxSkInvalidObjectId);
  for (double paper : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
  {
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
