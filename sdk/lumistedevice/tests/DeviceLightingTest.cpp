// A view's default lighting and render mode as the rendition takes them.
#include "renderer/DeviceLighting.h"

#include "DeviceTestScene.h"

using namespace lumistedevice;

namespace {

class DeviceLightingTest : public DeviceTestScene
{
protected:
  std::vector<HxSrVisLightDef> lights() const
  {
    return defaultLights(*view.openObject(), *device.openObject());
  }
};

} // namespace

TEST_F(DeviceLightingTest, EachLightingTypeGivesItsLightsInTheViewsColourAndIntensity)
{
  struct Case
  {
    int type;
    std::size_t lights;
    float secondStrength;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 2, 0.5f}, Case{2, 2, 0.5f}, Case{3, 1, 0}})
  {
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
    for (const HxSrVisLightDef& light : got)
    {
      EXPECT_EQ(light.type, HxSrVisLightDef::kDistant);
      EXPECT_EQ(light.flags, HxSrVisLightDef::kOn);
      EXPECT_NEAR(light.direction.length(), 1.0, 1e-9);
      EXPECT_FLOAT_EQ(light.values[HxSrVisLightDef::kRed + 1], 0.0f) << "no green in a magenta light";
      EXPECT_FLOAT_EQ(light.values[HxSrVisLightDef::kConstantAttenuation], 1.0f);
    }
    EXPECT_FLOAT_EQ(got[0].values[HxSrVisLightDef::kRed], 0.8f);
    if (c.lights > 1)
      EXPECT_FLOAT_EQ(got[1].values[HxSrVisLightDef::kRed], 0.8f * c.secondStrength);
    if (c.type == 3)
      EXPECT_EQ(got[0].direction, HxGeVector3d(1, 0, 0)) << "the user's own direction";
    else
      EXPECT_LT(got[0].direction.z, -0.5) << "the key light shines away from the viewer";
  }
  // Off, the same lights are sent switched off.
  view.openObject(HxSk::kForWrite)->enableDefaultLighting(false, 1);
  const std::vector<HxSrVisLightDef> off = lights();
  ASSERT_EQ(off.size(), 2u);
  EXPECT_EQ(off[0].flags & HxSrVisLightDef::kOn, 0);
  EXPECT_EQ(off[1].flags & HxSrVisLightDef::kOn, 0);
}

TEST(DeviceShadingTest, RenderModesReadBackFromTheirSwitchesAndTheBackgroundRidesAlong)
{
  // The switches read as the rendition reads them: off gives 0, hidden line 2, not shaded 1,
  // else 6 with edges or 4 without, less one when flat.
  auto readBack = [](const std::uint8_t* s) { return !s[0] ? 0 : s[1] ? 2 : !s[3] ? 1 : (s[2] ? 6 : 4) - s[4]; };
  for (int mode = 0; mode < 7; ++mode)
  {
    const HxSrVisViewportShadingDef def = shadingDef(mode, 0x00402010);
    EXPECT_EQ(readBack(def.flags), mode);
    EXPECT_EQ(def.mode, 0x402010) << "the background colour, not the mode";
  }
}
