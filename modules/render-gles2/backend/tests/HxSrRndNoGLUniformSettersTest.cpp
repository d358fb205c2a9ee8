#include "GlTestContext.h"
#include "ShaderOptionBits.h"
#include "ShaderStateTestFixture.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gl/GLES2Loader.h"
#include "kit/HxRxObjectImpl.h"
#include "shaders/HxSrGL2ShaderState.h"
#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "shaders/HxSrRndNoGLUniformStates.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <functional>
#include <vector>

using G = HxSrGL2ScGeneratedShaders;

namespace {

// The real GL interface, counting every uniform call.
class CountingContext : public HxGLES2LocalContextImpl
{
public:
  void noglUniform2fv(int l, int c, const float* v) const override
  {
    ++calls;
    HxGLES2LocalContextImpl::noglUniform2fv(l, c, v);
  }
  void noglUniform2f(int l, float x, float y) const override
  {
    ++calls;
    HxGLES2LocalContextImpl::noglUniform2f(l, x, y);
  }
  mutable int calls = 0;
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

class HxSrRndNoGLUniformSettersTest : public ShaderStateTestFixture<CountingContext>
{};

TEST_F(HxSrRndNoGLUniformSettersTest, EachSetterStoresTheValueItsUniformDeclares)
{
  const unsigned char dash[4] = {255, 0, 51, 255}, gap[4] = {0, 102, 0, 0};
  const unsigned char green[4] = {0, 255, 0, 128};
  const float fading[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  struct Case
  {
    const char* name;
    std::function<void()> set;
    G::Uniform uniform;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"viewport of no size", [&] { uniforms.setViewportDims(0, 0); }, G::u_ViewportDims, {1, 1}},
      {"viewport", [&] { uniforms.setViewportDims(200, 50); }, G::u_ViewportDims, {0.005f, 0.02f}},
      {"window", [&] { uniforms.setWindowDims(400, -3); }, G::u_WindowDims, {0.0025f, 1}},
      {"colour", [&] { uniforms.setColor(green); }, G::u_ColorVec, {0, 1, 0, 128 / 255.0f}},
      {"back faces",
       [&] { uniforms.setBackFaceColor(0x80FF0033u); },
       G::u_BackFaceColor,
       {51 / 255.0f, 0, 1, 128 / 255.0f}},
      {"fading", [&] { uniforms.setFadingColor(fading); }, G::u_FadingColor, {0.1f, 0.2f, 0.3f, 0.4f}},
      {"stipple colours",
       [&] { uniforms.setStipplingPattern(dash, gap); },
       G::u_StippleColor,
       {1, 0, 0.2f, 1, 0, 0.4f, 0, 0}},
      {"stipple size", [&] { uniforms.setStipplingState(32, 8, true, false); }, G::u_StippleSize, {32, 8, 1, 0}},
      {"view",
       [&] {
         uniforms.setViewPosition(HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), HxGeVector3d(0, 0, 1),
                                  HxGePoint3d(5, 6, 7), 20, 10, true);
       },
       G::u_ViewPosition,
       {1, 0, 0, 20, 0, 1, 0, 10, 0, 0, 1, 0, 5, 6, 7, 1}},
      {"fog plane through the eye",
       [&] { uniforms.setFogEffect(HxGePoint3d(0, 0, 4), HxGeVector3d(0, 0, 1), 0xFF0000FFu, 1, 2, 3, 4); },
       G::u_FogEffect,
       {0, 0, 1, -4, 1, 2, 3, 4, 1, 0, 0, 1}},
      {"blur", [&] { uniforms.setTextureBlur(0, 1); }, G::u_TextureBlurDirection, {0, 1}},
  };
  for (const Case& c : cases) {
    c.set();
    const std::vector<float>& held = uniforms.floats(c.uniform);
    ASSERT_EQ(held.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < held.size(); ++i)
      EXPECT_FLOAT_EQ(held[i], c.expected[i]) << c.name << " [" << i << "]";
  }
  uniforms.setOITPostprocessSamplers(3, 4);
  uniforms.setSSAOSamplers(5, 6);
  EXPECT_EQ(uniforms.ints(G::u_OITAccumUnits), (std::vector<int>{3, 4}));
  EXPECT_EQ(uniforms.ints(G::u_SSAOTextureUnits), (std::vector<int>{5, 6}));
}

TEST_F(HxSrRndNoGLUniformSettersTest, TheNormalMatrixIsTheInverseTransposeUnlessTheModelMirrors)
{
  struct Case
  {
    const char* name;
    float model[16];
    float normal[9];
  };
  const Case cases[] = {
      {"scaled", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}, {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1}},
      {"sheared", {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, -1, 0, 0, 1, 0, 0, 0, 1}},
      {"mirrored", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {-1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"singular", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    uniforms.setModelMatrix(c.model);
    EXPECT_EQ(uniforms.floats(G::u_ModelMatrix), std::vector<float>(c.model, c.model + 16)) << c.name;
    const std::vector<float>& normal = uniforms.floats(G::u_NormalMatrix);
    ASSERT_EQ(normal.size(), 9u) << c.name;
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(normal[i], c.normal[i], 1e-6) << c.name << " [" << i << "]";
  }
}

TEST_F(HxSrRndNoGLUniformSettersTest, AnUnchangedValueIsNotSentAgainAndDirectSendersReachTheProgram)
{
  uniforms.setXform(kIdentity);
  runtime.setCurrentOptions(bits({G::desktop, G::fxaaEffect, G::texture}));
  shaderState.exchangeProgram();
  auto* program = shaderState.program();
  ASSERT_NE(program, nullptr);
  const int location = program->uniformLocations[G::u_ViewportDims];
  ASSERT_NE(location, -1);

  gl->calls = 0;
  uniforms.setViewportDims(640, 480);
  uniforms.setViewportDims(640, 480);
  EXPECT_EQ(gl->calls, 1) << "the same size twice is sent once";
  float held[2] = {};
  glGetUniformfv(program->program, location, held);
  EXPECT_FLOAT_EQ(held[0], 1.0f / 640);

  const std::uint32_t version = uniforms.version(G::u_ViewportDims);
  uniforms.setUniform2f(G::u_ViewportDims, 0.5f, 0.25f);
  glGetUniformfv(program->program, location, held);
  EXPECT_FLOAT_EQ(held[1], 0.25f) << "a direct send reaches GL";
  EXPECT_EQ(uniforms.version(G::u_ViewportDims), version) << "and leaves the held value's version";
  EXPECT_FLOAT_EQ(uniforms.floats(G::u_ViewportDims)[1], 1.0f / 480);

  uniforms.setUniform2f(G::u_CurrentPass, 1, 1); // not declared by this program: nothing is called
  EXPECT_EQ(gl->calls, 2);
}

TEST_F(HxSrRndNoGLUniformSettersTest, PlanesAreReplacedAndEmptiedAndTheMaterialAlwaysAdvances)
{
  const float planes[18] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  uniforms.setPlanes(planes, 2);
  EXPECT_EQ(uniforms.floats(G::u_SectionPlanes).size(), 18u);
  uniforms.setPlanes(nullptr, 0);
  EXPECT_TRUE(uniforms.floats(G::u_SectionPlanes).empty());

  uniforms.applyMaterial(false);
  EXPECT_EQ(uniforms.version(G::u_Material), 0u) << "no material held: nothing to send";
  uniforms.setFloats(G::u_Material, kIdentity, 16);
  const std::uint32_t version = uniforms.version(G::u_Material);
  uniforms.applyMaterial(false);
  EXPECT_EQ(uniforms.version(G::u_Material), version + 1) << "the same matrix, sent again";

  const int state[4] = {1, 0, 2, 0};
  const float value[4] = {0.5f, 0.5f, 0.5f, 1};
  uniforms.applyHwModifiersChange(state, value);
  EXPECT_EQ(uniforms.ints(G::u_ColorModState), std::vector<int>(state, state + 4));
  EXPECT_EQ(uniforms.floats(G::u_ColorModValue), std::vector<float>(value, value + 4));
}

// The light group moves as one: a new ambient colour with the same lights stores and advances
// it, no ambient with the same lights leaves it alone, and what is not given is emptied.
TEST_F(HxSrRndNoGLUniformSettersTest, TheLightGroupIsStoredWholeOnlyWhenAPartDiffers)
{
  const float grey[4] = {0.2f, 0.2f, 0.2f, 1}, dim[4] = {0.1f, 0.1f, 0.1f, 1};
  float lights[32] = {};
  lights[3] = lights[19] = 1;
  const float extended[32] = {1};
  const int units[2] = {3, 4};
  const float transforms[32] = {1, 0, 0, 0, 0, 1};
  uniforms.setLights(grey, lights, extended, 2, units, transforms);
  EXPECT_EQ(uniforms.floats(G::u_AmbientLight), std::vector<float>(grey, grey + 4));
  EXPECT_EQ(uniforms.floats(G::u_Lights).size(), 32u);
  EXPECT_EQ(uniforms.floats(G::u_ExtendedLights).size(), 32u);
  EXPECT_EQ(uniforms.ints(G::u_ShadowMapUnits), std::vector<int>(units, units + 2));
  const std::uint32_t version = uniforms.version(G::u_Lights);

  uniforms.setLights(nullptr, lights, extended, 2, units, transforms);
  EXPECT_EQ(uniforms.version(G::u_Lights), version) << "nothing differs";
  uniforms.setLights(grey, lights, extended, 2, units, transforms);
  EXPECT_EQ(uniforms.version(G::u_Lights), version) << "the same ambient colour";

  uniforms.setLights(dim, lights, extended, 2, units, transforms);
  EXPECT_EQ(uniforms.floats(G::u_AmbientLight), std::vector<float>(dim, dim + 4));
  EXPECT_EQ(uniforms.version(G::u_Lights), version + 1) << "a new ambient colour moves the group";

  uniforms.setLights(nullptr, lights, nullptr, 1, nullptr, nullptr);
  EXPECT_EQ(uniforms.floats(G::u_AmbientLight), std::vector<float>(dim, dim + 4)) << "no ambient keeps the old";
  EXPECT_EQ(uniforms.floats(G::u_Lights).size(), 16u);
  EXPECT_TRUE(uniforms.floats(G::u_ExtendedLights).empty());
  EXPECT_TRUE(uniforms.ints(G::u_ShadowMapUnits).empty());
  EXPECT_TRUE(uniforms.floats(G::u_ShadowMapTransforms).empty());
}
