// A paper view's viewport clipped to outlines of every kind: what the clip area holds, what
// the device draws through SrGL2 and what the local viewer's viewport pick finds agree at
// points in and out of each notch, hole and crossing. The device drives a local viewer as its
// rendition, as a host would.
#include "renderer/DeviceRenderer.h"
#include "vectorizer/DeviceVectorizer.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxModule.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkViewportClipArea.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "srvis/HxSrRndLocalRenderModule.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace lumistedevice;

// SrGL2 as the device meets it, but each rendition it makes is a local viewer's. The device
// holds the rendition, and with it the viewer, which holds the device's rendition client.
class ViewerModule : public HxSrRndLocalRenderModule
{
public:
  HxSrRndLocalRenderModule* module = nullptr;
  HxSrRndLocalViewer* viewer = nullptr;

  void initApp() override {}
  void uninitApp() override {}
  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) override
  {
    return module->createLocalContext(client);
  }
  int checkRendererVersion(HxSrVisRenderClient* client, unsigned flags, HxSrVisRendition* rendition) const override
  {
    return module->checkRendererVersion(client, flags, rendition);
  }
  HxSmartPtr<HxSrVisRendition> createRendition(HxSrRndLocalRenditionClient* client) override
  {
    HxSmartPtr<HxSrRndLocalViewer> made = module->createLocalViewer(client, nullptr);
    viewer = made.get();
    return made ? HxSmartPtr<HxSrVisRendition>(made->rendition()) : HxSmartPtr<HxSrVisRendition>();
  }
  HxSmartPtr<HxSrRndLocalRenderer> createLocalRenderer(HxSrRndLocalRenditionClient* client,
                                                       HxSrRndLocalRenditionHost* host) override
  {
    return module->createLocalRenderer(client, host);
  }
  HxSmartPtr<HxSrRndLocalViewer> createLocalViewer(HxSrRndLocalRenditionClient* client,
                                                   HxSrRndLocalRenditionHost* host) override
  {
    return module->createLocalViewer(client, host);
  }
  HxSmartPtr<HxSrVisMetafileFactory> createMetafileFactory() override { return module->createMetafileFactory(); }
};
using ViewerModuleObject = HxRxMacModule<ViewerModule>;

constexpr unsigned kSize = 64;

struct Probe
{
  double x, y; // on the sheet
  bool shown;
  const char* where;
};

// An outline on a sheet of 16 by 16 units shown over 64 by 64 pixels, within the viewport's
// rectangle (2, 2) to (14, 14).
struct ClipShape
{
  const char* kind;
  std::vector<std::int32_t> counts;
  std::vector<HxGePoint2d> points;
  std::vector<Probe> probes;
};

void PrintTo(const ClipShape& shape, std::ostream* os)
{
  *os << shape.kind;
}

std::vector<HxGePoint2d> square(double x0, double y0, double x1, double y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<HxGePoint2d> join(std::vector<HxGePoint2d> a, const std::vector<HxGePoint2d>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A five-pointed star drawn in one line about (8, 8), its tips 5.5 units out: its middle is
// wound round twice.
std::vector<HxGePoint2d> star()
{
  std::vector<HxGePoint2d> points;
  for (int k = 0; k < 5; ++k) {
    const double angle = (90.0 + 144.0 * k) * M_PI / 180.0;
    points.emplace_back(8 + 5.5 * std::cos(angle), 8 + 5.5 * std::sin(angle));
  }
  return points;
}

const std::vector<Probe> kRingProbes = {{8, 8, false, "the hole"},
                                        {4.5, 8, true, "left of the hole"},
                                        {11.5, 8, true, "right of it"},
                                        {8, 4.5, true, "below it"},
                                        {2.5, 8, false, "outside the ring, inside the rectangle"}};

const ClipShape kShapes[] = {
    {"convex square",
     {4},
     square(3, 3, 13, 13),
     {{8, 8, true, "middle"}, {2.5, 8, false, "inside the rectangle, outside the outline"}, {8, 13.6, false, "above"}}},
    {"L",
     {6},
     {{3, 3}, {13, 3}, {13, 7}, {7, 7}, {7, 13}, {3, 13}},
     {{5, 5, true, "corner"},
      {11, 5, true, "lower arm"},
      {5, 11, true, "upper arm"},
      {10, 10, false, "notch"},
      {7.6, 7.6, false, "notch at its corner"},
      {6.4, 6.4, true, "the inner corner"},
      {12.5, 12.5, false, "the far corner of the notch"}}},
    {"ring whose hole turns the same way", {4, 4}, join(square(3, 3, 13, 13), square(6, 6, 10, 10)), kRingProbes},
    {"ring whose hole turns the other way",
     {4, 4},
     join(square(3, 3, 13, 13), {{6, 6}, {6, 10}, {10, 10}, {10, 6}}),
     kRingProbes},
    {"self-crossing star",
     {5},
     star(),
     {{8, 8, false, "the middle, wound round twice"},
      {8, 11.5, true, "the upper tip"},
      {5.77, 4.93, true, "the lower left tip"},
      {3.5, 12.5, false, "between the tips"}}},
    {"bow tie",
     {4},
     {{3, 3}, {13, 13}, {13, 3}, {3, 13}},
     {{4.5, 8, true, "left wing"},
      {11.5, 8, true, "right wing"},
      {8, 11.5, false, "above the crossing"},
      {8, 4.5, false, "below it"}}},
    {"two squares apart",
     {4, 4},
     join(square(3, 3, 7, 7), square(9, 9, 13, 13)),
     {{5, 5, true, "first"}, {11, 11, true, "second"}, {8, 8, false, "between"}, {5, 11, false, "beside both"}}},
    {"two squares overlapping",
     {4, 4},
     join(square(3, 3, 10, 10), square(6, 6, 13, 13)),
     {{4.5, 4.5, true, "first alone"},
      {11.5, 11.5, true, "second alone"},
      {8, 8, false, "where they overlap"},
      {4.5, 11.5, false, "beside both"}}},
};

// An offscreen GL context, the scene SDK and SrGL2 through the viewer module; a device draws
// into the context through a renderer of its own and is read back.
class ViewerDrawnFrame : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_gl = hfn::gl::HxEglOffscreenContext::create(kSize, kSize, &m_glError);
    if (!m_gl)
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    m_srgl2 = hxrxDynamicLinker()->loadModule(HxString(L"SrGL2"), false);
    m_module = ViewerModuleObject::createModule(nullptr, HxString(L"Viewers"));
    m_module->module = dynamic_cast<HxSrRndLocalRenderModule*>(m_srgl2.get());
    ASSERT_NE(m_module->module, nullptr);
  }
  void TearDown() override
  {
    if (!m_gl)
      return;
    m_renderer.reset();
    if (m_module)
      m_module->deleteModule();
    m_srgl2 = nullptr;
    hxrxDynamicLinker()->unloadModule(HxString(L"SrGL2"));
    hxSkUninitialize();
  }

  // Draws the device's frame (its active view over the whole context) and reads it back.
  void draw(const HxSkGsDeviceId& deviceId)
  {
    m_gl->makeCurrent();
    DeviceVectorizer vectorizer(deviceId);
    vectorizer.update();
    m_renderer.reset();
    m_renderer = std::make_unique<DeviceRenderer>(*m_module);
    m_renderer->render(deviceId, vectorizer.views());
    m_pixels.assign(std::size_t(kSize) * kSize * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(kSize), GLsizei(kSize), GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }
  // Whether the model's red shows at a pixel (the row counted from the top).
  bool redAt(unsigned column, unsigned row) const
  {
    const std::uint8_t* rgba = m_pixels.data() + ((kSize - 1 - row) * kSize + column) * 4;
    return rgba[0] > 100 && rgba[1] < rgba[0] / 2 && rgba[2] < rgba[0] / 2;
  }
  // Whether the viewer's viewport pick finds the view there.
  bool pickedAt(unsigned column, unsigned row, const HxSkGsViewId& view) const
  {
    return m_module->viewer && m_module->viewer->pickViewport(column, row) == std::int64_t(view.getHandle());
  }

  std::unique_ptr<hfn::gl::HxEglOffscreenContext> m_gl;
  std::string m_glError;
  HxRxModulePtr m_srgl2;
  ViewerModuleObject* m_module = nullptr;
  std::unique_ptr<DeviceRenderer> m_renderer;
  std::vector<std::uint8_t> m_pixels;
};

// A red wall behind a sheet of 16 by 16 units that fills the frame; its view is placed in a
// viewport of the sheet.
class ViewportClip : public ViewerDrawnFrame, public ::testing::WithParamInterface<ClipShape>
{
protected:
  void SetUp() override
  {
    ViewerDrawnFrame::SetUp();
    if (!m_gl)
      return;
    m_db = hxSkGetFactory().createDatabase();
    auto database = m_db.openObject(HxSk::kForWrite);
    const HxSkModelId model = database->createModel(L"Model");
    auto wall = model.openObject(HxSk::kForWrite)->appendEntity(L"wall").openObject(HxSk::kForWrite);
    wall->appendShell({{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}}, {4, 0, 1, 2, 3});
    wall->setColor(HxSkColorDef(255, 0, 0));
    m_device = database->createGsDevice(L"Sheet");
    auto device = m_device.openObject(HxSk::kForWrite);
    device->setBackgroundColor(0x402010);
    device->setOption(HxSkGsDevice::CreateGLContext, false);
    m_paper = device->createView();
    m_shown = device->createView();
    auto paper = m_paper.openObject(HxSk::kForWrite);
    paper->addModel(database->createModel(L"Paper"));
    paper->setDeviceRect(HxSkDCRect(0, int(kSize), 0, int(kSize)));
    paper->setView({8, 8, 1}, {8, 8, 0}, {0, 1, 0}, 16, 16);
    device->setActiveView(m_paper);
    auto shown = m_shown.openObject(HxSk::kForWrite);
    shown->addModel(model);
    shown->setDeviceRect(HxSkDCRect(0, int(kSize), 0, int(kSize)));
    shown->setRenderMode(HxSkGsView::kFlatShaded);
    shown->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 4, 4);
  }

  // The pixel column and row (from the top) of a sheet point.
  static unsigned column(const Probe& p) { return unsigned(p.x * kSize / 16); }
  static unsigned row(const Probe& p) { return unsigned((16 - p.y) * kSize / 16); }

  HxSkDatabaseId m_db;
  HxSkGsDeviceId m_device;
  HxSkGsViewId m_paper, m_shown;
};

TEST_P(ViewportClip, TheAreaTheDrawingAndThePickAgree)
{
  const ClipShape& shape = GetParam();
  HxSkViewportDesc place;
  place.lowerLeft = {2, 2};
  place.upperRight = {14, 14};
  place.contourCounts = shape.counts;
  place.contourPoints = shape.points;
  const HxSkViewportClipArea area(place);
  EXPECT_FALSE(area.boxed());
  m_paper.openObject(HxSk::kForWrite)->setViewportView(m_shown, place);
  draw(m_device);
  ASSERT_TRUE(m_module->viewer);
  for (const Probe& p : shape.probes) {
    SCOPED_TRACE(std::string(p.where) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
    EXPECT_EQ(area.contains({p.x, p.y}), p.shown) << "the clip area";
    EXPECT_EQ(redAt(column(p), row(p)), p.shown) << "the drawing";
    EXPECT_EQ(pickedAt(column(p), row(p), m_shown), p.shown) << "the viewport pick";
  }
}

INSTANTIATE_TEST_SUITE_P(Outlines, ViewportClip, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ClipShape>& info) {
                           std::string name;
                           for (const char* c = info.param.kind; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// A DXF file's paper layout whose viewport clips to an L-shaped polyline on its sheet, opened
// as the viewer opens it: the model shows, and the pick finds the viewport, in the L's arms
// only; in its notch the sheet shows and the pick finds the sheet.
TEST_F(ViewerDrawnFrame, ADxfViewportClippedToAnLPolylineShowsAndPicksOnlyItsArms)
{
  // In the model a red square wider than the viewport's field; on the sheet, the viewport
  // (6 by 6 units about (5, 5)) clipped to the polyline C2, and a frame on a layer that is
  // off, which the sheet's view is framed to.
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nOff\n70\n0\n62\n-1\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nSOLID\n8\n0\n62\n1\n10\n-5\n20\n-5\n11\n5\n21\n-5\n12\n-5\n22\n5\n13\n5\n23\n5\n"
      "0\nVIEWPORT\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n"
      "0\nVIEWPORT\n67\n1\n8\n0\n68\n2\n69\n2\n10\n5\n20\n5\n40\n6\n41\n6\n12\n0.5\n22\n0.5\n45\n3\n"
      "90\n65536\n340\nC2\n"
      "0\nLWPOLYLINE\n5\nC2\n67\n1\n8\n0\n90\n6\n70\n1\n10\n3\n20\n3\n10\n7\n20\n3\n10\n7\n20\n5\n"
      "10\n5\n20\n5\n10\n5\n20\n7\n10\n3\n20\n7\n"
      "0\nSOLID\n67\n1\n8\nOff\n10\n2\n20\n2\n11\n8\n21\n2\n12\n2\n22\n8\n13\n8\n23\n8\n"
      "0\nENDSEC\n0\nEOF\n";
  const std::string path =
      (std::filesystem::temp_directory_path() / ("hfn_viewport_clip_" + std::to_string(::getpid()) + ".dxf")).string();
  std::ofstream(path, std::ios::binary) << dxf;
  HxSkDwgImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db =
      hxSkGetFactory().importFile(HxString(std::wstring(path.begin(), path.end()).c_str()), &params, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_TRUE(result == eHxSkOk || result == eHxSkImportedWithWarnings) << result;
  HxSkGsDeviceId layout;
  for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices())
    if (device.openObject()->getName() == HxString(L"Layout1"))
      layout = device;
  ASSERT_FALSE(layout.isNull());
  HxSkGsViewId sheet, viewport;
  {
    auto device = layout.openObject(HxSk::kForWrite);
    device->setOption(HxSkGsDevice::CreateGLContext, false);
    sheet = device->getActiveView();
    auto paper = sheet.openObject(HxSk::kForWrite);
    paper->setDeviceRect(HxSkDCRect(0, int(kSize), 0, int(kSize))); // rows from the top
    ASSERT_EQ(paper->getViewportViews().size(), 1u);
    viewport = paper->getViewportViews().front().first;
  }
  draw(layout);
  const HxGeMatrix3d toDevice = sheet.openObject()->worldToDeviceMatrix();
  for (const Probe& p : std::vector<Probe>{{4, 4, true, "the corner"},
                                           {6.2, 4, true, "the lower arm"},
                                           {4, 6.2, true, "the upper arm"},
                                           {6.2, 6.2, false, "the notch"},
                                           {5.6, 5.6, false, "the notch by its corner"},
                                           {2.5, 5, false, "inside the rectangle, outside the L"}}) {
    SCOPED_TRACE(p.where);
    const HxGePoint3d at = toDevice.transformPoint(HxGePoint3d(p.x, p.y, 0));
    const unsigned column = unsigned(at.x), row = unsigned(at.y);
    ASSERT_LT(column, kSize);
    ASSERT_LT(row, kSize);
    EXPECT_EQ(redAt(column, row), p.shown) << "the drawing";
    EXPECT_EQ(pickedAt(column, row, viewport), p.shown) << "the viewport pick";
    EXPECT_EQ(pickedAt(column, row, sheet), !p.shown) << "the sheet's pick";
  }
  m_renderer.reset();
  hxSkGetFactory().removeDatabase(db);
}

} // namespace
