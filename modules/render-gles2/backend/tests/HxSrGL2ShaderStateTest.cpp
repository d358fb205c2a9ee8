/*
 * Follows values and vertex arrays from the shader state into real GL programs. A typical test
 * stores uniform values, names an option set on the runtime and calls exchangeProgram, which puts
 * the matching program in use and sends it what it lacks. The result is then checked from two
 * sides: the context counts the uploads per location, and GL is asked for the value the program
 * really holds. Further tests cover draw validation, the saving and restoring of bound arrays, and
 * the reset and end of a pass.
 */
#include "GlTestContext.h"
#include "ShaderOptionBits.h"
#include "ShaderStateTestFixture.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "gl/GLES2Loader.h"
#include "kit/HxRxObjectImpl.h"
#include "shaders/HxSrGL2ShaderState.h"
#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "shaders/HxSrRndColorPreprocessor.h"
#include "shaders/HxSrRndNoGLUniformStates.h"

// Has to come before the GL headers, which declare the prototypes of the extension functions only
// when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>

using G = HxSrGL2ScGeneratedShaders;

namespace {

// The real GL function interface, counting the uniform uploads per location.
class CountingContext : public HxGLES2LocalContextImpl
{
public:
  // Counts the call and then passes it on, so the value still reaches GL and can be read back.
  // Three kinds of upload are counted, this one and the two below; others do not show up in
  // total().
  void noglUniformMatrix4fv(int l, int c, Boolean t, const float* v) const override
  {
    ++uploads[l];
    HxGLES2LocalContextImpl::noglUniformMatrix4fv(l, c, t, v);
  }
  void noglUniform4fv(int l, int c, const float* v) const override
  {
    ++uploads[l];
    HxGLES2LocalContextImpl::noglUniform4fv(l, c, v);
  }
  void noglUniform1iv(int l, int c, const int* v) const override
  {
    ++uploads[l];
    HxGLES2LocalContextImpl::noglUniform1iv(l, c, v);
  }
  int total() const
  {
    int sum = 0;
    for (const auto& [location, count] : uploads)
      sum += count;
    return sum;
  }
  // Mutable because the overridden calls are const. The key is the location alone, and two
  // programs may use the same numbers, so tests clear the map before the step they want to
  // measure.
  mutable std::map<int, int> uploads;
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Inverts colours and scales materials by 2 while switched on.
class InvertingPreprocessor : public HxSrRndColorPreprocessor
{
public:
  bool colorModificationActive() const override { return active; }
  bool materialModificationActive() const override { return active; }
  void preprocessColor(float rgba[4]) const override
  {
    // Alpha is left as it is: red (1, 0, 0, 1) becomes (0, 1, 1, 1).
    for (int i = 0; i < 3; ++i)
      rgba[i] = 1.0f - rgba[i];
  }
  void preprocessMaterial(float m[16]) const override
  {
    for (int i = 0; i < 16; ++i)
      m[i] *= 2.0f;
  }
  // Switches colours and materials together. It is a plain field, so nobody is told when it
  // changes; values already sent stay in the program until they are sent again.
  bool active = false;
};

} // namespace

class HxSrGL2ShaderStateTest : public ShaderStateTestFixture<CountingContext>
{};

TEST_F(HxSrGL2ShaderStateTest, ExchangeSendsOnlyWhatChangedSinceAProgramLastReceivedIt)
{
  const float red[4] = {1, 0, 0, 1};
  uniforms.setFloats(G::u_XformMatrix, kIdentity, 16);
  uniforms.setFloats(G::u_ColorVec, red, 4);
  const std::uint64_t plainOptions = bits({G::desktop});
  const std::uint64_t texturedOptions = bits({G::desktop, G::texture});
  const int unit = 3;
  // Set before any program exists. The plain program does not use the texture unit, which is why
  // the first exchange sends two of the three stored values.
  uniforms.setInts(G::u_TextureUnit, &unit, 1);

  runtime.setCurrentOptions(plainOptions);
  shaderState.exchangeProgram();
  auto* plain = shaderState.program();
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(plain->linked());
  GLint current = 0;
  // Asks GL itself, so the check does not depend on what the shader state believes to be current.
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(GLuint(current), plain->program);
  EXPECT_EQ(gl->total(), 2) << "the transform and the colour";
  float color[4] = {};
  glGetUniformfv(plain->program, plain->uniformLocations[G::u_ColorVec], color);
  EXPECT_FLOAT_EQ(color[0], 1.0f);
  EXPECT_EQ(base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange, 0);

  gl->uploads.clear();
  shaderState.exchangeProgram();
  EXPECT_EQ(gl->total(), 0) << "same options: nothing is sent";

  runtime.setCurrentOptions(texturedOptions);
  shaderState.exchangeProgram();
  auto* textured = shaderState.program();
  ASSERT_NE(textured, plain);
  // Transform, colour and texture unit: none has changed since the last exchange, but this program
  // has not received them yet.
  EXPECT_EQ(gl->total(), 3) << "a new program receives every value it uses";

  const float blue[4] = {0, 0, 1, 1};
  uniforms.setFloats(G::u_ColorVec, blue, 4); // sent at once to the current program
  // Cleared after blue was sent to the textured program, so the count below holds just what the
  // return to the plain program costs.
  gl->uploads.clear();
  runtime.setCurrentOptions(plainOptions);
  shaderState.exchangeProgram();
  EXPECT_EQ(gl->total(), 1) << "back to the first program: only the changed colour";
  EXPECT_EQ(gl->uploads[plain->uniformLocations[G::u_ColorVec]], 1);
  glGetUniformfv(plain->program, plain->uniformLocations[G::u_ColorVec], color);
  EXPECT_FLOAT_EQ(color[2], 1.0f);
}

TEST_F(HxSrGL2ShaderStateTest, DrawValidationChecksArrayLengths)
{
  runtime.setCurrentOptions(bits({G::desktop, G::colors}));
  shaderState.exchangeProgram();
  ASSERT_NE(shaderState.program(), nullptr);
  // Room for 15 vertices of four floats, so the highest vertex a draw may touch is number 14.
  std::vector<float> positions(15 * 4), colors(15 * 4);
  base.bindArray(G::a_VertPosition, {positions.data(), 4, positions.size()});
  base.bindArray(G::a_VertColor, {colors.data(), 4, colors.size()});
  // Starting at 10, five vertices reach up to number 14, which just fits. With 14 colours bound
  // instead, the same draw runs one vertex past the end.
  EXPECT_TRUE(shaderState.validateDrawArrays(GL_TRIANGLES, 10, 5));
  base.bindArray(G::a_VertColor, {colors.data(), 4, 14 * 4});
  EXPECT_FALSE(shaderState.validateDrawArrays(GL_TRIANGLES, 10, 5));
  // Three indices are drawn, but it is the largest of them that counts: 14 needs 15 vertices in
  // every array the program reads.
  const std::uint16_t indices[] = {0, 14, 3};
  EXPECT_FALSE(shaderState.validateDrawElements(GL_TRIANGLES, 3, indices, 3, 0));
  base.bindArray(G::a_VertColor, {colors.data(), 4, colors.size()});
  EXPECT_TRUE(shaderState.validateDrawElements(GL_TRIANGLES, 3, indices, 3, 0));
  // Starting at index 1, three indices would need a list of four.
  EXPECT_FALSE(shaderState.validateDrawElements(GL_TRIANGLES, 3, indices, 3, 1)) << "too few indices";
  base.unbindArray(G::a_VertColor);
  EXPECT_FALSE(shaderState.validateDrawArrays(GL_TRIANGLES, 0, 3)) << "an attribute without an array";

  // Validation goes by the attributes of the program in use, so the new options take effect here
  // only after the exchange. No normals are bound in this test.
  runtime.setCurrentOptions(bits({G::desktop, G::lighting, G::combinedLighting}));
  shaderState.exchangeProgram();
  EXPECT_TRUE(shaderState.validateDrawArrays(GL_TRIANGLES, 0, 3)) << "combined lighting draws without normals";
  runtime.setCurrentOptions(bits({G::desktop, G::lighting}));
  shaderState.exchangeProgram();
  EXPECT_FALSE(shaderState.validateDrawArrays(GL_TRIANGLES, 0, 3));
}

TEST_F(HxSrGL2ShaderStateTest, UniformVectorsAndSamplersOfAProgram)
{
  runtime.setCurrentOptions(bits({G::desktop}));
  shaderState.exchangeProgram();
  auto* program = shaderState.program();
  ASSERT_NE(program, nullptr);
  // The usage mask is overwritten by hand, so the counts below rest on these two uniforms and not
  // on what the shader source happens to use.
  program->usages.uniforms = (std::uint64_t(1) << G::u_Lights) | (std::uint64_t(1) << G::u_XformMatrix);
  // The two results differ by the lights alone: 12 vectors with them and 4 without, so the lights
  // take 8 and the matrix takes 4.
  EXPECT_EQ(shaderState.calcUniformVectors(true, false, nullptr), 12u);
  EXPECT_EQ(shaderState.calcUniformVectors(true, true, nullptr), 4u) << "no values: light arrays count 0";
  program->usages.uniforms = (std::uint64_t(1) << G::u_SphereMapUnits) | (std::uint64_t(1) << G::u_TextureUnit);
  // One uniform can stand for several samplers: the two bits set here come to seven.
  EXPECT_EQ(shaderState.calcSamplers(true, false, nullptr), 7u);
  EXPECT_EQ(shaderState.uniformsSendMask() & (std::uint64_t(1) << G::u_ColorModValue), 0u);
  EXPECT_NE(shaderState.uniformsSendMask() & (std::uint64_t(1) << G::u_ColorModState), 0u);
  EXPECT_EQ(shaderState.getAttribPos(G::a_VertPosition), 0);
  // An attribute that the program does not have answers -1, as a GL location query does.
  EXPECT_EQ(shaderState.getAttribPos(G::a_Selection), -1);
}

TEST_F(HxSrGL2ShaderStateTest, ColourAndMaterialGoThroughTheModifiersWhileTheyAreActive)
{
  InvertingPreprocessor preprocessor;
  uniforms.setColorPreprocessor(&preprocessor);
  const float red[4] = {1, 0, 0, 1};
  uniforms.setFloats(G::u_XformMatrix, kIdentity, 16);
  // The identity serves as a material here because its ones make the scaling by 2 easy to see.
  uniforms.setFloats(G::u_Material, kIdentity, 16);
  uniforms.setFloats(G::u_ColorVec, red, 4);
  runtime.setCurrentOptions(bits({G::desktop, G::lighting}));
  shaderState.exchangeProgram();
  auto* program = shaderState.program();
  ASSERT_NE(program, nullptr);
  // A location of -1 would make the read-back below fail in GL, so the test stops here if the lit
  // program dropped the material.
  ASSERT_NE(program->uniformLocations[G::u_Material], -1);
  float color[4] = {}, material[16] = {};
  glGetUniformfv(program->program, program->uniformLocations[G::u_ColorVec], color);
  EXPECT_FLOAT_EQ(color[0], 1.0f) << "no modification active: the colour as it is";

  preprocessor.active = true;
  // Both values are sent by hand, because turning the preprocessor on changes no stored value and
  // so gives no reason for an upload.
  uniforms.sendColor(true);
  uniforms.upload(G::u_Material);
  glGetUniformfv(program->program, program->uniformLocations[G::u_ColorVec], color);
  glGetUniformfv(program->program, program->uniformLocations[G::u_Material], material);
  EXPECT_FLOAT_EQ(color[0], 0.0f);
  EXPECT_FLOAT_EQ(color[1], 1.0f);
  EXPECT_FLOAT_EQ(color[3], 1.0f);
  EXPECT_FLOAT_EQ(material[0], 2.0f);
  // The modifiers must work on a copy. If the stored red were inverted in place, the next upload
  // would turn it back.
  EXPECT_EQ(uniforms.floats(G::u_ColorVec)[0], 1.0f) << "the held value stays unmodified";
}

// The material is set in place by its users, so applying it always moves its version; the
// current program then receives it once, forced or not, and a program that missed it gets it
// at its next exchange.
TEST_F(HxSrGL2ShaderStateTest, AnAppliedMaterialReachesTheCurrentProgramOnce)
{
  uniforms.setFloats(G::u_XformMatrix, kIdentity, 16);
  uniforms.setFloats(G::u_Material, kIdentity, 16);
  const std::uint64_t lit = bits({G::desktop, G::lighting});
  runtime.setCurrentOptions(lit);
  shaderState.exchangeProgram();
  auto* program = shaderState.program();
  ASSERT_NE(program, nullptr);
  const int location = program->uniformLocations[G::u_Material];
  ASSERT_NE(location, -1);
  for (const bool force : {false, true}) {
    gl->uploads.clear();
    // Read before the call, since the check is on the step of one and not on an absolute number.
    const std::uint32_t version = uniforms.version(G::u_Material);
    uniforms.applyMaterial(force);
    EXPECT_EQ(uniforms.version(G::u_Material), version + 1) << "force " << force;
    EXPECT_EQ(gl->uploads[location], 1) << "force " << force;
    // Together with the check above, this shows that the material was sent once and that no other
    // uniform went with it.
    EXPECT_EQ(gl->total(), 1) << "force " << force;
  }

  runtime.setCurrentOptions(bits({G::desktop}));
  shaderState.exchangeProgram();
  uniforms.applyMaterial(true); // the unlit program has no material: nothing is sent
  // Clears the map while the unlit program is current, so the upload counted below can come only
  // from the exchange back to the lit one.
  gl->uploads.clear();
  runtime.setCurrentOptions(lit);
  shaderState.exchangeProgram();
  EXPECT_EQ(gl->uploads[location], 1) << "the lit program catches up on its exchange";
}

TEST_F(HxSrGL2ShaderStateTest, TheLightGroupReachesAProgramWhateverChangedAndWhoeverHoldsTheValues)
{
  float lights[16] = {};
  lights[3] = 1.0f; // a distant light
  const float dark[4] = {0, 0, 0, 1}, grey[4] = {0.4f, 0.4f, 0.4f, 1};
  uniforms.setFloats(G::u_XformMatrix, kIdentity, 16);
  uniforms.setFloats(G::u_Lights, lights, 16);
  uniforms.setFloats(G::u_AmbientLight, dark, 4);
  runtime.setValueInt(G::numLights, 1);
  const std::uint64_t plainOptions = bits({G::desktop}), litOptions = bits({G::desktop, G::lighting});
  // Goes through the plain program first, because an exchange with unchanged options sends
  // nothing. That way the lit program is really put in use again and gets the chance to catch up.
  auto bindLit = [&] {
    runtime.setCurrentOptions(plainOptions);
    shaderState.exchangeProgram();
    runtime.setCurrentOptions(litOptions);
    shaderState.exchangeProgram();
    return shaderState.program();
  };
  auto* lit = bindLit();
  ASSERT_NE(lit, nullptr);
  ASSERT_NE(lit->uniformLocations[G::u_AmbientLight], -1);
  float held[16] = {};

  // The ambient light alone changes while another program is current.
  runtime.setCurrentOptions(plainOptions);
  shaderState.exchangeProgram();
  // The lights keep their version here, so a check that looked at them alone would leave the lit
  // program with the dark ambient colour.
  uniforms.setFloats(G::u_AmbientLight, grey, 4);
  bindLit();
  glGetUniformfv(lit->program, lit->uniformLocations[G::u_AmbientLight], held);
  EXPECT_FLOAT_EQ(held[0], 0.4f);

  // New states (a new context's) count their versions from the start again, as the old did.
  HxSrRndNoGLUniformStates fresh{base, ~std::uint64_t(0)};
  base.setUniformStates(&fresh);
  runtime.setCurrentOptions(plainOptions);
  shaderState.exchangeProgram();
  lights[8] = 0.5f;
  fresh.setFloats(G::u_XformMatrix, kIdentity, 16);
  fresh.setFloats(G::u_Lights, lights, 16);
  fresh.setFloats(G::u_AmbientLight, dark, 4);
  bindLit();
  glGetUniformfv(lit->program, lit->uniformLocations[G::u_Lights], held);
  EXPECT_FLOAT_EQ(held[8], 0.5f) << "the new light colour";
  glGetUniformfv(lit->program, lit->uniformLocations[G::u_AmbientLight], held);
  // Back from 0.4 to 0, so the ambient colour of the new states has replaced the grey one too.
  EXPECT_FLOAT_EQ(held[0], 0.0f);
  // The new states are local to this test, so the base has to point at the fixture's own again
  // before they are destroyed.
  base.setUniformStates(&uniforms);
}

#include "shaders/HxSrRndNoGLShaderStateArraysSaver.h"

namespace {

// Reads the switch from GL and not from the shader state, so the tests see what a draw would
// really use.
bool attribArrayEnabled(int location)
{
  GLint enabled = 0;
  glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
  return enabled != 0;
}

} // namespace

TEST_F(HxSrGL2ShaderStateTest, ArraysSaverSetsArraysAsideAndGivesThemBackAlsoWhenTheDrawThrows)
{
  runtime.setCurrentOptions(bits({G::desktop, G::colors}));
  shaderState.exchangeProgram();
  auto* program = shaderState.program();
  ASSERT_NE(program, nullptr);
  const int colorLocation = base.attribLocation(G::a_VertColor);
  ASSERT_GE(colorLocation, 0);
  std::vector<float> positions(12), colors(16), own(12);
  base.bindArray(G::a_VertPosition, {positions.data(), 3, positions.size()});
  base.bindArray(G::a_VertColor, {colors.data(), 4, colors.size()});
  // Binding an array records it; this call hands it to GL, and the check below relies on it having
  // enabled the location.
  base.setAttribute(G::a_VertPosition);
  base.setAttribute(G::a_VertColor);
  ASSERT_TRUE(attribArrayEnabled(colorLocation));
  try {
    // The mask has one bit for each attribute to keep. Position is kept, and the colour array is
    // set aside until the saver goes out of scope.
    HxSrRndNoGLShaderStateArraysSaver saver(base, 1u << G::a_VertPosition);
    EXPECT_EQ(base.array(G::a_VertPosition).data, positions.data()) << "kept";
    EXPECT_EQ(base.array(G::a_VertColor).data, nullptr) << "set aside";
    EXPECT_FALSE(attribArrayEnabled(colorLocation)) << "and switched off";
    // Even the kept attribute is bound anew, so the checks after the block show that position is
    // restored as well.
    base.bindArray(G::a_VertPosition, {own.data(), 3, own.size()});
    base.bindArray(G::a_Normal, {own.data(), 3, own.size()});
    // Leaving the block by an exception destroys the saver before the handler is entered, so what
    // follows sees the restored arrays.
    throw std::runtime_error("draw failed");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(base.array(G::a_VertPosition).data, positions.data());
  EXPECT_EQ(base.array(G::a_VertColor).data, colors.data());
  EXPECT_EQ(base.array(G::a_Normal).data, nullptr) << "what the draw bound goes with it";
  EXPECT_TRUE(attribArrayEnabled(colorLocation)) << "enabled again at the program in force";
  // The vectors end with this test, so the arrays that point into them are taken out of the base
  // first.
  base.unbindArray(G::a_VertPosition);
  base.unbindArray(G::a_VertColor);
}

// A plain TEST without the GL fixture: the base gets a null pointer as its second argument, and
// the calls below concern just the stored entry.
TEST(HxSrRndNoGLBaseShaderStateArrays, AnAttributesEntryAnswersItsSizesTypeAndBinding)
{
  HxSrGL2ScShadersRuntime runtime;
  HxSrRndNoGLBaseShaderState base{runtime, nullptr};
  const std::uint8_t bytes[8] = {};
  struct Case
  {
    std::uint32_t type;
    // The size of the type as a power of two: 0 for one byte, 1 for two, 2 for four and 3 for
    // eight.
    unsigned shift;
    std::uint32_t buffer;
  };
  const Case cases[] = {{GL_UNSIGNED_BYTE, 0, 0}, {GL_SHORT, 1, 0}, {GL_FLOAT, 2, 7}, {GL_DOUBLE, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    HxSrRndNoGLBaseShaderState::VertexArray array;
    array.data = bytes;
    array.components = 2;
    // Counts values, not bytes. Six floats give 6 << 2 = 24 bytes, and six doubles give 48.
    array.dataSize = 6;
    array.type = c.type;
    array.buffer = c.buffer;
    base.bindArray(G::a_TexCoord, array);
    EXPECT_EQ(base.getAttribPointer(G::a_TexCoord), bytes);
    EXPECT_EQ(base.getAttribDataSize(G::a_TexCoord), 6u);
    EXPECT_EQ(base.getAttribTypeSize(G::a_TexCoord), c.shift);
    EXPECT_EQ(base.getAttribSize(G::a_TexCoord), std::size_t(6) << c.shift) << "bytes";
    EXPECT_EQ(base.getAttribDataType(G::a_TexCoord), c.type);
    EXPECT_EQ(base.getAttribBinding(G::a_TexCoord), c.buffer);
    // Buffer 0 means that no buffer is bound, which is GL's own convention.
    EXPECT_EQ(base.hasAttribBinding(G::a_TexCoord), c.buffer != 0);
  }
  base.unbindArray(G::a_TexCoord);
  EXPECT_EQ(base.getAttribPointer(G::a_TexCoord), nullptr);
  EXPECT_FALSE(base.hasAttribBinding(G::a_TexCoord));
}

// A pass starts from the runtime's default options with combined lighting and fading off: the
// program in use stays when it is the default one. It ends with no program in use.
TEST_F(HxSrGL2ShaderStateTest, ResetGoesBackToTheDefaultProgramAndFinalizeLeavesNone)
{
  // Both are switched on first, so that the zeros found after reset can only have come from it.
  const int on = 1;
  uniforms.setInts(G::u_Lighting, &on, 1);
  uniforms.setInts(G::u_Fading, &on, 1);
  // Differs from the default set by desktop, so the reset has to ask for an exchange.
  runtime.setCurrentOptions(runtime.getOptionsDefault() | bits({G::desktop}));
  shaderState.exchangeProgram();
  ASSERT_NE(base.program(), nullptr);
  base.reset();
  EXPECT_EQ(runtime.currentOptions(), runtime.getOptionsDefault());
  EXPECT_NE(base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange, 0) << "other options: exchanged";
  EXPECT_EQ(uniforms.ints(G::u_Lighting), std::vector<int>{0});
  EXPECT_EQ(uniforms.ints(G::u_Fading), std::vector<int>{0});

  // Carries out the pending exchange. The second reset then finds the default program in use and
  // must neither replace it nor ask for another exchange.
  shaderState.exchangeProgram();
  auto* defaults = base.program();
  base.reset();
  EXPECT_EQ(base.program(), defaults);
  EXPECT_EQ(base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange, 0) << "the default program stays";

  base.finalize();
  EXPECT_EQ(base.program(), nullptr);
  // Starts at -1, so a query that wrote nothing could not pass for the expected 0.
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0);
}
