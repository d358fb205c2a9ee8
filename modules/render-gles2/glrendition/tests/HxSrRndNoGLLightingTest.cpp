// Lit frames: the viewport's lights, the render settings that ask for lighting and materials,
// read back with pixel probes against the lighting law (ambient + diffuse x cosine).

#include "LitViewportTest.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "kit/HxRxObjectImpl.h"
#include "textures/HxSrVisTextureManager.h"

#include <cmath>

namespace {

constexpr float kAmbient = 0.1f;
constexpr std::uint8_t kGreyLevel = 200;
// The two faces: one facing the light, one turned away from it by acos(0.6).
constexpr float kTurnedCosine = 0.6f;

HxSrVisLightDef distantLight(float intensity, bool on)
{
  HxSrVisLightDef light;
  light.type = 0;                           // distant
  light.direction = HxGeVector3d(0, 0, -1); // shining away from the viewer
  light.values[0] = light.values[1] = light.values[2] = intensity;
  light.values[4] = 1.0f; // constant attenuation
  light.flags = on ? 1 : 0;
  return light;
}

// A material whose own diffuse colour replaces the object's.
HxSrVisMaterialDef diffuseMaterial(float r, float g, float b)
{
  HxSrVisMaterialDef material;
  float* diffuse = material.channels[1].halves[0].values;
  diffuse[0] = r, diffuse[1] = g, diffuse[2] = b;
  diffuse[3] = 1.0f; // colour factor
  diffuse[4] = 0.0f; // the object's colour does not replace it
  diffuse[5] = 1.0f; // alpha multiplier
  diffuse[6] = 1.0f; // amount: on
  return material;
}

// Both faces in one metafile: the left square faces the viewer (and the light), the right one
// is turned away about the y axis.
void litSquares(HxSrVisFlatMetafileContainer& c, std::uint64_t material)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  const float s = std::sqrt(1 - kTurnedCosine * kTurnedCosine);
  std::vector<float> vertices, normals;
  auto square = [&](float x0, float x1, float nx, float nz) {
    const float corners[6][2] = {{x0, 8}, {x1, 8}, {x1, 56}, {x0, 8}, {x1, 56}, {x0, 56}};
    for (const auto& p : corners) {
      vertices.insert(vertices.end(), {p[0], p[1], 0});
      normals.insert(normals.end(), {nx, 0, nz});
    }
  };
  square(4, 28, 0, 1);
  square(36, 60, s, kTurnedCosine);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
  const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
  w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting).withU64(kMrMaterial, material);
  w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 12);
  w.disableArray(kArrPrimaryNormals).disableArray(kArrVertexes).withU8(kMrDisableOpt, kAttrLighting);
}

// A groove along y seen from the front: two faces sloping at 45 degrees down to a crease at x =
// 32, or one flat face at the crease's depth.
void groove(HxSrVisFlatMetafileContainer& c, bool flat)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  const float slope = flat ? 0.0f : 1.0f, crease = -20;
  std::vector<float> vertices, normals;
  auto face = [&](float x0, float x1, float z0, float z1, float nx) {
    const float corners[6][3] = {{x0, 4, z0}, {x1, 4, z1}, {x1, 60, z1}, {x0, 4, z0}, {x1, 60, z1}, {x0, 60, z0}};
    const float length = std::sqrt(nx * nx + 1);
    for (const auto& p : corners) {
      vertices.insert(vertices.end(), {p[0], p[1], p[2]});
      normals.insert(normals.end(), {nx / length, 0, 1 / length});
    }
  };
  face(4, 32, crease + 28 * slope, crease, slope);
  face(32, 60, crease, crease + 28 * slope, -slope);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
  const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
  w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting);
  w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 12);
  w.disableArray(kArrPrimaryNormals).disableArray(kArrVertexes).withU8(kMrDisableOpt, kAttrLighting);
}

int lit(float colour, float cosine, float ambient = kAmbient)
{
  return int(std::lround(std::min(1.0f, colour * (ambient + cosine)) * 255));
}

class GlLightingTest : public LitViewportTest
{
protected:
  void SetUp() override
  {
    setUpViewport(viewParams(), kAmbient);
    setLights({distantLight(1.0f, true)});
    shade(true);
    litSquares(*device.container(20), 0);
  }

  // An orthographic view of the 64 x 64 square from z = 10, one unit to the pixel.
  static HxSrVisViewParamsDef viewParams()
  {
    HxSrVisViewParamsDef vp;
    vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    vp.origin = HxGePoint3d(32, 32, 10);
    vp.axes[0] = HxGeVector3d(1, 0, 0);
    vp.axes[1] = HxGeVector3d(0, 1, 0);
    vp.axes[2] = HxGeVector3d(0, 0, 1);
    return vp;
  }
  // Occlusion on the device, sampled 6 units around, with depth along the view: window depth
  // grows away from the viewer, 32 units to the unit.
  void enableOcclusion()
  {
    HxSrVisViewParamsDef vp = viewParams();
    vp.matrices[2](2, 2) = -1.0 / 32;
    rendition->onViewportViewParamsModified(1, vp);
    client.defineProperty(L"SSAOEnable", HxRxVariantValue(true));
    client.defineProperty(L"SSAODynamicRadius", HxRxVariantValue(false));
    client.defineProperty(L"SSAOFocus", HxRxVariantValue(6.0));
  }
  void setLights(const std::vector<HxSrVisLightDef>& lights)
  {
    rendition->onViewportDefaultLightsChanged(1, true, lights.data(), std::uint32_t(lights.size()));
  }
  void frame(Pixel& left, Pixel& right, unsigned leftX = 16, unsigned rightX = 48)
  {
    device.run("update");
    ASSERT_TRUE(client.readBack());
    ASSERT_TRUE(client.errors().empty()) << client.errors().front();
    auto p = client.pixel(leftX, 32), q = client.pixel(rightX, 32);
    left = {p[0], p[1], p[2], p[3]};
    right = {q[0], q[1], q[2], q[3]};
  }
};

TEST_F(GlLightingTest, ShadedFacesAreBrighterFacingTheLight)
{
  Pixel left, right;
  frame(left, right);
  const int grey = kGreyLevel;
  const int facing = lit(grey / 255.0f, 1.0f), turned = lit(grey / 255.0f, kTurnedCosine);
  EXPECT_TRUE(near(left, {facing, facing, facing, 255}, 3)) << "ambient plus the full light";
  EXPECT_TRUE(near(right, {turned, turned, turned, 255}, 3)) << "ambient plus the light times the cosine";

  shade(false);
  frame(left, right);
  EXPECT_TRUE(near(left, {grey, grey, grey, 255})) << "a wireframe draws no lighting";
  EXPECT_TRUE(near(right, left));
}

// A face turned by a metafile transform is lit as it is turned, with its normal turned with
// it, and its neighbour outside the transform as it was.
TEST_F(GlLightingTest, AFaceTurnedByAMetafileTransformIsLitAsTurned)
{
  HxSrVisViewParamsDef vp = viewParams();
  vp.matrices[2](2, 2) = -1.0 / 32; // room in depth for the turned face
  rendition->onViewportViewParamsModified(1, vp);
  const float s = std::sqrt(1 - kTurnedCosine * kTurnedCosine);
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "facing");
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    RecordWriter w(c);
    std::vector<float> vertices, normals;
    auto square = [&](float x0, float x1) {
      const float corners[6][2] = {{x0, 8}, {x1, 8}, {x1, 56}, {x0, 8}, {x1, 56}, {x0, 56}};
      for (const auto& p : corners) {
        vertices.insert(vertices.end(), {p[0], p[1], 0});
        normals.insert(normals.end(), {0, 0, 1});
      }
    };
    square(4, 28);
    square(36, 60);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
    w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting);
    w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n);
    if (turned) {
      // About the y axis through x = 16, rows first.
      const double c = kTurnedCosine, m[16] = {c, 0, s, 16 - 16 * c, 0, 1, 0, 0, -s, 0, c, 16 * s, 0, 0, 0, 1};
      w.type(kMrPushMatrix).put(std::uint8_t(kPushMatrix));
      for (double value : m)
        w.put(value);
    }
    w.drawArrays(kPrimTriangles, 0, 6);
    if (turned)
      w.type(kMrPopMatrix);
    w.drawArrays(kPrimTriangles, 6, 6);
    w.disableArray(kArrPrimaryNormals).disableArray(kArrVertexes).withU8(kMrDisableOpt, kAttrLighting);
    Pixel left, right;
    frame(left, right);
    const int facing = lit(kGreyLevel / 255.0f, 1.0f), lower = lit(kGreyLevel / 255.0f, kTurnedCosine);
    const int expected = turned ? lower : facing;
    EXPECT_TRUE(near(left, {expected, expected, expected, 255}, 3));
    EXPECT_TRUE(near(right, {facing, facing, facing, 255}, 3)) << "after the pop";
  }
}

// With "CombinedShadersStrategy" lit and unlit records share one lit program, told apart by a
// uniform: the same picture with fewer program switches.
TEST_F(GlLightingTest, CombinedShadersDrawLitAndUnlitRecordsWithOneProgram)
{
  // A lit square, an unlit one, the lit square again, over and over.
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    const auto lit = w.floats(HxSrVisArrayWrapper::kVertexes, square(4, 8, 28, 56));
    const auto normals =
        w.floats(HxSrVisArrayWrapper::kNormals, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    const auto unlit = w.floats(HxSrVisArrayWrapper::kVertexes, square(36, 8, 60, 56));
    for (int i = 0; i < 3; ++i) {
      w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting);
      w.enableArray(kArrVertexes, lit).enableArray(kArrPrimaryNormals, normals).drawArrays(kPrimTriangles, 0, 6);
      w.disableArray(kArrPrimaryNormals).withU8(kMrDisableOpt, kAttrLighting);
      w.color(0, 0, 255).enableArray(kArrVertexes, unlit).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
    }
  }
  Pixel left[2], right[2];
  unsigned switches[2];
  for (const bool combined : {false, true}) {
    client.defineProperty(L"CombinedShadersStrategy", HxRxVariantValue(combined));
    frame(left[combined], right[combined]); // programs made
    renditionClient.context->programSwitches = 0;
    frame(left[combined], right[combined]);
    switches[combined] = renditionClient.context->programSwitches;
  }
  const int facing = lit(kGreyLevel / 255.0f, 1.0f);
  EXPECT_TRUE(near(left[0], {facing, facing, facing, 255}, 3));
  EXPECT_TRUE(near(right[0], {0, 0, 255, 255})) << "the unlit square in its own colour";
  EXPECT_EQ(left[1], left[0]);
  EXPECT_EQ(right[1], right[0]);
  EXPECT_LT(switches[1], switches[0]);
}

TEST_F(GlLightingTest, ALightThatIsOffChangesNothing)
{
  Pixel left, right, leftWithOff, rightWithOff;
  frame(left, right);
  setLights({distantLight(1.0f, true), distantLight(1.0f, false)});
  frame(leftWithOff, rightWithOff);
  EXPECT_EQ(left, leftWithOff);
  EXPECT_EQ(right, rightWithOff);

  // Switched on, the second light adds its share.
  setLights({distantLight(1.0f, true), distantLight(0.25f, true)});
  frame(leftWithOff, rightWithOff);
  const int brighter = lit(kGreyLevel / 255.0f, 1.25f * kTurnedCosine);
  EXPECT_TRUE(near(rightWithOff, {brighter, brighter, brighter, 255}, 3));
}

// The programs of a frame are built for as many lights as the lights limit gives for the most a
// lit viewport holds: a viewport with fewer draws the slots past its own as lights that are off,
// the same pixels; past the limit the weakest lights are left out.
TEST_F(GlLightingTest, EveryLitProgramTakesTheLightsLimitsCountOfLights)
{
  auto frameWith = [&](Pixel& left, Pixel& right) {
    renditionClient.context->litPrograms.clear();
    renditionClient.context->litProgramLights.clear();
    frame(left, right);
    return renditionClient.context->litProgramLights;
  };
  device.run("update"); // makes the context
  Pixel left, right, left2, right2;
  EXPECT_EQ(frameWith(left, right), std::vector<int>{1});

  // A second lit viewport with three lights that draws nothing.
  device.run("viewport+ 2");
  setViewportShading(*rendition, 2, true, true);
  rendition->onViewportViewParamsModified(2, viewParams());
  const std::vector<HxSrVisLightDef> three(3, distantLight(0.2f, true));
  rendition->onViewportDefaultLightsChanged(2, true, three.data(), 3);
  EXPECT_EQ(frameWith(left2, right2), std::vector<int>{3});
  EXPECT_EQ(left2, left);
  EXPECT_EQ(right2, right);
  device.run("viewport- 2");

  // Ten lights of a tenth each, where the limit is the rendition's largest count.
  const std::uint32_t limit = rendition->lightsLimits().numLights();
  ASSERT_EQ(limit, rendition->lightsLimits().maximum) << "the test context has room for the largest count";
  setLights(std::vector<HxSrVisLightDef>(limit + 2, distantLight(0.1f, true)));
  EXPECT_EQ(frameWith(left2, right2), std::vector<int>{int(limit)});
  const int turned = lit(kGreyLevel / 255.0f, 0.1f * float(limit) * kTurnedCosine);
  EXPECT_TRUE(near(right2, {turned, turned, turned, 255}, 3)) << int(right2[0]) << " for " << turned;
}

// The light loop treats every light by its kind at run time: a black light of any kind, or with
// a specular factor, adds nothing to the pixels, and a spot light lights only inside its cone.
TEST_F(GlLightingTest, BlackLightsOfEveryKindDrawTheSamePixels)
{
  auto black = [](HxSrVisLightDef light, float specular) {
    light.values[0] = light.values[1] = light.values[2] = 0.0f;
    light.values[HxSrVisLightDef::kSpecular] = specular;
    return light;
  };
  HxSrVisLightDef point = distantLight(0.8f, true);
  point.type = HxSrVisLightDef::kPoint;
  point.position = HxGePoint3d(16, 32, 12);
  HxSrVisLightDef spot = distantLight(0.6f, true);
  spot.type = HxSrVisLightDef::kSpot;
  spot.position = HxGePoint3d(48, 32, 30);
  spot.direction = HxGeVector3d(0, 0, -1);
  spot.values[HxSrVisLightDef::kFallOff] = 10.0f;
  spot.values[HxSrVisLightDef::kHotspot] = 5.0f;
  const HxSrVisLightDef distant = distantLight(1.0f, true);
  struct Case
  {
    const char* name;
    std::vector<HxSrVisLightDef> lights;
    HxSrVisLightDef extra; // black
  };
  const Case cases[] = {
      {"distant light only, with a black point light", {distant}, black(point, 0.0f)},
      {"distant light only, with a black spot light", {distant}, black(spot, 0.0f)},
      {"point and spot light, with a black specular light", {point, spot}, black(distant, 1.0f)},
      {"distant and point light, with a black spot light", {distant, point}, black(spot, 0.0f)},
  };
  // Lights attached to the viewport, in world space (default lights follow the camera as
  // distant lights would): the squares lie at z = 0 under the viewer at z = 10.
  rendition->onViewportDefaultLightsChanged(1, false, nullptr, 0);
  std::uint64_t lightIds = 0;
  auto pixels = [&](const std::vector<HxSrVisLightDef>& lights) {
    for (; lightIds; --lightIds) {
      rendition->onViewportLightDetached(1, lightIds);
      rendition->onLightDeleted(lightIds);
    }
    for (const HxSrVisLightDef& light : lights) {
      rendition->onLightAdded(++lightIds, light);
      rendition->onViewportLightAttached(1, lightIds, ~0u, light);
    }
    renditionClient.context->litPrograms.clear();
    renditionClient.context->litProgramLights.clear();
    device.run("update");
    std::vector<std::array<std::uint8_t, 4>> out;
    EXPECT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        out.push_back(client.pixel(x, y));
    EXPECT_EQ(renditionClient.context->litPrograms.size(), 1u);
    return out;
  };
  device.run("update"); // makes the context
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto leanPixels = pixels(c.lights);
    std::vector<HxSrVisLightDef> withExtra = c.lights;
    withExtra.push_back(c.extra);
    const auto fullPixels = pixels(withExtra);
    EXPECT_TRUE(leanPixels == fullPixels);
    int brightest = 0;
    for (const auto& p : leanPixels)
      brightest = std::max(brightest, int(p[0]));
    EXPECT_GT(brightest, lit(kGreyLevel / 255.0f, 0.0f) + 20) << "the lights light the squares";
  }

  // A spot light turned away from the squares adds nothing where a point light in its place
  // adds its share: its cone is still drawn.
  HxSrVisLightDef away = spot;
  away.position = point.position;
  away.direction = HxGeVector3d(1, 0, 0);
  EXPECT_TRUE(pixels({point, away}) == pixels({point}));
  away.type = HxSrVisLightDef::kPoint;
  EXPECT_FALSE(pixels({point, away}) == pixels({point}));
}

// A light's attenuation is 1 / (constant + linear x distance + quadratic x distance squared),
// where a distant light is at no distance: its linear and quadratic terms count for nothing.
TEST_F(GlLightingTest, ALightIsAttenuatedByItsDistanceOrOnlyByItsConstantTermWhenDistant)
{
  auto attenuated = [](HxSrVisLightDef light, float constant, float linear, float quadratic) {
    light.values[HxSrVisLightDef::kConstantAttenuation] = constant;
    light.values[HxSrVisLightDef::kConstantAttenuation + 1] = linear;
    light.values[HxSrVisLightDef::kConstantAttenuation + 2] = quadratic;
    return light;
  };
  // Far above the left square, so that its corners lie at one distance (1000) and it shines
  // straight down on them.
  HxSrVisLightDef above = distantLight(1.0f, true);
  above.type = HxSrVisLightDef::kPoint;
  above.position = HxGePoint3d(16, 32, 1000);
  struct Case
  {
    const char* name;
    HxSrVisLightDef light;
    float attenuation;
  };
  const Case cases[] = {
      {"a distant light with all three terms", attenuated(distantLight(1.0f, true), 2.0f, 1.0f, 1.0f), 0.5f},
      {"a point light without distance terms", attenuated(above, 1.0f, 0.0f, 0.0f), 1.0f},
      {"a point light with a linear term", attenuated(above, 1.0f, 0.001f, 0.0f), 0.5f},
      {"a point light with a quadratic term", attenuated(above, 0.5f, 0.0f, 1.5e-6f), 0.5f},
  };
  rendition->onViewportDefaultLightsChanged(1, false, nullptr, 0);
  std::uint64_t lightId = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (lightId) {
      rendition->onViewportLightDetached(1, lightId);
      rendition->onLightDeleted(lightId);
    }
    rendition->onLightAdded(++lightId, c.light);
    rendition->onViewportLightAttached(1, lightId, ~0u, c.light);
    Pixel left, right;
    frame(left, right);
    const int expected = lit(kGreyLevel / 255.0f, c.attenuation);
    EXPECT_TRUE(near(left, {expected, expected, expected, 255}, 3)) << int(left[0]) << " for " << expected;
  }
}

TEST_F(GlLightingTest, AMaterialsDiffuseColourIsLit)
{
  rendition->onMaterialAdded(7, diffuseMaterial(0.0f, 0.8f, 0.4f));
  litSquares(*device.container(20), 7);
  Pixel left, right;
  frame(left, right);
  // The material's ambient is off: only the light's diffuse share of the material colour.
  EXPECT_TRUE(near(left, {0, lit(0.8f, 1.0f, 0), lit(0.4f, 1.0f, 0), 255}, 3));
  EXPECT_TRUE(near(right, {0, lit(0.8f, kTurnedCosine, 0), lit(0.4f, kTurnedCosine, 0), 255}, 3));

  // A material the rendition does not hold lights the object's own colour.
  litSquares(*device.container(20), 99);
  frame(left, right);
  const int facing = lit(kGreyLevel / 255.0f, 1.0f);
  EXPECT_TRUE(near(left, {facing, facing, facing, 255}, 3));
}

// The left square of `litSquares`, facing the viewer, with the coordinates and the surface
// axes that the material's texture channels sample by.
void texturedSquare(HxSrVisFlatMetafileContainer& c, std::uint64_t material)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  std::vector<float> vertices, normals, tangents, binormals, uv;
  const float corners[6][2] = {{4, 8}, {28, 8}, {28, 56}, {4, 8}, {28, 56}, {4, 56}};
  for (const auto& p : corners) {
    vertices.insert(vertices.end(), {p[0], p[1], 0});
    normals.insert(normals.end(), {0, 0, 1});
    tangents.insert(tangents.end(), {1, 0, 0});
    binormals.insert(binormals.end(), {0, 1, 0});
    uv.insert(uv.end(), {(p[0] - 4) / 24, (p[1] - 8) / 48});
  }
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
  const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
  const auto t = w.floats(HxSrVisArrayWrapper::kNormals, tangents);
  const auto b = w.floats(HxSrVisArrayWrapper::kNormals, binormals);
  const auto st = w.floats(HxSrVisArrayWrapper::kTexCoords, uv);
  w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting).withU64(kMrMaterial, material);
  w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n);
  w.enableArray(kArrOpacityTexCoords, st).enableArray(kArrBumpTexCoords, st);
  w.enableArray(kArrBumpTNormals, t).enableArray(kArrBumpBNormals, b).drawArrays(kPrimTriangles, 0, 6);
  for (HxSrVisMetaRecArrayType array :
       {kArrBumpBNormals, kArrBumpTNormals, kArrBumpTexCoords, kArrOpacityTexCoords, kArrPrimaryNormals, kArrVertexes})
    w.disableArray(array);
  w.withU8(kMrDisableOpt, kAttrLighting);
}

// A material's opacity and bump channels sample the texture as they read it: opacity from its
// alpha (or the grey of an image without one), bump as the normals of its heights.
TEST_F(GlLightingTest, MaterialTextureChannelsSampleOpacityAndHeights)
{
  constexpr std::uint32_t kPerVertexLighting = 23, kDrawTextures = 18;
  rendition->rsViewportSettings(0)->setOption(kDrawTextures, true);
  // Bump maps are sampled by the fragments' lighting.
  rendition->rsViewportSettings(0)->setOption(kPerVertexLighting, false);
  auto addTexture = [this](std::uint64_t id, std::uint32_t format, std::initializer_list<std::uint8_t> texel) {
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < 4; ++i)
      texels.insert(texels.end(), texel);
    HxSrVisTextureDef def;
    def.texture = HxSrVisTextureManager::createTextureFrom(format, 2, 2, 1, texels.data(), nullptr, false);
    ASSERT_TRUE(def.texture);
    rendition->onTextureAdded(id, def);
  };
  // White with no alpha; alpha alone; a black and a white image without alpha.
  addTexture(1, HxSrVisTexture::kRGBA8, {255, 255, 255, 0});
  addTexture(2, HxSrVisTexture::kRGBA8, {0, 0, 0, 255});
  addTexture(3, HxSrVisTexture::kRGB8, {0, 0, 0});
  addTexture(4, HxSrVisTexture::kRGB8, {255, 255, 255});
  // Flat heights, low and high: the surface keeps its own normal.
  addTexture(5, HxSrVisTexture::kRGB8, {40, 40, 40});
  addTexture(6, HxSrVisTexture::kRGB8, {230, 230, 230});

  const Pixel plain{0, lit(0.8f, 1.0f, 0), lit(0.4f, 1.0f, 0), 255};
  const Pixel background{0, 0, 0, 255};
  constexpr int kOpacity = 4, kBump = 5;
  struct Case
  {
    int channel;
    std::uint64_t texture;
    Pixel expected;
  };
  const Case cases[] = {{kOpacity, 1, background}, {kOpacity, 2, plain}, {kOpacity, 3, background},
                        {kOpacity, 4, plain},      {kBump, 5, plain},    {kBump, 6, plain}};
  std::uint64_t material = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", texture " << c.texture);
    HxSrVisMaterialDef def = diffuseMaterial(0.0f, 0.8f, 0.4f);
    def.channels[c.channel].halves[0].values[6] = 1.0f; // amount
    def.channels[c.channel].halves[0].textureId = c.texture;
    rendition->onMaterialAdded(++material, def);
    texturedSquare(*device.container(20), material);
    Pixel left, right;
    frame(left, right);
    EXPECT_TRUE(near(left, c.expected, 3));
  }
}

// A light with a specular factor puts the material's specular colour on the face that mirrors
// it towards the viewer, and none on the turned face, lit per vertex and per fragment alike.
TEST_F(GlLightingTest, ASpecularLightHighlightsTheFaceThatMirrorsItToTheViewer)
{
  constexpr std::uint32_t kPerVertexLighting = 23;
  constexpr float kHighlight = 0.5f;
  HxSrVisMaterialDef material = diffuseMaterial(0.0f, 0.8f, 0.4f);
  float* specular = material.channels[2].halves[0].values;
  specular[0] = specular[1] = specular[2] = 1.0f;
  specular[3] = kHighlight; // colour factor
  specular[6] = 10.0f;      // amount: the power
  rendition->onMaterialAdded(7, material);
  litSquares(*device.container(20), 7);
  HxSrVisLightDef light = distantLight(1.0f, true);
  light.values[HxSrVisLightDef::kSpecular] = 1.0f;
  setLights({light});
  // The diffuse share plus the specular colour times its factor (the light mirrored at full strength).
  const Pixel highlighted{lit(1.0f, kHighlight, 0), lit(1.0f, 0.8f + kHighlight, 0), lit(1.0f, 0.4f + kHighlight, 0),
                          255};
  const Pixel turned{0, lit(0.8f, kTurnedCosine, 0), lit(0.4f, kTurnedCosine, 0), 255};
  for (const bool perVertex : {true, false}) {
    SCOPED_TRACE(perVertex ? "per vertex" : "per fragment");
    rendition->rsViewportSettings(0)->setOption(kPerVertexLighting, perVertex);
    Pixel left, right;
    frame(left, right);
    EXPECT_TRUE(near(left, highlighted, 3));
    EXPECT_TRUE(near(right, turned, 3)) << "the turned face mirrors the light away";
  }
}

// A surface is lit where the side the light falls on faces the viewer, whichever way its
// normal points: two squares facing the viewer and turned away from it (a two-sided material),
// lit from the viewer's side and from behind.
TEST_F(GlLightingTest, ASurfaceIsLitOnlyWhereItsLitSideFacesTheViewer)
{
  constexpr std::uint32_t kPerVertexLighting = 23;
  {
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    RecordWriter w(c);
    std::vector<float> vertices, normals;
    auto square = [&](float x0, float x1, float nz) {
      const float corners[6][2] = {{x0, 8}, {x1, 8}, {x1, 56}, {x0, 8}, {x1, 56}, {x0, 56}};
      for (const auto& p : corners) {
        vertices.insert(vertices.end(), {p[0], p[1], 0});
        normals.insert(normals.end(), {0, 0, nz});
      }
    };
    square(4, 28, 1);   // towards the viewer
    square(36, 60, -1); // away from it
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
    w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting);
    w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 12);
    w.disableArray(kArrPrimaryNormals).disableArray(kArrVertexes).withU8(kMrDisableOpt, kAttrLighting);
  }
  const int full = lit(kGreyLevel / 255.0f, 1.0f), ambient = lit(kGreyLevel / 255.0f, 0.0f);
  struct Case
  {
    const char* name;
    float lightZ; // the light's direction along the view
    int expected;
  };
  const Case cases[] = {{"lit from the viewer's side", -1, full}, {"lit from behind", 1, ambient}};
  for (const Case& c : cases)
    for (const bool perVertex : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (perVertex ? ", per vertex" : ", per fragment"));
      HxSrVisLightDef light = distantLight(1.0f, true);
      light.direction = HxGeVector3d(0, 0, c.lightZ);
      setLights({light});
      rendition->rsViewportSettings(0)->setOption(kPerVertexLighting, perVertex);
      Pixel towards, away;
      frame(towards, away);
      EXPECT_TRUE(near(towards, {c.expected, c.expected, c.expected, 255}, 3)) << int(towards[0]);
      EXPECT_TRUE(near(away, {c.expected, c.expected, c.expected, 255}, 3)) << int(away[0]);
    }
}

// Settings with "Shading materials" light the material's shading component instead.
TEST_F(GlLightingTest, ShadingMaterialsSettingsLightTheShadingComponent)
{
  HxSrVisMaterialDef material = diffuseMaterial(0.0f, 0.8f, 0.4f);
  material.channels[1].halves[1] = material.channels[1].halves[0];
  float* shading = material.channels[1].halves[1].values;
  shading[0] = 0.8f, shading[1] = 0.0f, shading[2] = 0.0f;
  rendition->onMaterialAdded(7, material);
  litSquares(*device.container(20), 7);
  Pixel left, right;
  frame(left, right);
  EXPECT_TRUE(near(left, {0, lit(0.8f, 1.0f, 0), lit(0.4f, 1.0f, 0), 255}, 3));
  rendition->rsViewportSettings(0)->setOption(27, true);
  frame(left, right);
  EXPECT_TRUE(near(left, {lit(0.8f, 1.0f, 0), 0, 0, 255}, 3));
}

TEST_F(GlLightingTest, AmbientOcclusionDarkensAConcaveCornerAndNotAFlatFace)
{
  enableOcclusion();
  rendition->onViewportSSAOChanged(1, true);
  // Probes beside the crease and far from it on the left face, and on the right face near it.
  const unsigned kBeside = 30, kFar = 10;
  struct Case
  {
    bool flat;
    bool occluded;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.flat ? "flat face" : "groove");
    groove(*device.container(20), c.flat);
    Pixel beside, far, plainBeside, plainFar;
    rendition->onViewportSSAOChanged(1, false);
    frame(plainBeside, plainFar, kBeside, kFar);
    rendition->onViewportSSAOChanged(1, true);
    frame(beside, far, kBeside, kFar);
    EXPECT_TRUE(near(far, plainFar, 2)) << "nothing near occludes a point far from the crease";
    if (c.occluded)
      EXPECT_LT(beside[0] + 20, plainBeside[0]) << "the other face of the groove hides part of the sky";
    else
      EXPECT_TRUE(near(beside, plainBeside, 2)) << "a flat face is not occluded";
  }
  EXPECT_TRUE(rendition->onPartialUpdateCheckLimit(1, 0)) << "occlusion is redrawn whole";
  {
    // The blur runs down the columns into the work buffer first, then along the rows back.
    groove(*device.container(20), false);
    auto& directions = renditionClient.context->occlusionBlurDirections;
    directions.clear();
    Pixel beside, far;
    frame(beside, far, kBeside, kFar);
    ASSERT_GE(directions.size(), 2u);
    EXPECT_EQ(directions[directions.size() - 2], std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(directions.back(), std::make_pair(1.0f, 0.0f));
  }
  EXPECT_FALSE(rendition->onPartialUpdateCheckLimit(1, 7)) << "an overlay the viewport does not show";
  EXPECT_FALSE(rendition->onPartialUpdateCheckLimit(2, 0));
  // Off on the device, the viewport's switch alone does nothing.
  client.defineProperty(L"SSAOEnable", HxRxVariantValue(false));
  groove(*device.container(20), false);
  Pixel beside, far, plainBeside, plainFar;
  frame(beside, far, kBeside, kFar);
  rendition->onViewportSSAOChanged(1, false);
  frame(plainBeside, plainFar, kBeside, kFar);
  EXPECT_EQ(beside, plainBeside);
  EXPECT_FALSE(rendition->onPartialUpdateCheckLimit(1, 0));
}

// The occlusion of a viewport waits in its overlay's buffers until the overlay is composed: a
// later viewport drawn over it, without occlusion of its own, covers it and is not darkened.
TEST_F(GlLightingTest, AViewportDrawnOverAnOccludedOneIsNotDarkenedByIt)
{
  enableOcclusion();
  rendition->onViewportSSAOChanged(1, true);
  groove(*device.container(20), false);
  device.run("viewport+ 2\nmetafile+ 22\nlist 2 0 22");
  setViewportShading(*rendition, 2, true, true);
  rendition->onViewportSSAOChanged(2, false);
  HxSrVisViewParamsDef vp = viewParams();
  vp.matrices[2](2, 2) = -1.0 / 32;
  rendition->onViewportViewParamsModified(2, vp);
  const HxSrVisMaterialColor ambient{{kAmbient, kAmbient, kAmbient, 1}};
  rendition->onViewportAmbientLightChanged(2, ambient);
  const HxSrVisLightDef light = distantLight(1.0f, true);
  rendition->onViewportDefaultLightsChanged(2, true, &light, 1);
  groove(*device.container(22), true);
  Pixel beside, far, plainBeside, plainFar;
  device.run("viewport-hide 1");
  frame(plainBeside, plainFar, 30, 10);
  device.run("viewport-show 1");
  frame(beside, far, 30, 10);
  ASSERT_GT(plainBeside[0], 64) << "a lit face";
  EXPECT_TRUE(near(beside, plainBeside, 2)) << "the later flat face, unoccluded";
  EXPECT_TRUE(near(far, plainFar, 2));
}

// Order-independent transparency does not keep a viewport from being occluded: the groove
// darkens beside its crease as it does without it.
TEST_F(GlLightingTest, AmbientOcclusionCombinesWithOrderIndependentTransparency)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  enableOcclusion();
  client.blending = 2;
  groove(*device.container(20), false);
  Pixel beside, far, plainBeside, plainFar;
  rendition->onViewportSSAOChanged(1, false);
  frame(plainBeside, plainFar, 30, 10);
  EXPECT_EQ(rendition->overlayEffectBuffers(0), 0u) << "opaque draws alone: no target of transparency";
  rendition->onViewportSSAOChanged(1, true);
  frame(beside, far, 30, 10);
  EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(Effects::kAmbientOcclusion))
      << "opaque draws alone go straight into occlusion's colour";
  EXPECT_LT(beside[0] + 20, plainBeside[0]) << "occluded beside the crease";
  EXPECT_TRUE(near(far, plainFar, 2)) << "not far from it";
}

// Occlusion is drawn per overlay: an overlay with a depth buffer gets its buffers and its
// darkening, a flat overlay beside it in the same viewport neither.
TEST_F(GlLightingTest, AmbientOcclusionDarkensOnlyTheOverlaysThatDrawIt)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  enableOcclusion();
  // The main overlay draws nothing; the groove is in the overlay under test.
  HxSrVisFlatMetafileContainer& main = *device.container(20);
  main.freeBuffer();
  main.clearSrVisFlatContainer();
  struct Case
  {
    const char* flags;
    bool occluded;
  };
  int overlay = 4;
  for (const Case& c : {Case{"0x1", false}, Case{"0x3", true}}) {
    SCOPED_TRACE(c.flags);
    const std::string id = std::to_string(++overlay), metafile = std::to_string(20 + overlay);
    device.run("overlay+ " + id + " 1 " + c.flags + "\nmetafile+ " + metafile + "\nlist 1 " + id + " " + metafile);
    groove(*device.container(std::uint64_t(20 + overlay)), false);
    Pixel beside, far, plainBeside, plainFar;
    rendition->onViewportSSAOChanged(1, false);
    frame(plainBeside, plainFar, 30, 10);
    EXPECT_EQ(rendition->overlayEffectBuffers(std::uint64_t(overlay)), 0u) << "no occlusion, no buffers";
    rendition->onViewportSSAOChanged(1, true);
    frame(beside, far, 30, 10);
    EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(Effects::kAmbientOcclusion)) << "the main overlay's";
    EXPECT_EQ(rendition->overlayEffectBuffers(std::uint64_t(overlay)), c.occluded ? Effects::kAmbientOcclusion : 0u);
    EXPECT_EQ(rendition->onPartialUpdateCheckLimit(1, std::uint64_t(overlay)), c.occluded)
        << "only occlusion the overlay draws is redrawn whole";
    if (c.occluded)
      EXPECT_LT(beside[0] + 20, plainBeside[0]) << "the overlay's own occlusion";
    else
      EXPECT_TRUE(near(beside, plainBeside, 2)) << "a flat overlay is not occluded";
    device.run("overlay- " + id);
  }
}

// The occlusion is blurred ("SSAOBlurRadius") along the surface: the darkening beside the
// crease spreads to pixels out of the occluders' reach, and a flat face stays unoccluded.
TEST_F(GlLightingTest, AmbientOcclusionBlurSmoothsTheDarkeningAlongTheSurface)
{
  enableOcclusion();
  client.defineProperty(L"SSAOLoops", HxRxVariantValue(8u));
  rendition->onViewportSSAOChanged(1, true);
  // The red channel along the row through the middle of the left face.
  auto row = [&](unsigned blur, bool flat) {
    client.defineProperty(L"SSAOBlurRadius", HxRxVariantValue(blur));
    groove(*device.container(20), flat);
    device.run("update");
    EXPECT_TRUE(client.readBack());
    std::vector<int> reds;
    for (int x = 6; x < 32; ++x)
      reds.push_back(client.pixel(x, 32)[0]);
    return reds;
  };
  // Left face, x 6..31: untouched far from the crease at 32, darkest beside it.
  const std::vector<int> sharp = row(0, false), soft = row(6, false);
  const int plain = sharp.front();
  EXPECT_EQ(soft.front(), plain) << "far from the crease nothing changes";
  EXPECT_EQ(sharp[21], plain) << "x 27: out of reach of the occluders";
  EXPECT_LT(soft[21], plain - 3) << "blurred, darkening reaches it from its neighbours";
  EXPECT_LT(soft.back(), plain - 40) << "still dark beside the crease";
  EXPECT_GT(soft.back(), sharp.back() + 3) << "the darkest pixel is lightened by its neighbours";
  EXPECT_EQ(row(6, true), row(0, true)) << "a flat face stays unoccluded";
}

} // namespace

namespace {
// Looking down z at the window's square from 64 units, one unit to the pixel at the target
// plane (the viewing matrix is the metafiles' too): depth 0 at the near plane 32 units in front of the target, the clip
// range from the correction, whose x part shows the left half of the view zoomed to the viewport when `half`.
HxSrVisViewParamsDef perspectiveView(bool half)
{
  HxSrVisViewParamsDef vp;
  HxGeMatrix3d* m = vp.matrices;
  m[0](0, 0) = 32, m[0](0, 3) = 32, m[0](1, 1) = -32, m[0](1, 3) = 32;
  m[1](0, 3) = m[1](1, 3) = -32;
  m[4] = m[1];
  m[2](0, 0) = m[2](1, 1) = 2.0 / 64;
  m[2](2, 2) = -1.0 / 64, m[2](2, 3) = 0.5;
  m[2](3, 2) = -1.0 / 64;
  m[3](2, 2) = 2, m[3](2, 3) = -1;
  if (half)
    m[3](0, 0) = 2, m[3](0, 3) = 1;
  vp.origin = HxGePoint3d(32, 32, 64);
  vp.axes[0] = HxGeVector3d(1, 0, 0);
  vp.axes[1] = HxGeVector3d(0, 1, 0);
  vp.axes[2] = HxGeVector3d(0, 0, 1);
  return vp;
}

void facingSquare(HxSrVisFlatMetafileContainer& c, std::uint64_t material)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
  const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normalsUp(6));
  w.color(kGreyLevel, kGreyLevel, kGreyLevel).withU8(kMrEnableOpt, kAttrLighting).withU64(kMrMaterial, material);
  w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 6);
}
} // namespace

// In perspective a face mirrors a light towards the eye most where it faces the eye: the
// highlight falls off away from the view's centre. A viewport that shows only the left half of
// the view (clipped by the window, say) lights every pixel of it as the whole view does.
TEST_F(GlLightingTest, APerspectiveViewportShowingPartOfItsViewLightsItAsTheWholeViewDoes)
{
  HxSrVisMaterialDef material = diffuseMaterial(0.0f, 0.4f, 0.2f);
  float* specular = material.channels[2].halves[0].values;
  specular[0] = specular[1] = specular[2] = 1.0f;
  specular[3] = 0.5f;  // colour factor
  specular[6] = 40.0f; // amount: the power
  rendition->onMaterialAdded(7, material);
  facingSquare(*device.container(20), 7);
  HxSrVisLightDef light = distantLight(1.0f, true);
  light.values[HxSrVisLightDef::kSpecular] = 1.0f;
  setLights({light});
  rendition->onViewportViewParamsModified(1, perspectiveView(false));
  // Lit per fragment: the square's corners alone see no highlight.
  constexpr std::uint32_t kPerVertexLighting = 23;
  rendition->rsViewportSettings(0)->setOption(kPerVertexLighting, false);
  auto row = [&] {
    device.run("update");
    EXPECT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    std::vector<int> red;
    for (unsigned x = 2; x < 30; x += 4)
      red.push_back(client.pixel(x, 32)[0]);
    return red;
  };
  const std::vector<int> whole = row();
  EXPECT_GT(whole.back(), whole.front() + 20) << "brighter towards the centre";

  HxSrVisViewportDef left;
  left.flags = 0x8;
  left.corners[2] = 0.5;
  rendition->onViewportAdded(2, left);
  device.run("list 2 0 20\nviewport-hide 1");
  rendition->onViewportViewParamsModified(2, perspectiveView(true));
  setViewportShading(*rendition, 2, true, true);
  rendition->onViewportDefaultLightsChanged(2, true, &light, 1);
  const HxSrVisMaterialColor ambient{{kAmbient, kAmbient, kAmbient, 1}};
  rendition->onViewportAmbientLightChanged(2, ambient);
  rendition->rsViewportSettings(1)->setOption(kPerVertexLighting, false);
  const std::vector<int> part = row();
  ASSERT_EQ(part.size(), whole.size());
  for (std::size_t i = 0; i < part.size(); ++i)
    EXPECT_NEAR(part[i], whole[i], 3) << "column " << 2 + 4 * i;
}
