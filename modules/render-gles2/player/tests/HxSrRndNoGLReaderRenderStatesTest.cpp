// The reader's render-state stack: what a pushed state draws with and what its pop restores,
// the crease filter, the 3D-mode state and the line overrides of edges.

#include "PlayerTestSupport.h"

#include "lights/HxSrRndMaterialEntry.h"
#include "state/HxSrRndRenderSettings.h"

#include <GL/gl.h>

#include <cmath>
#include <tuple>

namespace {

using Reader = HxSrRndNoGLMetafileReader;
using Settings = HxSrRndRenderSettings;
using G = HxSrGL2ScGeneratedShaders;

enum Option : std::uint32_t {
  k3dFacets = 1, kIntersectionGeometry = 7, kDrawOrder2d = 10, kDrawLighting = 13, kDrawMaterials = 17,
  kFacesColorOverride = 19, kEdgesColorOverride = 28, kWidthOverride = 29,
  kLinetypeOverride = 30, kLinestyleOverride = 31, kCreaseAngleFilter = 33, k3dCreaseFilter = 34,
  kDrawFX = 38, kDisableColorOut = 39, kStencilTest = 41, kDepthTest = 43, kDepth3dTest = 44,
};

// What the reader asks of its owner about lines, and visual styles pushed by records.
class Owner : public HxSrRndNoGLMetafileReaderCallback
{
public:
  bool metafileProcessLineweight(std::uint64_t value, std::uint8_t kind, bool overrides) override
  {
    lineweights.emplace_back(value, kind, overrides);
    return value > 1;
  }
  void metafileProcessLinestyle(std::uint8_t isDefault, std::uint8_t cap, std::uint8_t join, bool overrides) override
  {
    linestyles.emplace_back(isDefault, cap, join, overrides);
  }
  bool metafilePushVisualStyle(std::uint64_t id) override
  {
    auto it = styles.find(id);
    return it != styles.end() && reader->pushRenderState(it->second, nullptr, 0) != nullptr;
  }
  bool metafilePopVisualStyle() override { return reader->popRenderState(0); }
  const void* metafileGetMaterial(std::uint64_t id, const MtlCfgCtx**) override
  {
    askedMaterials.push_back(id);
    auto it = materials.find(id);
    return it != materials.end() ? &it->second : nullptr;
  }

  Reader* reader = nullptr;
  std::map<std::uint64_t, Settings::Ptr> styles;
  std::map<std::uint64_t, HxSrRndMaterialEntry> materials;
  std::vector<std::uint64_t> askedMaterials;
  std::vector<std::tuple<std::uint64_t, std::uint8_t, bool>> lineweights;
  std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, bool>> linestyles;
};

Settings::Ptr settings(std::initializer_list<std::uint32_t> options, std::int32_t renderMode = 0)
{
  auto s = std::make_shared<Settings>(renderMode, 0);
  for (std::uint32_t bit : options)
    s->setOption(bit, true);
  return s;
}

Settings::Ptr facesColored(std::uint32_t rgba)
{
  Settings::Ptr s = settings({kFacesColorOverride});
  s->setColor(Settings::kFacesColor, {Settings::kColorSourceRgba, rgba});
  return s;
}

class ReaderRenderStatesTest : public ReaderTest
{
protected:
  void SetUp() override
  {
    ReaderTest::SetUp();
    setUpReader(owner);
    owner.reader = &reader;
    persistent.renderSettings = settings({});
  }
  void begin() { beginPass(); }
  void end() { endPass(); }
  std::vector<float> creaseFilter() const { return reader.uniforms()->floats(G::u_CreaseFilter); }
  // One distant light of that brightness straight at the faces, no ambient light.
  void lightStraightAtFaces(float brightness)
  {
    persistent.lights = {0, 0, 0, 1, 0, 0, -1, 0, brightness, brightness, brightness, 0, 1, 0, 0, 0};
    persistent.ambientLight[3] = 1;
    persistent.viewDirection = HxGeVector3d(0, 0, 1);
  }

  Owner owner;
};

// A red square over the window drawn as faces (through the faces modifier branch).
void redFaces(HxSrVisFlatMetafileContainer& c, float z = 0, std::uint8_t green = 0)
{
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64, z));
  w.withU8(kMrHLRStencil, 1).color(255, green, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
}

TEST_F(ReaderRenderStatesTest, APushedStateDrawsWithItsSettingsAndItsPopRestoresTheOnesBelow)
{
  HxSrVisFlatMetafileContainer faces;
  redFaces(faces);
  const Settings::Ptr green = facesColored(0xFF00FF00u), blue = facesColored(0xFFFF0000u);
  Settings::Ptr edgesOnly = settings({kEdgesColorOverride});
  edgesOnly->setColor(Settings::kEdgesColor, {Settings::kColorSourceRgba, 0xFFFF0000u});

  begin();
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  ASSERT_TRUE(reader.pushRenderState(green, nullptr, 0));
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
  // A state above changes the colour again; leaving it brings back the one below, not the base.
  ASSERT_TRUE(reader.pushRenderState(blue, nullptr, 0));
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kBlue));
  EXPECT_TRUE(reader.popRenderState(0));
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
  // An edges override leaves faces in the colour of the state below it.
  ASSERT_TRUE(reader.pushRenderState(edgesOnly, nullptr, 0));
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  EXPECT_TRUE(reader.popRenderState(0));
  EXPECT_TRUE(reader.popRenderState(0));
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  // Nothing pushed is left to pop.
  EXPECT_FALSE(reader.popRenderState(0));
  end();
}

// 3D settings test depth; a pop back to 2D settings draws in order again.
TEST_F(ReaderRenderStatesTest, ThreeDimensionalSettingsTestDepthAndTwoDimensionalOnesDrawInOrder)
{
  HxSrVisFlatMetafileContainer nearRed, farGreen;
  redFaces(nearRed, -0.5f);
  redFaces(farGreen, 0.5f, 255);
  persistent.renderSettings = settings({kDrawOrder2d});
  begin();
  EXPECT_FALSE(reader.glStates().depth.on());
  reader.play(&nearRed, false, false);
  reader.play(&farGreen, false, false);
  EXPECT_TRUE(near(pixel(32, 32), {255, 255, 0, 255}));

  Settings::Ptr threeD = settings({k3dFacets});
  threeD->setOption(kDrawOrder2d, false);
  ASSERT_TRUE(reader.pushRenderState(threeD, nullptr, 0));
  EXPECT_TRUE(reader.glStates().depth.on());
  EXPECT_EQ(reader.glStates().depth.function(), std::uint32_t(GL_LEQUAL));
  reader.play(&nearRed, false, false);
  reader.play(&farGreen, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  EXPECT_TRUE(reader.popRenderState(0));
  EXPECT_FALSE(reader.glStates().depth.on());
  end();
}

TEST_F(ReaderRenderStatesTest, TheCreaseFilterFollowsTheStateAndFiltersEdgesOnly)
{
  const float pi = float(M_PI);
  Settings::Ptr crease = settings({kCreaseAngleFilter});
  crease->setFloatValue(Settings::kCreaseAngle, pi / 4);
  crease->setIntValue(Settings::kCreaseFilter, 0x0B); // facing range 1..3 (bits 3-4: 1, bits 0-1: 3)
  begin();
  ASSERT_TRUE(reader.pushRenderState(crease, nullptr, 0));
  std::vector<float> filter = creaseFilter();
  ASSERT_EQ(filter.size(), 4u);
  EXPECT_NEAR(filter[0], pi / 4, 1e-6);
  EXPECT_FLOAT_EQ(filter[1], pi);
  EXPECT_FLOAT_EQ(filter[2], 1);
  EXPECT_FLOAT_EQ(filter[3], 3);
  // Only edges are filtered: the option follows the modifier kind.
  reader.resetModifiersState(Reader::kModGeometry, Reader::kModEdges);
  EXPECT_TRUE(reader.option(G::crease));
  reader.resetModifiersState(Reader::kModGeometry, Reader::kModFaces);
  EXPECT_FALSE(reader.option(G::crease));
  reader.resetModifiersState(Reader::kModGeometry, Reader::kModEdges);
  EXPECT_TRUE(reader.popRenderState(0));
  // Switched off: every angle and facing passes.
  EXPECT_EQ(creaseFilter(), (std::vector<float>{0, pi, -2, 2}));
  end();
}

// A pass that starts under settings without lighting lights its faces once a state that lights
// is entered, with the lights of the pass.
TEST_F(ReaderRenderStatesTest, AStateThatLightsBringsThePassLights)
{
  lightStraightAtFaces(0.5f);
  HxSrVisFlatMetafileContainer lit;
  {
    RecordWriter w(lit);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normalsUp(6));
    w.color(255, 0, 0).withU8(kMrEnableOpt, kAttrLighting);
    w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 6);
  }
  begin();
  reader.play(&lit, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed)) << "unlit";
  ASSERT_TRUE(reader.pushRenderState(settings({kDrawLighting}), nullptr, 0));
  reader.play(&lit, false, false);
  EXPECT_TRUE(near(pixel(32, 32), {128, 0, 0, 255}, 3)) << "lit by the half-bright light";
  EXPECT_TRUE(reader.popRenderState(0));
  EXPECT_FALSE(reader.option(G::lighting));
  end();
}

// Settings that draw an effect cover the viewport in the current colour, through the faces
// modifiers of the state; the next draw is placed by the metafile transform again.
TEST_F(ReaderRenderStatesTest, EffectSettingsCoverTheViewportWhenPushed)
{
  Settings::Ptr effect = facesColored(0xFF00FF00u);
  effect->setOption(kDrawFX, true);
  HxSrVisFlatMetafileContainer corner;
  {
    RecordWriter w(corner);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 16, 16));
    w.color(0, 0, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  begin();
  reader.play(&corner, false, false); // the colour in force: blue
  ASSERT_TRUE(reader.pushRenderState(effect, nullptr, 0));
  EXPECT_TRUE(reader.popRenderState(0));
  reader.play(&corner, false, false);
  end();
  EXPECT_TRUE(near(pixel(1, 62), kGreen));
  EXPECT_TRUE(near(pixel(62, 1), kGreen));
  EXPECT_TRUE(near(pixel(8, 8), kBlue));
  EXPECT_TRUE(near(pixel(24, 24), kGreen));
}

// Stencil settings switch the test on with their reference, masks and operations; settings that
// disable colour output close every channel. Leaving the state restores both.
TEST_F(ReaderRenderStatesTest, StencilAndColourWritesFollowTheState)
{
  Settings::Ptr s = settings({kStencilTest, kDisableColorOut});
  s->setIntValue(Settings::kStencilFlags, 0x3A1); // write mask 1, reference 10, compare mask 3
  begin();
  const HxSrRndNoGLStencilBufState& stencil = reader.glStates().stencil;
  ASSERT_FALSE(stencil.on());
  ASSERT_TRUE(reader.pushRenderState(s, nullptr, 0));
  EXPECT_TRUE(stencil.on());
  EXPECT_EQ(stencil.function(), std::uint32_t(GL_EQUAL));
  EXPECT_EQ(stencil.reference(), 0xA);
  EXPECT_EQ(stencil.readMask(), 0x3);
  EXPECT_EQ(stencil.writeMask(), 0x1);
  EXPECT_EQ(stencil.operation(2), std::uint32_t(GL_REPLACE));
  EXPECT_EQ(reader.glStates().color.colorMask(), 0);
  EXPECT_TRUE(reader.popRenderState(0));
  EXPECT_FALSE(stencil.on());
  EXPECT_EQ(stencil.function(), std::uint32_t(GL_ALWAYS));
  EXPECT_EQ(reader.glStates().color.colorMask(), 0x0F);
  end();
}

// Faces draw in 3D mode, edges too unless a culling kind is in force; the 3D variants of the
// depth and crease settings apply there and the 2D ones elsewhere.
TEST_F(ReaderRenderStatesTest, TheThreeDimensionalModeSwitchesDepthAndCreaseVariants)
{
  Settings::Ptr s = settings({kDepthTest, kDepth3dTest, kCreaseAngleFilter, k3dCreaseFilter});
  s->setIntValue(Settings::kDepthFlags, 4);       // GL_LEQUAL, writes on
  s->setIntValue(Settings::kDepth3dFlags, 5 | 16); // GL_GREATER, writes off
  s->setFloatValue(Settings::kCreaseAngle, 0.5f);
  s->setIntValue(Settings::kCreaseFilter, 0x01);
  s->setIntValue(Settings::kCreaseFilter3d, 0x2E); // facing -1..-2
  persistent.renderSettings = s;
  begin();
  struct Row
  {
    Reader::ModifiersState geometry;
    std::uint8_t culling;
    bool mode3d;
    std::uint32_t depthFunction;
    bool depthWrites;
    float facing[2];
  };
  const std::vector<Row> rows = {
      {Reader::kModFaces, 0, true, GL_GREATER, false, {-1, -2}},
      {Reader::kModNeutral, 0, false, GL_LEQUAL, true, {0, 1}},
      {Reader::kModEdges, 0, true, GL_GREATER, false, {-1, -2}},
      {Reader::kModEdges, 4, false, GL_LEQUAL, true, {0, 1}}, // a culling kind: edges stay 2D
      {Reader::kModFaces, 4, true, GL_GREATER, false, {-1, -2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << int(r.geometry) << " culling " << int(r.culling));
    HxSrVisFlatMetafileContainer c;
    RecordWriter(c).withU8(kMrCullFace, r.culling);
    reader.play(&c, false, false);
    reader.resetModifiersState(Reader::kModGeometry, r.geometry);
    EXPECT_EQ(reader.mode3d(), r.mode3d);
    EXPECT_EQ(reader.glStates().depth.function(), r.depthFunction);
    EXPECT_EQ(reader.glStates().depth.writeMask(), r.depthWrites);
    const std::vector<float> filter = creaseFilter();
    ASSERT_EQ(filter.size(), 4u);
    EXPECT_FLOAT_EQ(filter[0], 0.5f); // the raw angle
    EXPECT_FLOAT_EQ(filter[2], r.facing[0]);
    EXPECT_FLOAT_EQ(filter[3], r.facing[1]);
  }
  end();
}

// With colour modifiers allowed in the shaders, settings that override face colours move
// them there; the colour drawn is the same.
TEST_F(ReaderRenderStatesTest, HardwareColourModifiersFollowTheSettingsInForce)
{
  HxSrVisFlatMetafileContainer faces;
  redFaces(faces);
  Settings::Ptr green = facesColored(0xFF00FF00u);
  green->setOption(k3dFacets, true);
  reader.setHardwareModifiersAllowed(true);
  begin();
  EXPECT_FALSE(reader.option(G::colorMod));
  ASSERT_TRUE(reader.pushRenderState(green, nullptr, 0));
  EXPECT_TRUE(reader.option(G::colorMod));
  EXPECT_TRUE(reader.modifiers().hardwareModifiers());
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
  // The faces branch's colour reset reaches the shaders, not the colour sent.
  const std::vector<int>& state = reader.uniforms()->ints(G::u_ColorModState);
  ASSERT_EQ(state.size(), 4u);
  EXPECT_EQ(state[0], int(HxSrRndHwColorModifiers::kColorResetTo));
  EXPECT_EQ(reader.uniforms()->floats(G::u_ColorModValue), (std::vector<float>{0, 1, 0, 1}));
  EXPECT_TRUE(reader.popRenderState(0));
  EXPECT_FALSE(reader.option(G::colorMod));
  EXPECT_FALSE(reader.modifiers().hardwareModifiers());
  reader.play(&faces, false, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  end();
}

// Face overrides of every kind draw the same colour in the shaders as in software.
TEST_F(ReaderRenderStatesTest, ShaderColourModifiersMatchTheSoftwareOnes)
{
  HxSrVisFlatMetafileContainer faces;
  {
    RecordWriter w(faces);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    w.withU8(kMrHLRStencil, 1).color(200, 120, 40).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  struct Row
  {
    const char* name;
    std::uint32_t source;
    std::uint32_t color;
  };
  for (const Row& r : {Row{"replace", Settings::kColorSourceRgba, 0xFF3366CCu},
                       Row{"tint", Settings::kColorSourceTint, 0xFF00FF00u},
                       Row{"desaturate", Settings::kColorSourceDesaturate, 0xFF000000u}}) {
    SCOPED_TRACE(r.name);
    Settings::Ptr s = settings({k3dFacets, kFacesColorOverride});
    s->setColor(Settings::kFacesColor, {r.source, r.color});
    Pixel drawn[2];
    for (bool shaders : {false, true}) {
      reader.setHardwareModifiersAllowed(shaders);
      clear(0, 0, 0);
      begin();
      ASSERT_TRUE(reader.pushRenderState(s, nullptr, 0));
      EXPECT_EQ(reader.option(G::colorMod), shaders);
      reader.play(&faces, false, false);
      end();
      drawn[shaders] = pixel(32, 32);
    }
    EXPECT_FALSE(near(drawn[0], {200, 120, 40, 255})) << "the override changes the colour";
    EXPECT_TRUE(near(drawn[1], drawn[0], 3));
  }
}

TEST_F(ReaderRenderStatesTest, EdgesTakeTheLineOverridesOfTheStateAndLetThemGoAfter)
{
  Settings::Ptr s = settings({kWidthOverride, kLinetypeOverride, kLinestyleOverride});
  s->setIntValue(Settings::kEdgesWidth, 5);
  s->setIntValue(Settings::kEdgesLinetype, 3);
  s->setIntValue(Settings::kEdgesLinestyle, 0x0201);
  begin();
  ASSERT_TRUE(reader.pushRenderState(s, nullptr, 0));
  reader.resetModifiersState(Reader::kModGeometry, Reader::kModEdges);
  EXPECT_EQ(reader.registers().flags & Reader::kLineOverrides, Reader::kLineOverrides);
  EXPECT_TRUE(reader.registers().flags & Reader::kLineweight);
  EXPECT_EQ(reader.effectiveLinePattern(), 3u);
  ASSERT_EQ(owner.lineweights.size(), 1u);
  EXPECT_EQ(owner.lineweights.back(), std::make_tuple(std::uint64_t(5), std::uint8_t(2), true));
  ASSERT_EQ(owner.linestyles.size(), 1u);
  EXPECT_EQ(owner.linestyles.back(), std::make_tuple(std::uint8_t(0), std::uint8_t(1), std::uint8_t(2), true));

  reader.resetModifiersState(Reader::kModGeometry, Reader::kModFaces);
  EXPECT_EQ(reader.registers().flags & (Reader::kLineOverrides | Reader::kLineweight), 0u);
  EXPECT_EQ(reader.effectiveLinePattern(), 0u);
  EXPECT_EQ(owner.lineweights.back(), std::make_tuple(std::uint64_t(0), std::uint8_t(2), true));
  EXPECT_EQ(owner.linestyles.back(), std::make_tuple(std::uint8_t(1), std::uint8_t(2), std::uint8_t(2), true));
  // Faces again change nothing further.
  reader.resetModifiersState(Reader::kModGeometry, Reader::kModFaces);
  EXPECT_EQ(owner.lineweights.size(), 2u);
  EXPECT_TRUE(reader.popRenderState(0));
  // Without overrides in the settings, edges keep the records' lines.
  reader.resetModifiersState(Reader::kModGeometry, Reader::kModEdges);
  EXPECT_EQ(owner.lineweights.size(), 2u);
  EXPECT_EQ(reader.registers().flags & Reader::kLineOverrides, 0u);
  end();
}

// A metafile's visual-style record switches the settings for the draws that follow it, and
// the pop record switches back; the draws after a refused style are left out.
TEST_F(ReaderRenderStatesTest, VisualStyleRecordsSwitchTheSettingsWithinAMetafile)
{
  owner.styles[7] = facesColored(0xFF00FF00u);
  HxSrVisFlatMetafileContainer c;
  {
    RecordWriter w(c);
    const auto left = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 20, 64));
    const auto middle = w.floats(HxSrVisArrayWrapper::kVertexes, square(20, 0, 40, 64));
    const auto right = w.floats(HxSrVisArrayWrapper::kVertexes, square(40, 0, 64, 64));
    const auto corner = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 10, 10));
    w.withU8(kMrHLRStencil, 1).color(255, 0, 0);
    w.enableArray(kArrVertexes, left).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, 7).enableArray(kArrVertexes, middle).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, ~std::uint64_t(0)).enableArray(kArrVertexes, right).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, 9).color(0, 0, 255).enableArray(kArrVertexes, corner).drawArrays(kPrimTriangles, 0, 6);
  }
  begin();
  reader.play(&c, false, false);
  EXPECT_EQ(reader.top(), reader.base());
  end();
  EXPECT_TRUE(near(pixel(15, 32), kRed));
  EXPECT_TRUE(near(pixel(30, 32), kGreen));
  EXPECT_TRUE(near(pixel(52, 32), kRed));
  EXPECT_TRUE(near(pixel(5, 5), kRed));
}

// A lit material, white unless given its own diffuse colour.
HxSrRndMaterialEntry litEntry(float r, float g, float b)
{
  HxSrRndMaterialEntry entry;
  entry.block[4] = r, entry.block[5] = g, entry.block[6] = b;
  entry.block[7] = 1;
  entry.block[11] = 50;
  return entry;
}

// A style record applies the material in force again under the settings it leaves in force:
// a style that lights without materials draws the next faces in the default material, which
// stays applied after its pop until the metafile names its material again.
TEST_F(ReaderRenderStatesTest, VisualStyleRecordsApplyTheMaterialAgainUnderTheirSettings)
{
  owner.materials[0] = litEntry(1, 1, 1);
  owner.materials[7] = litEntry(0, 0, 1);
  owner.styles[4] = settings({kDrawLighting});
  persistent.renderSettings = settings({kDrawLighting, kDrawMaterials});
  lightStraightAtFaces(1);
  HxSrVisFlatMetafileContainer c;
  {
    RecordWriter w(c);
    const auto left = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 20, 64));
    const auto middle = w.floats(HxSrVisArrayWrapper::kVertexes, square(20, 0, 40, 64));
    const auto right = w.floats(HxSrVisArrayWrapper::kVertexes, square(40, 0, 64, 64));
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normalsUp(6));
    w.color(255, 0, 0).withU8(kMrEnableOpt, kAttrLighting).withU64(kMrMaterial, 7).enableArray(kArrPrimaryNormals, n);
    w.enableArray(kArrVertexes, left).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, 4).enableArray(kArrVertexes, middle).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, ~std::uint64_t(0)).withU64(kMrMaterial, 7);
    w.enableArray(kArrVertexes, right).drawArrays(kPrimTriangles, 0, 6);
  }
  begin();
  reader.play(&c, false, false);
  end();
  EXPECT_EQ(owner.askedMaterials, (std::vector<std::uint64_t>{7, 0, 0, 7}));
  EXPECT_TRUE(near(pixel(10, 32), kBlue));
  EXPECT_TRUE(near(pixel(30, 32), kWhite)) << "the default material under the style";
  EXPECT_TRUE(near(pixel(52, 32), kBlue)) << "the metafile's material named again after the pop";
}

// Geometry types are drawn as the settings in force allow: faces (type 3) need "3d facets", so a
// style without them leaves the faces after its push out, and its pop brings them back.
TEST_F(ReaderRenderStatesTest, AStylesSettingsDecideWhichGeometryTypesAreDrawn)
{
  Settings::Ptr wireframe = settings({});
  wireframe->setOption(k3dFacets, false);
  owner.styles[4] = wireframe;
  HxSrVisFlatMetafileContainer c;
  {
    RecordWriter w(c);
    const auto left = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 64));
    const auto right = w.floats(HxSrVisArrayWrapper::kVertexes, square(32, 0, 64, 64));
    w.withU8(kMrGeomMarker, 3).color(255, 0, 0);
    w.withU64(kMrVisualStyle, 4).enableArray(kArrVertexes, left).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, ~std::uint64_t(0)).enableArray(kArrVertexes, right).drawArrays(kPrimTriangles, 0, 6);
  }
  begin();
  reader.play(&c, false, false);
  end();
  EXPECT_TRUE(near(pixel(16, 32), kBlack)) << "faces left out under the style";
  EXPECT_TRUE(near(pixel(48, 32), kRed)) << "faces drawn again after its pop";
}

// Intersection geometry (type 12) is drawn under the intersections pass of the settings, here
// in the pass's edge colour; the next geometry marker leaves the pass. Without the pass the
// settings leave intersections out.
TEST_F(ReaderRenderStatesTest, IntersectionGeometryIsDrawnUnderTheIntersectionsPass)
{
  HxSrVisFlatMetafileContainer c;
  {
    RecordWriter w(c);
    const auto left = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 64));
    const auto right = w.floats(HxSrVisArrayWrapper::kVertexes, square(32, 0, 64, 64));
    w.color(255, 0, 0).withU8(kMrGeomMarker, 12).enableArray(kArrVertexes, left).drawArrays(kPrimTriangles, 0, 6);
    w.withU8(kMrGeomMarker, 3).enableArray(kArrVertexes, right).drawArrays(kPrimTriangles, 0, 6);
  }
  begin();
  reader.play(&c, false, false);
  end();
  EXPECT_TRUE(near(pixel(16, 32), kBlack)) << "no intersections without the pass";
  EXPECT_TRUE(near(pixel(48, 32), kRed));

  Settings::Ptr pass = settings({kIntersectionGeometry, kEdgesColorOverride});
  pass->setColor(Settings::kEdgesColor, {Settings::kColorSourceRgba, 0xFF00FF00u});
  Settings::Ptr withPass = settings({});
  withPass->setNextPass(Settings::kMultiPassIntersections, pass, kRSReactorsSkip);
  persistent.renderSettings = withPass;
  clear(0, 0, 0);
  begin();
  reader.play(&c, false, false);
  EXPECT_EQ(reader.top(), reader.base()) << "the pass is left at the faces' marker";
  end();
  EXPECT_TRUE(near(pixel(16, 32), kGreen));
  EXPECT_TRUE(near(pixel(48, 32), kRed));
}

// A style that colours highlighted faces in a pass of its own pushes its settings on layer 1
// while highlighting is on; the transition of that push is kept for the next one.
TEST_F(ReaderRenderStatesTest, HighlightingPushesTheStylesOwnSettingsOnLayerOne)
{
  HxSrVisFlatMetafileContainer faces;
  redFaces(faces);
  Reader::HighlightingStyle style;
  style.flags = 0x18 | 0x200; // faces drawn, highlighted ones coloured in a pass of their own
  style.faces = {0x5, 0x00FF00, 0};
  std::vector<const Settings*> madeFrom;
  style.makeSettings = [&madeFrom](const Settings& base) {
    madeFrom.push_back(&base);
    return facesColored(0xFF00FF00u);
  };
  Reader::HighlightingStyle fading = style;
  fading.flags = 0x18; // coloured by fading: nothing to push
  ASSERT_TRUE(style.drawsWithSettings());
  ASSERT_FALSE(fading.drawsWithSettings());

  begin();
  reader.setSelectionStyle(&style, false);
  reader.play(&faces, true, false);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
  ASSERT_NE(reader.top(), reader.base());
  EXPECT_EQ(reader.top()->layer, 1);
  ASSERT_EQ(madeFrom.size(), 1u);
  EXPECT_EQ(madeFrom[0], persistent.renderSettings.get());
  const HxSrRndRenderSettings::TransitionPtr first = style.transition;
  ASSERT_TRUE(first);

  reader.play(&faces, false, false);
  EXPECT_EQ(reader.top(), reader.base());
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  // Highlighted again over the same settings: nothing is made or computed anew.
  reader.play(&faces, true, false);
  EXPECT_EQ(madeFrom.size(), 1u);
  EXPECT_EQ(style.transition, first);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
  reader.play(&faces, false, false);

  reader.setSelectionStyle(&fading, false);
  reader.play(&faces, true, false);
  EXPECT_EQ(reader.top(), reader.base());
  end();
  EXPECT_EQ(reader.top(), reader.base());
}

// A style given while highlighting is on takes over at once: what the old one pushed goes,
// and the highlighted draws that follow show the new one.
TEST_F(ReaderRenderStatesTest, AStyleGivenWhileHighlightedReplacesTheOneInForceAtOnce)
{
  HxSrVisFlatMetafileContainer faces;
  redFaces(faces);
  Reader::HighlightingStyle pushing;
  pushing.flags = 0x18 | 0x200; // highlighted faces coloured in a pass of their own
  pushing.faces = {0x5, 0x00FF00, 0};
  pushing.makeSettings = [](const Settings&) { return facesColored(0xFF00FF00u); };
  Reader::HighlightingStyle fading;
  fading.flags = 0x18; // coloured by fading
  fading.faces = {0x5, 0xFFFF00, 0};

  begin();
  reader.setSelectionStyle(&pushing, false);
  reader.play(&faces, true, false);
  ASSERT_NE(reader.top(), reader.base());
  reader.setSelectionStyle(&fading, false);
  EXPECT_EQ(reader.top(), reader.base()) << "the replaced style's settings are popped";
  reader.play(&faces, true, false);
  EXPECT_TRUE(near(pixel(32, 32), kRed)) << "the old style's green is gone";
  // A delayed style waits for the next marker change; the end of the pass drops it.
  reader.setSelectionStyle(&pushing, true);
  reader.play(&faces, true, false);
  EXPECT_EQ(reader.top(), reader.base());
  end();
  EXPECT_EQ(reader.top(), reader.base());
}

} // namespace
