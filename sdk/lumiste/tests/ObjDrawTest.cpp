// An OBJ file imported and drawn through the device module into an offscreen GL context:
// each material of a group shows its own colour and transparency.
#include "SdkSession.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/params/HxSkObjImportParams.h"

#include <GL/gl.h>

#include <array>
#include <memory>

namespace {

constexpr unsigned kWidth = 96, kHeight = 32;
constexpr std::uint32_t kDefaultColor = 0x00FF00; // green, for faces of no material
const std::array<int, 3> kBackground = {0x10, 0x20, 0x40};

class ObjDraw : public SdkSession
{
protected:
  void SetUp() override
  {
    std::string error;
    m_gl = hfn::gl::HxEglOffscreenContext::create(kWidth, kHeight, &error);
    if (!m_gl)
      GTEST_SKIP() << "no offscreen GL: " << error;
    SdkSession::SetUp();
    m_module = hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), false);
  }
  void TearDown() override
  {
    if (!m_gl)
      return;
    m_module = nullptr;
    hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv"));
    SdkSession::TearDown();
  }

  // Draws the database's model shaded, seen from above: x -0.5 to 5.5 across the view.
  void draw(const HxSkDatabaseId& db)
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkGsDeviceId device = database->createGsDevice(L"Model");
    auto d = device.openObject(HxSk::kForWrite);
    d->setBackgroundColor(std::uint32_t(kBackground[0] | kBackground[1] << 8 | kBackground[2] << 16));
    d->setOption(HxSkGsDevice::CreateGLContext, false);
    const HxSkGsViewId view = d->createView();
    auto v = view.openObject(HxSk::kForWrite);
    v->addModel(database->getModels().at(0));
    v->setDeviceRect(HxSkDCRect(0, int(kWidth), 0, int(kHeight)));
    v->setView({2.5, 0.5, 10}, {2.5, 0.5, 0}, {0, 1, 0}, 6, 2);
    v->setRenderMode(HxSkGsView::kGouraudShaded);
    m_gl->makeCurrent();
    d->update();
    m_pixels.assign(std::size_t(kWidth) * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(kWidth), GLsizei(kHeight), GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }
  // The pixel in the middle of the view's height at drawing x.
  std::array<int, 3> pixelAt(double x) const
  {
    const unsigned column = unsigned((x + 0.5) / 6.0 * kWidth);
    const std::uint8_t* p = m_pixels.data() + (std::size_t(kHeight / 2) * kWidth + column) * 4;
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<hfn::gl::HxEglOffscreenContext> m_gl;
  HxRxModulePtr m_module;
  std::vector<std::uint8_t> m_pixels;
};

} // namespace

TEST_F(ObjDraw, EachMaterialOfAGroupShowsItsColourAndTransparency)
{
  HxSkObjImportParams params;
  params.setDefaultColor(kDefaultColor);
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db =
      hxSkGetFactory().importFile(hx(std::string(HFN_TEST_DATA_DIR) + "/two_materials.obj"), &params, nullptr, &result);
  ASSERT_FALSE(db.isNull());
  ASSERT_EQ(result, eHxSkOk);
  // One entity, under the group's name.
  const auto entities = db.openObject()->getModels().at(0).openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(ascii(entities[0].openObject()->getName()), "squares");
  draw(db);
  const std::array<int, 3> red = pixelAt(0.5), blue = pixelAt(2.5), plain = pixelAt(4.5), gap = pixelAt(1.5);
  EXPECT_EQ(gap, kBackground);
  // The red square lets half the background through: its blue channel is the background's half.
  EXPECT_GT(red[0], 100) << red[0] << " " << red[1] << " " << red[2];
  EXPECT_NEAR(red[2], kBackground[2] / 2, 6) << red[0] << " " << red[1] << " " << red[2];
  // The blue square is opaque, the third green as the import's default colour.
  EXPECT_GT(blue[2], 100) << blue[0] << " " << blue[1] << " " << blue[2];
  EXPECT_LT(blue[0], 8);
  EXPECT_GT(plain[1], 100) << plain[0] << " " << plain[1] << " " << plain[2];
  EXPECT_LT(plain[0], 8);
  EXPECT_LT(plain[2], 8);
}
