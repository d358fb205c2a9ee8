// A view's default lighting and render mode as the rendition takes them.
#include "renderer/DeviceLighting.h"

#include "DeviceTestScene.h"

#include <algorithm>
#include <cmath>

using namespace lumistedevice;

namespace {

class DeviceLightingTest : public DeviceTestScene
{
protected:
  std::vector<HxSrVisLightDef> lights() const { return defaultLights(*view.openObject(), *device.openObject()); }
};

} // namespace

TEST_F(DeviceLightingTest, EachLightingTypeGivesItsLightsInTheViewsColourAndIntensity)
{
  struct Case
  {
    int type;
    std::size_t lights;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 1}}) {
    SCOPED_TRACE(c.type);
    {
      auto v = view.openObject(HxSk::kForWrite);
      v->enableDefaultLighting(true, c.type);
      v->setLightColor(HxSkColorDef(255, 0, 255));
      v->setLightIntensity(0.8);
      v->setLightDirection({1, 0, 0});
    }
    const std::vector<HxSrVisLightDef> got = lights();
    ASSERT_EQ(got.size(), c.lights);
    for (const HxSrVisLightDef& light : got) {
      EXPECT_EQ(light.type, HxSrVisLightDef::kDistant);
      EXPECT_EQ(light.flags, HxSrVisLightDef::kOn);
      EXPECT_NEAR(light.direction.length(), 1.0, 1e-9);
      EXPECT_FLOAT_EQ(light.values[HxSrVisLightDef::kRed + 1], 0.0f) << "no green in a magenta light";
      EXPECT_FLOAT_EQ(light.values[HxSrVisLightDef::kConstantAttenuation], 1.0f);
    }
    // The lights share the intensity, and follow it.
    float red = 0;
    for (const HxSrVisLightDef& light : got)
      red += light.values[HxSrVisLightDef::kRed];
    EXPECT_GT(red, 0.4f);
    EXPECT_LE(red, 0.8f + 1e-6f);
    view.openObject(HxSk::kForWrite)->setLightIntensity(0.4);
    EXPECT_FLOAT_EQ(lights()[0].values[HxSrVisLightDef::kRed], got[0].values[HxSrVisLightDef::kRed] / 2);
    if (c.type == 3)
      EXPECT_EQ(got[0].direction, HxGeVector3d(1, 0, 0)) << "the user's own direction";
    else {
      EXPECT_LT(got[0].direction.y, -0.5) << "the key light shines down";
      EXPECT_LT(got[0].direction.z, 0.0) << "and away from the viewer";
    }
  }
  // Off, the same lights are sent switched off.
  view.openObject(HxSk::kForWrite)->enableDefaultLighting(false, 1);
  const std::vector<HxSrVisLightDef> off = lights();
  ASSERT_EQ(off.size(), 2u);
  EXPECT_EQ(off[0].flags & HxSrVisLightDef::kOn, 0);
  EXPECT_EQ(off[1].flags & HxSrVisLightDef::kOn, 0);
}

// A white face under the default ambient (51) and intensity 1, turned every way the viewer
// can see: never lit to the white of a white background, and with two lights, however it
// turns from the viewer's side, neither black nor washed out.
TEST_F(DeviceLightingTest, NoFaceIsLitToWhiteAndTwoLightsLeaveNoVisibleFaceDark)
{
  EXPECT_EQ(view.openObject()->getDefaultLightingType(), 1) << "a new view lights with two lights";
  const float ambient = ambientLight(*view.openObject(), *device.openObject())[0];
  ASSERT_NEAR(ambient, 0.2f, 0.01f) << "the default ambient";
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    view.openObject(HxSk::kForWrite)->enableDefaultLighting(true, type);
    const std::vector<HxSrVisLightDef> got = lights();
    float brightest = 0, darkest = 1;
    for (int a = 0; a < 36; ++a)
      for (int b = 1; b <= 9; ++b) {
        // Every normal that faces the viewer (eye z towards it), down to 10 degrees off edge-on.
        const double azimuth = a * M_PI / 18, elevation = b * M_PI / 18;
        const HxGeVector3d n(std::cos(azimuth) * std::cos(elevation), std::sin(azimuth) * std::cos(elevation),
                             std::sin(elevation));
        float lit = ambient;
        for (const HxSrVisLightDef& light : got)
          lit += float(std::max(0.0, -n.dotProduct(light.direction))) * light.values[HxSrVisLightDef::kRed];
        brightest = std::max(brightest, lit);
        if (b >= 3)
          darkest = std::min(darkest, lit);
      }
    EXPECT_LE(brightest, 235.0f / 255) << "a white face stays apart from a white background";
    if (type == 1) {
      EXPECT_GE(darkest, 0.3f) << "a face turned from the key light keeps its colour readable";
    }
  }
}

// A building seen from above, from 20 degrees up to 80: the face pointing up (a roof, a slab,
// the terrain) is lit at least as well as the walls beside it, facing the viewer squarely or
// turned 45 degrees either way; from lower down it stays nearly as light. The three faces of
// a box seen at 35 degrees each keep a shade of their own, and a face seen square on stays light.
TEST_F(DeviceLightingTest, FacesPointingUpAreLitAtLeastAsWellAsTheWallsBesideThem)
{
  const float ambient = ambientLight(*view.openObject(), *device.openObject())[0];
  const std::vector<HxSrVisLightDef> got = lights();
  auto lit = [&](const HxGeVector3d& n) {
    float sum = ambient;
    for (const HxSrVisLightDef& light : got)
      sum += float(std::max(0.0, -n.dotProduct(light.direction))) * light.values[HxSrVisLightDef::kRed];
    return sum;
  };
  // A world normal (z up) in the eye coordinates of a camera looking along +y, pitched down.
  auto seen = [](double pitch, const HxGeVector3d& n) {
    return HxGeVector3d(n.x, n.y * std::sin(pitch) + n.z * std::cos(pitch),
                        -n.y * std::cos(pitch) + n.z * std::sin(pitch));
  };
  for (int degrees = 10; degrees <= 80; degrees += 5) {
    SCOPED_TRACE(degrees);
    const double pitch = degrees * M_PI / 180;
    const float up = lit(seen(pitch, {0, 0, 1}));
    for (const double turn : {-M_PI / 4, 0.0, M_PI / 4}) {
      const float wall = lit(seen(pitch, {std::sin(turn), -std::cos(turn), 0}));
      if (degrees >= 20)
        EXPECT_GE(up, wall) << "a wall turned " << turn * 180 / M_PI << " degrees";
      else
        EXPECT_GE(up, 0.9f * wall) << "a wall turned " << turn * 180 / M_PI << " degrees";
    }
  }
  const double iso = 35 * M_PI / 180;
  const float top = lit(seen(iso, {0, 0, 1}));
  const float left = lit(seen(iso, {M_SQRT1_2, -M_SQRT1_2, 0}));
  const float right = lit(seen(iso, {-M_SQRT1_2, -M_SQRT1_2, 0}));
  EXPECT_GT(std::min({std::fabs(top - left), std::fabs(top - right), std::fabs(left - right)}), 0.06f);
  EXPECT_GT(std::min(left, right), 0.45f) << "a white wall seen from a corner stays light";
  EXPECT_GE(lit({0, 0, 1}), 0.8f) << "a face seen square on stays light";
}

TEST(DeviceShadingTest, RenderModesReadBackFromTheirSwitchesAndTheBackgroundRidesAlong)
{
  // The switches read as the rendition reads them: off gives 0, hidden line 2, not shaded 1,
  // else 6 with edges or 4 without, less one when flat.
  auto readBack = [](const std::uint8_t* s) { return !s[0] ? 0 : s[1] ? 2 : !s[3] ? 1 : (s[2] ? 6 : 4) - s[4]; };
  for (int mode = 0; mode < 7; ++mode) {
    const HxSrVisViewportShadingDef def = shadingDef(mode, 0x00402010);
    EXPECT_EQ(readBack(def.flags), mode);
    EXPECT_EQ(def.mode, 0x402010) << "the background colour, not the mode";
  }
}
