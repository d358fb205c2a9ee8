// Shadow maps: a box floating over a plane, lit by a distant, a spot and a point light that
// cast shadows, seen from above. Probes on the plane where the box hides the light and where
// nothing does, with shadows on and off.

#include "LitViewportTest.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "kit/HxRxObjectImpl.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "shadows/HxSrRndNoGLShadowMaps.h"

#include <cmath>
#include <string>
#include <tuple>

namespace {

constexpr float kAmbient = 0.1f;
constexpr std::uint8_t kGrey = 200;

// The box spans x 12..24, y 24..40, z 8..16 over the plane z = 0 (0..64 on x and y).
void appendQuad(std::vector<float>& vertices, std::vector<float>& normals, const float a[3], const float b[3],
                const float c[3], const float d[3], const float n[3])
{
  for (const float* p : {a, b, c, a, c, d}) {
    vertices.insert(vertices.end(), p, p + 3);
    normals.insert(normals.end(), n, n + 3);
  }
}

// The plane in cells of two units: the lighting runs per vertex.
void appendPlane(std::vector<float>& vertices, std::vector<float>& normals)
{
  const float up[3] = {0, 0, 1};
  for (int y = 0; y < 64; y += 2)
    for (int x = 0; x < 64; x += 2) {
      const float a[3] = {float(x), float(y), 0}, b[3] = {float(x + 2), float(y), 0};
      const float cc[3] = {float(x + 2), float(y + 2), 0}, d[3] = {float(x), float(y + 2), 0};
      appendQuad(vertices, normals, a, b, cc, d, up);
    }
}

void appendBox(std::vector<float>& vertices, std::vector<float>& normals, const float lo[3], const float hi[3])
{
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      float corners[4][3];
      for (int k = 0; k < 4; ++k) {
        corners[k][axis] = side ? hi[axis] : lo[axis];
        corners[k][u] = (k == 1 || k == 2) ? hi[u] : lo[u];
        corners[k][v] = (k >= 2) ? hi[v] : lo[v];
      }
      float n[3] = {0, 0, 0};
      n[axis] = side ? 1.0f : -1.0f;
      appendQuad(vertices, normals, corners[0], corners[1], corners[2], corners[3], n);
    }
}

// Lit grey triangles; with `pushed`, drawn from data shifted by -pushed on x under a metafile
// transform that shifts them back.
void drawLit(HxSrVisFlatMetafileContainer& c, std::vector<float> vertices, const std::vector<float>& normals,
             float pushed = 0)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  if (pushed != 0)
    w.pushTranslation(pushed, 0);
  for (std::size_t i = 0; i < vertices.size(); i += 3)
    vertices[i] -= pushed;
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
  const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
  w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
  w.color(kGrey, kGrey, kGrey).withU8(kMrEnableOpt, kAttrLighting).withU64(kMrMaterial, 0);
  w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n);
  w.drawArrays(kPrimTriangles, 0, std::int32_t(vertices.size() / 3));
  w.disableArray(kArrPrimaryNormals).disableArray(kArrVertexes).withU8(kMrDisableOpt, kAttrLighting);
  if (pushed != 0)
    w.type(kMrPopMatrix);
}

// The same scene in world space for any `pushed`.
void boxOverPlane(HxSrVisFlatMetafileContainer& c, float pushed = 0)
{
  std::vector<float> vertices, normals;
  appendPlane(vertices, normals);
  const float lo[3] = {12, 24, 8}, hi[3] = {24, 40, 16};
  appendBox(vertices, normals, lo, hi);
  drawLit(c, vertices, normals, pushed);
}

enum LightType : std::uint32_t
{
  kDistant = 0,
  kPoint = 1,
  kSpot = 2
};

HxSrVisLightDef castingLight(LightType type, bool casts)
{
  HxSrVisLightDef light;
  light.type = type;
  light.flags = casts ? 0x5 : 0x1; // on, casting shadows
  light.values[0] = light.values[1] = light.values[2] = 1.0f;
  light.values[4] = 1.0f;    // constant attenuation
  light.parameters[0] = 256; // map size
  if (type == kDistant) {
    light.direction = HxGeVector3d(1, 0, -1);
  } else {
    // Up on the left: the box's shadow falls to its right.
    light.position = HxGePoint3d(0, 32, 32);
    light.direction = HxGeVector3d(1, 0, -1);
    light.values[9] = 70.0f;  // cut-off angle
    light.values[10] = 60.0f; // hot spot
  }
  return light;
}

class GlShadowsTest : public LitViewportTest
{
protected:
  void SetUp() override
  {
    setUpViewport(topView(), kAmbient);
    shade(true);
    boxOverPlane(*device.container(20));
    HxSrVisExtentsDef extents;
    extents.extents[0] = HxGeExtents3d(HxGePoint3d(0, 0, 0), HxGePoint3d(64, 64, 16));
    rendition->onOverlayExtentsOverride(1, 0, extents);
  }
  // Replaces the viewport's one light.
  void setLight(const HxSrVisLightDef& light)
  {
    rendition->onViewportLightDetached(1, lightId);
    rendition->onLightDeleted(lightId);
    ++lightId;
    rendition->onLightAdded(lightId, light);
    rendition->onViewportLightAttached(1, lightId, ~0u, light);
  }
  void shadows(unsigned mode) { client.defineProperty(L"ShadowsRenderMode", HxRxVariantValue(std::int32_t(mode))); }
  // The red level at each probe (x, y in window pixels, y down).
  std::vector<int> frame(const std::vector<std::array<unsigned, 2>>& probes)
  {
    device.run("update");
    EXPECT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    std::vector<int> reds;
    for (const auto& p : probes)
      reds.push_back(client.pixel(p[0], p[1])[0]);
    return reds;
  }

  std::uint64_t lightId = 5;
};

TEST_F(GlShadowsTest, TheBoxShadowsThePlaneWhereTheLightPutsIt)
{
  const int ambientOnly = int(std::lround(kGrey * kAmbient));
  struct Case
  {
    const char* name;
    LightType type;
    std::array<unsigned, 2> shadowed, lit;
  };
  // The distant light shines down to +x at 45 degrees: the shadow of the box spans x 20..40;
  // the lights up at (0, 32, 32) throw it over x 16..48.
  for (const Case& c :
       {Case{"distant", kDistant, {33, 32}, {54, 32}}, Case{"spot", kSpot, {38, 32}, {56, 32}},
        Case{"point", kPoint, {38, 32}, {56, 32}}, Case{"point, off the axis", kPoint, {36, 24}, {56, 32}},
        Case{"point, face below", kPoint, {28, 20}, {56, 32}}}) {
    SCOPED_TRACE(c.name);
    setLight(castingLight(c.type, true));
    // Bit 2 draws a point light's faces into a cube map rather than six 2-D maps, bit 3 all six
    // in one pass.
    for (unsigned mode : {0x1u, 0x3u, 0x5u, 0x7u, 0xDu, 0xFu}) {
      SCOPED_TRACE((mode & 2) ? "variance map" : "depth map");
      SCOPED_TRACE((mode & 8) ? "one layered pass" : (mode & 4) ? "cube map faces" : "2-D faces");
      shadows(0);
      const std::vector<int> off = frame({c.shadowed, c.lit});
      ASSERT_GT(off[0], ambientOnly + 40) << "without shadows the light reaches the plane";
      shadows(mode);
      const std::vector<int> on = frame({c.shadowed, c.lit});
      EXPECT_LE(on[0], ambientOnly + 8) << "the box hides the light";
      EXPECT_NEAR(on[1], off[1], 3) << "where nothing is in the way the light is unchanged";
    }
  }
}

// A scene under a metafile transform casts and receives its shadows where the transform puts
// it: the same probes as the scene drawn in place.
TEST_F(GlShadowsTest, ShadowsOfATransformedSceneFallWhereTheTransformPutsIt)
{
  const std::vector<std::array<unsigned, 2>> probes = {{38, 32}, {36, 24}, {28, 20}, {56, 32}, {44, 40}};
  for (LightType type : {kDistant, kSpot, kPoint}) {
    SCOPED_TRACE(type == kDistant ? "distant" : type == kSpot ? "spot" : "point");
    setLight(castingLight(type, true));
    shadows(0x1);
    boxOverPlane(*device.container(20));
    const std::vector<int> inPlace = frame(probes);
    boxOverPlane(*device.container(20), 8);
    const std::vector<int> pushed = frame(probes);
    for (std::size_t i = 0; i < probes.size(); ++i)
      EXPECT_NEAR(pushed[i], inPlace[i], 3) << "probe " << i;
  }
}

TEST_F(GlShadowsTest, ALightThatCastsNoShadowAndSettingsWithoutShadowsDrawNone)
{
  shadows(1);
  setLight(castingLight(kDistant, false));
  const std::vector<int> plain = frame({{33, 32}, {54, 32}});
  EXPECT_NEAR(plain[0], plain[1], 3);
  setLight(castingLight(kDistant, true));
  const std::vector<int> cast = frame({{33, 32}, {54, 32}});
  EXPECT_LT(cast[0] + 40, cast[1]);
  // Render settings that do not draw shadows.
  constexpr std::uint32_t kDrawShadows = 14;
  rendition->rsViewportSettings(0)->setOption(kDrawShadows, false);
  const std::vector<int> unset = frame({{33, 32}, {54, 32}});
  EXPECT_NEAR(unset[0], unset[1], 3);
  rendition->rsViewportSettings(0)->setOption(kDrawShadows, true);
  // Nothing to cast from: a light over a scene without extents draws no shadow.
  rendition->onOverlayExtentsOverride(1, 0, HxSrVisExtentsDef());
  setLight(castingLight(kDistant, true));
  const std::vector<int> empty = frame({{33, 32}, {54, 32}});
  EXPECT_NEAR(empty[0], empty[1], 3);
}

// Shadows fall only on the metafiles whose flag says they receive them.
TEST_F(GlShadowsTest, AMetafileThatReceivesNoShadowsIsLitThroughThem)
{
  shadows(1);
  setLight(castingLight(kDistant, true));
  HxSrVisMetafileContainer& metafile = *device.container(20);
  const std::uint16_t flags = metafile.displayFlags();
  const std::vector<int> received = frame({{33, 32}, {54, 32}});
  EXPECT_LT(received[0] + 40, received[1]);
  metafile.setDisplayFlags(flags & ~HxSrVisShadowsDef::kReceivesShadowsMetafile);
  const std::vector<int> refused = frame({{33, 32}, {54, 32}});
  EXPECT_NEAR(refused[0], refused[1], 3);
  metafile.setDisplayFlags(flags);
  EXPECT_EQ(frame({{33, 32}, {54, 32}}), received);
}

TEST_F(GlShadowsTest, SoftVarianceShadowsFadeAtTheirEdges)
{
  // Inside the distant light's shadow one unit from its edge, in its middle, and in the light.
  const std::vector<std::array<unsigned, 2>> probes = {{38, 32}, {30, 32}, {54, 32}};
  shadows(0x3); // variance maps
  setLight(castingLight(kDistant, true));
  const std::vector<int> hard = frame(probes);
  client.defineProperty(L"ShadowMapSoftnessOverride", HxRxVariantValue(24u));
  shadows(0x13); // soft: the same light's map is made again
  const std::vector<int> soft = frame(probes);
  EXPECT_GT(soft[0], hard[0] + 15) << "near the edge the blurred map lets some light through";
  EXPECT_LT(soft[1], soft[2] - 40) << "the middle of the shadow stays dark";
  EXPECT_NEAR(soft[2], hard[2], 3);
}

TEST_F(GlShadowsTest, FragmentLightingSamplesTheMapPerPixel)
{
  constexpr std::uint32_t kPerVertexLighting = 23;
  rendition->rsViewportSettings(0)->setOption(kPerVertexLighting, false);
  const int ambientOnly = int(std::lround(kGrey * kAmbient));
  shadows(1);
  setLight(castingLight(kDistant, true));
  // Inside the shadow half a unit from its edge, and half a unit outside it.
  const std::vector<int> reds = frame({{39, 32}, {40, 32}, {54, 32}});
  EXPECT_LE(reds[0], ambientOnly + 8);
  EXPECT_GT(reds[1], ambientOnly + 40);
  EXPECT_NEAR(reds[1], reds[2], 3);
}

TEST_F(GlShadowsTest, ALightThatMovesCastsItsShadowAnew)
{
  shadows(1);
  // The viewport takes the light as its record defines it.
  const HxSrVisLightDef slanted = castingLight(kDistant, true);
  rendition->onLightAdded(lightId, slanted);
  rendition->onViewportLightAttached(1, lightId, 0, slanted);
  EXPECT_LT(frame({{33, 32}})[0], 30);
  // The same light turned to shine straight down: the box hides only the plane under it.
  HxSrVisLightDef down = slanted;
  down.direction = HxGeVector3d(0, 0, -1);
  rendition->onLightModified(lightId, ~0u, down);
  EXPECT_GT(frame({{33, 32}})[0], 150);
}

// A partial update draws only inside its rectangles: a map out of date (here made under another
// size) waits for the next whole frame, which makes it again.
TEST_F(GlShadowsTest, APartialUpdateSamplesTheMapsAsTheyAre)
{
  client.partial = true;
  shadows(1);
  setLight(castingLight(kDistant, true));
  auto sizeMadeUnder = [&] {
    const auto lights = rendition->shadowLights();
    EXPECT_EQ(lights.size(), 1u);
    return lights.empty() ? ~0u : lights.front()->madeUnder[2];
  };
  EXPECT_LT(frame({{33, 32}})[0], 30);
  EXPECT_EQ(sizeMadeUnder(), 0u);
  client.defineProperty(L"ShadowMapSizeOverride", HxRxVariantValue(64u));
  HxArray<HxGsDCRect> corner;
  corner.push_back(HxGsDCRect{{0, 0}, {8, 8}});
  rendition->onPartialUpdateInvalidRects(0, corner, false);
  EXPECT_LT(frame({{33, 32}})[0], 30);
  EXPECT_EQ(sizeMadeUnder(), 0u) << "the partial update left the map alone";
  rendition->onPartialUpdateInvalidRects(0, HxArray<HxGsDCRect>(), true);
  EXPECT_LT(frame({{33, 32}})[0], 30);
  EXPECT_EQ(sizeMadeUnder(), 64u) << "the whole frame made it again";
}

// An overlay drawn whole (here: it has no picture yet) is drawn as a whole frame even when
// rectangles of it are invalid: its viewports make their maps.
TEST_F(GlShadowsTest, AnOverlayDrawnWholeMakesTheMapsWhateverRectanglesItHas)
{
  client.partial = true;
  shadows(1);
  client.defineProperty(L"ShadowMapSizeOverride", HxRxVariantValue(64u));
  setLight(castingLight(kDistant, true));
  HxArray<HxGsDCRect> corner;
  corner.push_back(HxGsDCRect{{0, 0}, {8, 8}});
  rendition->onPartialUpdateInvalidRects(0, corner, false);
  EXPECT_LT(frame({{33, 32}})[0], 30) << "the box's shadow";
  const auto lights = rendition->shadowLights();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights.front()->madeUnder[2], 64u);
}

// A light's map is deleted with the context that made it (not kept as names of a context that
// is gone); the next context makes it again and the shadow is back.
TEST_F(GlShadowsTest, ALightsMapGoesWithItsContextAndComesBackWithTheNext)
{
  shadows(1);
  setLight(castingLight(kDistant, true));
  EXPECT_LT(frame({{33, 32}})[0], 30);
  ASSERT_EQ(rendition->shadowLights().size(), 1u);
  const std::uint32_t texture = rendition->shadowLights().front()->map.texture();
  ASSERT_NE(texture, 0u);
  ASSERT_TRUE(glIsTexture(texture));
  rendition->destroyContext();
  EXPECT_TRUE(rendition->shadowLights().empty());
  EXPECT_LT(frame({{33, 32}})[0], 30) << "made again in the next context";
  EXPECT_EQ(rendition->shadowLights().size(), 1u);
}

// Every device update rebuilds the reader's uniform state while the programs stay: a light
// changed since the last frame must still reach them.
TEST_F(GlShadowsTest, LightsChangedBetweenFramesReachTheShaders)
{
  shadows(0);
  HxSrVisLightDef straight = castingLight(kDistant, false);
  straight.direction = HxGeVector3d(0, 0, -1);
  setLight(straight);
  const std::vector<std::array<unsigned, 2>> probes = {{30, 32}, {46, 32}, {62, 32}};
  const int full = int(std::lround(kGrey * (1 + kAmbient)));
  for (int red : frame(probes))
    EXPECT_NEAR(red, full, 2) << "a light straight down lights the plane fully";
  // The point light up on the left lights the plane less the farther it is.
  setLight(castingLight(kPoint, false));
  const std::vector<int> reds = frame(probes);
  EXPECT_GT(reds[0], reds[1] + 10);
  EXPECT_GT(reds[1], reds[2] + 10);
}

// A distant light's depth map is a depth texture alone; a spot light's distances need a float
// colour map, and a context that cannot draw into float textures gives it a depth texture too:
// both still shadow there, under either map kind asked for. A point light's sphere map of
// distances has no such stand-in: it casts nothing there, and nothing fails.
TEST_F(GlShadowsTest, ContextsWithoutFloatMapsShadowThroughDepthTextures)
{
  const int ambientOnly = int(std::lround(kGrey * kAmbient));
  auto depthBits = [&] {
    const auto lights = rendition->shadowLights();
    GLint bits = -1;
    if (lights.size() != 1)
      return bits;
    glBindTexture(GL_TEXTURE_2D, lights.front()->map.texture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &bits);
    glBindTexture(GL_TEXTURE_2D, 0);
    return bits;
  };
  struct Case
  {
    const char* name;
    bool floatMaps;
    LightType type;
    bool depthTexture; // for a plain depth map
    std::array<unsigned, 2> shadowed;
  };
  const std::array<unsigned, 2> lit = {56, 32};
  for (const Case& c : {Case{"distant", true, kDistant, true, {33, 32}}, Case{"spot", true, kSpot, false, {38, 32}},
                        Case{"distant, no float maps", false, kDistant, true, {33, 32}},
                        Case{"spot, no float maps", false, kSpot, true, {38, 32}}}) {
    SCOPED_TRACE(c.name);
    OcclusionBlurRecordingContext::refusedExtensions().clear();
    if (!c.floatMaps)
      OcclusionBlurRecordingContext::refusedExtensions() = {"GL_ARB_texture_float", "GL_ATI_texture_float"};
    rendition->destroyContext(); // the next frame makes a context that answers so
    setLight(castingLight(c.type, true));
    for (unsigned mode : {0x1u, 0x3u}) {
      SCOPED_TRACE(mode == 0x3 ? "variance asked for" : "depth map");
      shadows(mode);
      const std::vector<int> on = frame({c.shadowed, lit});
      EXPECT_LE(on[0], ambientOnly + 8) << "the box hides the light";
      EXPECT_GT(on[1], ambientOnly + 40);
      const bool depthTexture = c.depthTexture && (mode == 0x1 || !c.floatMaps);
      EXPECT_EQ(depthBits() > 0, depthTexture);
    }
  }
  setLight(castingLight(kPoint, true));
  shadows(0);
  const int unshadowed = frame({{38, 32}})[0];
  shadows(0x1);
  EXPECT_NEAR(frame({{38, 32}})[0], unshadowed, 3) << "no map, no shadow";
  OcclusionBlurRecordingContext::refusedExtensions().clear();
}

// The plane in view (metafile 20) and, beside the view on the light's side, a box (metafile 21)
// whose shadow falls on the plane, drawn from the list or through the overlay's scene graph;
// the box casts shadows or not.
class GlShadowsOutsideTheViewTest : public LitViewportTest, public ::testing::WithParamInterface<std::tuple<bool, bool>>
{
protected:
  void SetUp() override
  {
    const auto [sceneGraph, boxCasts] = GetParam();
    client.useSceneGraph(sceneGraph);
    client.partial = sceneGraph;
    rendition->setupClientContext(&renditionClient, nullptr);
    rendition->onSurfaceChanged(HxSrVisSurfaceDef());
    // The first update decides whether the overlay references keep scene graphs.
    device.run("update\nviewport+ 1\nmetafile+ 20 0 0 0 64 64 0\nmetafile+ 21 -16 24 8 -4 40 16\nlist 1 0 20 21");
    std::vector<float> vertices, normals;
    appendPlane(vertices, normals);
    drawLit(*device.container(20), vertices, normals);
    vertices.clear();
    normals.clear();
    const float lo[3] = {-16, 24, 8}, hi[3] = {-4, 40, 16};
    appendBox(vertices, normals, lo, hi);
    drawLit(*device.container(21), vertices, normals);
    for (std::uint64_t id : {20, 21}) {
      HxSrVisMetafileContainer& metafile = *device.container(id);
      const bool casts = id == 20 || boxCasts;
      metafile.setDisplayFlags(metafile.displayFlags() | HxSrVisShadowsDef::kReceivesShadowsMetafile |
                               (casts ? HxSrVisShadowsDef::kCastsShadowsMetafile : 0));
    }
    rendition->onViewportViewParamsModified(1, topView());
    const HxSrVisMaterialColor ambient{{kAmbient, kAmbient, kAmbient, 1}};
    rendition->onViewportAmbientLightChanged(1, ambient);
    shade(true);
    HxSrVisExtentsDef extents;
    extents.extents[0] = HxGeExtents3d(HxGePoint3d(-16, 0, 0), HxGePoint3d(64, 64, 16));
    rendition->onOverlayExtentsOverride(1, 0, extents);
    const HxSrVisLightDef light = castingLight(kDistant, true);
    rendition->onLightAdded(5, light);
    rendition->onViewportLightAttached(1, 5, ~0u, light);
    client.defineProperty(L"ShadowsRenderMode", HxRxVariantValue(std::int32_t(1)));
  }
};

// The distant light shines down to +x at 45 degrees: the box beside the view on the left
// throws its shadow over x -8..12, into the view, unless it casts none.
TEST_P(GlShadowsOutsideTheViewTest, ACasterOutsideTheViewShadowsWhatIsInIt)
{
  const bool boxCasts = std::get<1>(GetParam());
  const int ambientOnly = int(std::lround(kGrey * kAmbient));
  device.run("update");
  ASSERT_TRUE(client.readBack());
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  const int shadowed = client.pixel(6, 32)[0], lit = client.pixel(54, 32)[0];
  EXPECT_GT(lit, ambientOnly + 40);
  if (boxCasts)
    EXPECT_LE(shadowed, ambientOnly + 8) << "the box hides the light";
  else
    EXPECT_NEAR(shadowed, lit, 3) << "the light passes the box";
}

INSTANTIATE_TEST_SUITE_P(FromTheListAndTheSceneGraph, GlShadowsOutsideTheViewTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                           return std::string(std::get<0>(info.param) ? "SceneGraph" : "List") +
                                  (std::get<1>(info.param) ? "BoxCasts" : "BoxCastsNone");
                         });

TEST(ShadowMapsTest, UnitsAreSharedFromTheNextLightWithAMapThenFromThePrevious)
{
  struct Case
  {
    std::vector<int> units, shared;
    bool any;
  };
  for (const Case& c : {Case{{3, -1, 5}, {3, 5, 5}, true}, Case{{-1, 4, -1}, {4, 4, 4}, true},
                        Case{{-1, -1}, {-1, -1}, false}, Case{{}, {}, false}}) {
    std::vector<int> units = c.units;
    EXPECT_EQ(HxSrRndNoGLShadowMaps::shareUnits(units), c.any);
    EXPECT_EQ(units, c.shared);
  }
}

TEST(ShadowMapsTest, MapSideFollowsTheOverrideAndTheContextsLimits)
{
  EXPECT_EQ(HxSrRndNoGLShadowMaps::mapSide(512, 0, false, 4096), 512u);
  EXPECT_EQ(HxSrRndNoGLShadowMaps::mapSide(512, 1000, false, 4096), 1000u);
  EXPECT_EQ(HxSrRndNoGLShadowMaps::mapSide(512, 1000, true, 4096), 1024u);
  EXPECT_EQ(HxSrRndNoGLShadowMaps::mapSide(512, 1000, true, 512), 512u);
  EXPECT_EQ(HxSrRndNoGLShadowMaps::mapSide(0, 0, false, 8192), 1024u) << "a light without a size";
  EXPECT_EQ(HxSrRndNoGLShadowMaps::mapSide(3000, 0, false, 2048), 2048u);
}

} // namespace
