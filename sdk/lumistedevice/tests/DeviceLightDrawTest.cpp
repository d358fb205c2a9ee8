// The scene's lights as the device draws them through SrGL2: a point light over a white plane,
// seen from above in Gouraud shading with the view's default lighting off, fades with distance as its
// attenuation says.
#include "DeviceFrameTest.h"
#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr unsigned kSize = 32;

class DeviceLightDrawTest : public DeviceFrameTest<::testing::Test>
{
protected:
  void SetUp() override
  {
    if (!openFrame(kSize, 0))
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    {
      auto m = model.openObject(HxSk::kForWrite);
      plane = m->appendEntity(L"plane");
      auto p = plane.openObject(HxSk::kForWrite);
      // Fine enough that its vertices' light, spread across its faces, is the light at each point.
      constexpr int kSide = 41;
      std::vector<HxGePoint3d> grid;
      for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
          grid.push_back({-10 + 0.5 * c, -10 + 0.5 * r, 0});
      p->appendMesh(kSide, kSide, grid);
      p->setColor(HxSkColorDef(255, 255, 255));
      lamp = m->appendLight(L"lamp");
      auto light = lamp.openObjectAsLight(HxSk::kForWrite);
      light->setLightType(HxSkLightEntity::kPointLight);
    }
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({0, 0, 50}, {0, 0, 0}, {0, 1, 0}, 20, 20);
    v->setRenderMode(HxSkGsView::kGouraudShaded);
    v->enableDefaultLighting(false, v->getDefaultLightingType());
  }

  // The plane's brightness under the lamp at a height, by the red of the view's centre.
  int brightnessUnder(double height)
  {
    lamp.openObjectAsLight(HxSk::kForWrite)->setPosition({0, 0, height});
    return redAt(kSize / 2, kSize / 2);
  }
  // The red of a pixel, columns from the left, rows from the bottom.
  int redAt(unsigned x, unsigned y)
  {
    m_gl->makeCurrent();
    device.openObject(HxSk::kForWrite)->update();
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels[(y * kSize + x) * 4];
  }

  HxSkEntityId plane;
  HxSkEntityId lamp;
};

TEST_F(DeviceLightDrawTest, APointLightFadesWithDistanceAsItsAttenuationSays)
{
  struct Case
  {
    const char* name;
    int type;
    double near, far;     // heights of the lamp
    double expectedRatio; // brightness far / near
  };
  const Case cases[] = {
      {"no attenuation", HxSkLightAttenuation::kNone, 2, 4, 1.0},
      {"inversely with the distance", HxSkLightAttenuation::kInverseLinear, 2, 4, 0.5},
      {"inversely with its square", HxSkLightAttenuation::kInverseSquare, 2, 4, 0.25},
  };
  // What the view's ambient light alone shows, the lamp dark.
  lamp.openObjectAsLight(HxSk::kForWrite)->setIntensity(0.0);
  const int ambient = brightnessUnder(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSkLightAttenuation attenuation;
    attenuation.setAttenuationType(c.type);
    lamp.openObjectAsLight(HxSk::kForWrite)->setLightAttenuation(attenuation);
    // Bright enough near that the far value is well inside 0 to 255.
    lamp.openObjectAsLight(HxSk::kForWrite)
        ->setIntensity(c.type == HxSkLightAttenuation::kNone ? 0.6 : 0.2 * c.near * c.near);
    const int nearBrightness = brightnessUnder(c.near) - ambient;
    const int farBrightness = brightnessUnder(c.far) - ambient;
    ASSERT_GT(nearBrightness, 40);
    ASSERT_LT(nearBrightness + ambient, 250);
    EXPECT_NEAR(double(farBrightness) / nearBrightness, c.expectedRatio, 0.08);
  }
}

// A lamp whose light reaches from 2 m to 5 m leaves the plane 10 m below it as the ambient light
// alone shows it, while the same lamp without limits, or 3 m above the plane, lights it.
TEST_F(DeviceLightDrawTest, APointLightsLimitsEndItsLightWhereTheySay)
{
  lamp.openObjectAsLight(HxSk::kForWrite)->setIntensity(0.0);
  const int ambient = brightnessUnder(10);
  struct Case
  {
    const char* name;
    bool limited;
    double height;
    bool lit;
  } cases[] = {{"limited, beyond the end", true, 10, false},
               {"limited, between start and end", true, 3, true},
               {"without limits", false, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSkLightAttenuation attenuation;
    attenuation.setAttenuationType(HxSkLightAttenuation::kNone);
    attenuation.setUseLimits(c.limited);
    attenuation.setLimits(2, 5);
    auto light = lamp.openObjectAsLight(HxSk::kForWrite);
    light->setLightAttenuation(attenuation);
    light->setIntensity(0.6);
    light.release();
    const int brightness = brightnessUnder(c.height);
    if (c.lit)
      EXPECT_GT(brightness - ambient, 40);
    else
      EXPECT_NEAR(brightness, ambient, 2);
  }
}

// A lamp up on the left, a box floating over the plane: with the device's shadows on, the
// box shadows the plane to its right only while the lamp casts shadows.
TEST_F(DeviceLightDrawTest, ALightThatCastsShadowsDarkensThePlaneBehindABox)
{
  const HxSkEntityId box = model.openObject(HxSk::kForWrite)->appendEntity(L"box");
  box.openObject(HxSk::kForWrite)->appendBox({0, 0, 2}, 2, 2, 0.2);
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::ShadowsRenderMode, std::uint32_t(1));
  lamp.openObjectAsLight(HxSk::kForWrite)->setPosition({-6, 0, 6});
  lamp.openObjectAsLight(HxSk::kForWrite)->setIntensity(0.6);
  // The ray from the lamp through the box's centre meets the plane at x 3: 4.8 pixels right.
  const unsigned shadowX = kSize / 2 + 4, clearX = kSize / 2 + 9;
  std::array<int, 2> off{}, on{};
  for (const bool casts : {false, true}) {
    HxSkShadowParameters shadows;
    shadows.setShadowsOn(casts);
    shadows.setShadowMapSize(512);
    lamp.openObjectAsLight(HxSk::kForWrite)->setShadowParameters(shadows);
    (casts ? on : off) = {redAt(shadowX, kSize / 2), redAt(clearX, kSize / 2)};
  }
  EXPECT_LT(on[0], off[0] - 30) << "the box's shadow";
  EXPECT_NEAR(on[1], off[1], 4) << "beyond it, the light as before";
  // A plane that receives no shadows is lit through the box.
  plane.openObject(HxSk::kForWrite)->setShadowParameters(true, false);
  EXPECT_NEAR(redAt(shadowX, kSize / 2), off[0], 4);
  plane.openObject(HxSk::kForWrite)->setShadowParameters(true, true);
  EXPECT_NEAR(redAt(shadowX, kSize / 2), on[0], 4);
  // A box that casts no shadows lets the light through.
  box.openObject(HxSk::kForWrite)->setShadowParameters(false, true);
  EXPECT_NEAR(redAt(shadowX, kSize / 2), off[0], 4);
  box.openObject(HxSk::kForWrite)->setShadowParameters(true, true);
  EXPECT_NEAR(redAt(shadowX, kSize / 2), on[0], 4);
}

} // namespace
