// A sheet with two shaded viewports, each showing a model of a scene database: every
// viewport is drawn offscreen by a render device over the scene's views and lands on the
// page where the viewport lies.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/BmpTilesGen.h"
#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxObjectImpl.h"
#include "lumiste/HxSkLumiste.h"
#include "lumistepdf/LumisteBitmapDevice.h"
#include "module/HxPdfExportModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
using Rgb = std::array<int, 3>;

bool isRed(const Rgb& c)
{
  return c[0] > 150 && c[1] < 80 && c[2] < 80;
}
bool isBlue(const Rgb& c)
{
  return c[2] > 150 && c[0] < 80 && c[1] < 80;
}
bool isWhite(const Rgb& c)
{
  return c[0] > 240 && c[1] > 240 && c[2] > 240;
}

// The host: each render device mirrors the sheet's views with the scene view of the same
// position, over the same viewport.
class SceneServices : public HxDbBaseHostAppServices
{
public:
  std::vector<HxSkGsViewId> m_sceneViews;
  mutable int m_calls = 0;
  // The call that makes no device; none when 0.
  int m_failingCall = 0;

  HxRxObjectPtr gsBitmapDevice(HxGsViewImpl* pView, HxRxObject*, uint32_t) const override
  {
    if (++m_calls == m_failingCall)
      return HxRxObjectPtr();
    auto pDevice = HxRxObjectImpl<lumistepdf::LumisteBitmapDevice>::createObject();
    HxGsBaseVectorizeDevice* pSheet = pView->device();
    for (int i = 0; i < pSheet->numViews() && i < int(m_sceneViews.size()); ++i) {
      double x0, y0, x1, y1;
      pSheet->viewAt(i)->getViewport(x0, y0, x1, y1);
      pDevice->addSceneView(m_sceneViews[size_t(i)], x0, y0, x1, y1);
    }
    return HxRxObjectPtr(pDevice.get());
  }
};

class SceneViewports : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!hfn::gl::HxEglOffscreenContext::create(8, 8))
      GTEST_SKIP() << "no offscreen GL";
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    m_scene = hxSkGetFactory().createDatabase();
    auto database = m_scene.openObject(HxSk::kForWrite);
    auto device = database->createGsDevice(L"Sheet").openObject(HxSk::kForWrite);
    // A red square in one model, a blue one in the other; each view frames its square in
    // the middle half of its field.
    const std::pair<const wchar_t*, HxSkColorDef> models[] = {{L"Red", HxSkColorDef(255, 0, 0)},
                                                              {L"Blue", HxSkColorDef(0, 0, 255)}};
    for (const auto& [name, color] : models) {
      const HxSkModelId model = database->createModel(name);
      auto square = model.openObject(HxSk::kForWrite)->appendEntity(L"square").openObject(HxSk::kForWrite);
      square->appendShell({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, {4, 0, 1, 2, 3});
      square->setColor(color);
      const HxSkGsViewId viewId = device->createView();
      auto view = viewId.openObject(HxSk::kForWrite);
      view->addModel(model);
      view->setRenderMode(HxSkGsView::kGouraudShaded);
      view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 8.0, 8.0);
      m_services.m_sceneViews.push_back(viewId);
    }

    m_pModule->initApp();
    TestLayout& sheet = m_pDrawing->addLayout(L"Sheet");
    sheet.m_width = sheet.m_height = 200.0;
    m_pDrawing->m_pServices = &m_services;
    m_pDrawing->m_viewports = {shadedViewport(0.1, 0.1, 0.4, 0.4, 0x10), shadedViewport(0.5, 0.5, 0.95, 0.9, 0x20)};
  }
  void TearDown() override
  {
    if (m_scene.isNull())
      return;
    m_pModule->uninitApp();
    hxSkUninitialize();
  }
  ~SceneViewports() override { m_pModule->deleteModule(); }

  // The sheet exported, checked by qpdf and rendered at 50 dots per inch; no pixels when
  // the export fails.
  PdfTest::RenderedPixels exportSheet(const std::string& name)
  {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_flags = 0;
    params.m_layouts.append(HxString(L"Sheet"));
    params.m_pageParams.append(HxGsPageParams(200, 200));
    const uint32_t result = m_pModule->create()->exportPdf(params);
    EXPECT_EQ(result, 0u);
    if (result)
      return {};
    const std::string path = PdfTest::writeFile(name, outputBytes(params));
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    return PdfTest::renderFirstPage(path, 50);
  }

  // The colour at a point of the sheet, as fractions from its lower left.
  static Rgb at(const PdfTest::RenderedPixels& page, double x, double y)
  {
    return page.at(int(x * page.width), int((1.0 - y) * page.height));
  }

  TestClasses m_classes;
  HxRxMacModule<HxPdfExportModule>* m_pModule =
      HxRxMacModule<HxPdfExportModule>::createModule(nullptr, L"SX_PdfExport");
  HxSmartPtr<TestDrawing> m_pDrawing = newDrawing();
  SceneServices m_services;
  HxSkDatabaseId m_scene;
};

TEST_F(SceneViewports, EachModelIsShadedInItsOwnViewport)
{
  const PdfTest::RenderedPixels page = exportSheet("scene-viewports.pdf");
  ASSERT_GT(page.width, 100);
  EXPECT_EQ(m_services.m_calls, 2);
  // The lower viewport spans 0.1..0.4 of the sheet: its square covers 0.175..0.325.
  EXPECT_TRUE(isRed(at(page, 0.25, 0.25)));
  EXPECT_TRUE(isRed(at(page, 0.19, 0.31)));
  EXPECT_TRUE(isWhite(at(page, 0.15, 0.25))) << "beside the square, inside its viewport";
  // The upper viewport (0.5..0.95 by 0.5..0.9) is wider than high: its field fits the
  // height and the square, centred, covers 0.625..0.825 by 0.6..0.8.
  EXPECT_TRUE(isBlue(at(page, 0.725, 0.7)));
  EXPECT_TRUE(isBlue(at(page, 0.81, 0.79)));
  EXPECT_TRUE(isWhite(at(page, 0.58, 0.7)));
  EXPECT_TRUE(isWhite(at(page, 0.725, 0.55)));
  for (auto [x, y] : {std::pair{0.75, 0.25}, {0.25, 0.75}, {0.5, 0.45}, {0.05, 0.05}})
    EXPECT_TRUE(isWhite(at(page, x, y))) << x << "," << y;
}

TEST_F(SceneViewports, AViewportWithoutARenderDeviceIsLeftOut)
{
  m_services.m_failingCall = 2;
  const PdfTest::RenderedPixels page = exportSheet("scene-viewport-missing.pdf");
  ASSERT_GT(page.width, 100);
  EXPECT_EQ(m_services.m_calls, 2);
  EXPECT_TRUE(isRed(at(page, 0.25, 0.25)));
  // The second viewport is not drawn by the first one's device.
  for (auto [x, y] : {std::pair{0.725, 0.7}, {0.81, 0.79}, {0.6, 0.55}})
    EXPECT_TRUE(isWhite(at(page, x, y))) << x << "," << y;
}

TEST_F(SceneViewports, AnObjSampleIsShadedInItsViewport)
{
  const std::string sample = std::string(HFN_SAMPLES_DIR) + "/obj/tinyobjloader/models/cube.obj";
  HxSkResult imported = eHxSkOk;
  const HxSkDatabaseId cube = hxSkGetFactory().importFile(HxString(sample.c_str()), nullptr, nullptr, &imported);
  ASSERT_FALSE(cube.isNull()) << imported;
  auto database = cube.openObject(HxSk::kForWrite);
  auto device = database->createGsDevice(L"Sheet").openObject(HxSk::kForWrite);
  const HxSkGsViewId viewId = device->createView();
  auto view = viewId.openObject(HxSk::kForWrite);
  for (const HxSkModelId& model : database->getModels())
    view->addModel(model);
  view->setRenderMode(HxSkGsView::kGouraudShaded);
  // The 2-unit cube's red side (x = 2) faces the camera, framed in the middle half.
  view->setView({10, 1, 1}, {1, 1, 1}, {0, 0, 1}, 4.0, 4.0);
  m_services.m_sceneViews = {viewId};
  m_pDrawing->m_viewports = {shadedViewport(0.5, 0.1, 0.9, 0.5, 0x30)};

  const PdfTest::RenderedPixels page = exportSheet("obj-viewport.pdf");
  ASSERT_GT(page.width, 100);
  const Rgb side = at(page, 0.7, 0.3);
  EXPECT_GT(side[0], 100);
  EXPECT_LT(side[1], side[0] / 2);
  EXPECT_LT(side[2], side[0] / 2);
  for (auto [x, y] : {std::pair{0.54, 0.14}, {0.86, 0.46}, {0.3, 0.3}, {0.7, 0.7}})
    EXPECT_TRUE(isWhite(at(page, x, y))) << x << "," << y;
}

TEST_F(SceneViewports, TilesOfOneViewJoinLikeTheWholePicture)
{
  auto pDevice = HxRxObjectImpl<lumistepdf::LumisteBitmapDevice>::createObject();
  pDevice->addSceneView(m_services.m_sceneViews[0], 0.0, 0.0, 1.0, 1.0);
  HxGsDCRect full;
  full.m_min = {0, 120};
  full.m_max = {160, 0};
  BmpTilesGen tiles(pDevice.get(), full);
  auto tile = [&](int64_t x0, int64_t x1) {
    HxGsDCRect r;
    r.m_min = {x0, 120};
    r.m_max = {x1, 0};
    return tiles.regenTile(r);
  };
  // How many pixels of the whole picture the two halves show clearly otherwise.
  auto pixelsApart = [](const auto& whole, const auto& left, const auto& right) {
    int apart = 0;
    for (unsigned y = 0; y < 120; ++y)
      for (unsigned x = 0; x < 160; ++x) {
        const uint8_t* a = whole->scanLine(y) + 3 * x;
        const uint8_t* b = x < 80 ? left->scanLine(y) + 3 * x : right->scanLine(y) + 3 * (x - 80);
        apart += std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[2]) - int(b[2])) > 60;
      }
    return apart;
  };
  const auto whole = tile(0, 160), left = tile(0, 80), right = tile(80, 160);
  ASSERT_TRUE(whole && left && right);
  // Only edge pixels of the square may round differently.
  EXPECT_LT(pixelsApart(whole, left, right), 160);
  // The 120-pixel-high view fits its 8-unit field at 15 pixels a unit: the square spans
  // columns 50..110, across the seam at 80.
  const uint8_t* seamLeft = left->scanLine(60) + 3 * 78;
  const uint8_t* seamRight = right->scanLine(60) + 3 * 2;
  EXPECT_TRUE(isRed({seamLeft[0], seamLeft[1], seamLeft[2]}));
  EXPECT_TRUE(isRed({seamRight[0], seamRight[1], seamRight[2]}));
  const uint8_t* outside = right->scanLine(60) + 3 * 40;
  EXPECT_TRUE(isWhite({outside[0], outside[1], outside[2]}));

  // A perspective view as well, framed beyond the square so that moving the camera would
  // move the square by another amount than its frame: the tiles still join.
  {
    auto view = m_services.m_sceneViews[0].openObject(HxSk::kForWrite);
    view->setView({0, 0, 10}, {0, 0, -10}, {0, 1, 0}, 16.0, 16.0, HxSkGsView::kPerspective);
  }
  const auto wholeSeen = tile(0, 160), leftSeen = tile(0, 80), rightSeen = tile(80, 160);
  ASSERT_TRUE(wholeSeen && leftSeen && rightSeen);
  EXPECT_EQ(pixelsApart(wholeSeen, leftSeen, rightSeen), 0);
  const uint8_t* middle = wholeSeen->scanLine(60) + 3 * 80;
  EXPECT_TRUE(isRed({middle[0], middle[1], middle[2]}));
}

} // namespace
