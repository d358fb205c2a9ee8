#pragma once

#include "shaders/HxSrGL2ScGeneratedShaders.h"

#include <array>
#include <cstdint>
#include <vector>

class GLFunctions;
class HxGePoint3d;
class HxGeVector3d;
class HxSrRndColorPreprocessor;
class HxSrRndNoGLBaseShaderState;

// One link of the uniform-states chain: the current values of the uniforms it owns, with a
// version per uniform that changes whenever a setter changes the value. Programs remember the
// version they last received, so an exchange sends only what changed.
class HxSrRndNoGLUniformStates
{
public:
  using Uniform = HxSrGL2ScGeneratedShaders::Uniform;
  static constexpr unsigned kNumUniforms = HxSrGL2ScGeneratedShaders::kNumUniforms;

  // Programs built before keep the counters they received from an earlier state: their records
  // of the uniforms this state owns are cleared, so that its first values reach them.
  HxSrRndNoGLUniformStates(HxSrRndNoGLBaseShaderState& state, std::uint64_t ownership,
                           HxSrRndNoGLUniformStates* next = nullptr);

  bool owns(Uniform uniform) const { return (m_ownership >> uniform) & 1u; }
  HxSrRndNoGLUniformStates* next() const { return m_next; }
  std::uint32_t version(Uniform uniform) const { return m_versions[uniform]; }
  // Sets a uniform's change counter, as a restored state would have it.
  void setVersion(Uniform uniform, std::uint32_t version) { m_versions[uniform] = version; }

  // Store the value; when it differs from the one held, the version advances and the value is
  // sent at once to the current program when that program uses the uniform.
  void setFloats(Uniform uniform, const float* values, unsigned count);
  void setInts(Uniform uniform, const int* values, unsigned count);
  const std::vector<float>& floats(Uniform uniform) const { return m_floats[uniform]; }
  const std::vector<int>& ints(Uniform uniform) const { return m_ints[uniform]; }

  // The held value is to reach every program again although it did not change (what the
  // colour preprocessor makes of it did): the version advances and the current program gets it.
  void resend(Uniform uniform) { changed(uniform); }
  // Uploads the held value of one uniform (and of its companions) to the current program.
  void upload(Uniform uniform) const;
  // The light group (u_AmbientLight, u_Lights, u_ExtendedLights, u_ShadowMapUnits,
  // u_ShadowMapTransforms) and the colour; unless forced, only when the program lacks the version.
  void sendLights(bool force);
  void sendColor(bool force);
  // Sends the uniform unless the program already holds its current version.
  void sendIfChanged(Uniform uniform);
  // The colour and the material are sent through it while it reports a modification active.
  void setColorPreprocessor(const HxSrRndColorPreprocessor* preprocessor) { m_preprocessor = preprocessor; }

  // Cached setters: each computes the uniform's value from what its callers hold and stores it
  // as setFloats and setInts do, so only a change advances the version and reaches GL.
  void setXform(const float* matrix) { setFloats(HxSrGL2ScGeneratedShaders::u_XformMatrix, matrix, 16); }
  // The reciprocals of the size in pixels (at least one each way): shaders turn pixels into
  // window fractions with them.
  void setViewportDims(int width, int height);
  void setWindowDims(int width, int height);
  void setColor(const unsigned char* rgba);
  // Colours packed with red in the low byte and alpha in the high one.
  void setBackFaceColor(unsigned int rgba);
  void setFadingColor(const float* rgba);
  // The two colours of a stipple (dash and gap), four bytes each.
  void setStipplingPattern(const unsigned char* first, const unsigned char* second);
  void setStipplingState(int width, int height, bool first, bool second);
  // Rows: the view's x axis and field width, its y axis and field height, the direction towards
  // the viewer, the eye point and whether the view is in perspective.
  void setViewPosition(const HxGeVector3d& u, const HxGeVector3d& v, const HxGeVector3d& w, const HxGePoint3d& eye,
                       double width, double height, bool perspective);
  // The fog plane through the eye across the view direction, the fog's four values, its colour.
  void setFogEffect(const HxGePoint3d& eye, const HxGeVector3d& direction, unsigned int rgba, float f1, float f2,
                    float f3, float f4);
  // The model matrix (16 floats by columns) and the normal matrix it gives: the inverse
  // transpose of its upper 3 x 3 block, or the block itself when that mirrors or is singular.
  void setModelMatrix(const float* matrix);
  void setTextureBlur(float dx, float dy);
  void setOITPostprocessSamplers(int accumulation, int revealage);
  void setSSAOSamplers(int first, int second);
  void setSSAOProjection(const float* projection)
  {
    setFloats(HxSrGL2ScGeneratedShaders::u_SSAOProjection, projection, 16);
  }
  // The light group at once: the ambient colour (kept when none is given), `count` light blocks
  // of 16 floats, as many extended blocks, shadow-map units and shadow transforms, each empty
  // when not given. Nothing moves unless some part differs; then every part is stored and the
  // current program gets the whole group when it takes lights.
  void setLights(const float* ambient, const float* lights, const float* extendedLights, unsigned count,
                 const int* shadowUnits, const float* shadowTransforms);
  // Section planes of nine floats each; none empties the array.
  void setPlanes(const float* planes, unsigned count);
  // The material is treated as changed whatever it holds (its colours are set in place by the
  // reader); unless forced, a program holding the current version is not sent it again.
  void applyMaterial(bool force);
  // The hardware colour modifiers' mode words and colour, always sent together.
  void applyHwModifiersChange(const int* state, const float* value);

  // Direct senders to the current program, by uniform: nothing is stored, no version moves.
  void setUniformMatrix4(Uniform uniform, int count, const float* values) const;
  void setUniformMatrix3(Uniform uniform, int count, const float* values) const;
  void setUniform1i(Uniform uniform, int value) const;
  void setUniform1i(Uniform uniform, int count, const int* values) const;
  void setUniform4i(Uniform uniform, const int* values, int count = 1) const;
  void setUniform1f(Uniform uniform, float value) const;
  void setUniform1f(Uniform uniform, const float* values, int count) const;
  void setUniform2f(Uniform uniform, float x, float y) const;
  void setUniform2f(Uniform uniform, const float* values, int count = 1) const;
  void setUniform3f(Uniform uniform, float x, float y, float z) const;
  void setUniform3f(Uniform uniform, const float* values, int count = 1) const;
  void setUniform4f(Uniform uniform, float x, float y, float z, float w) const;
  void setUniform4f(Uniform uniform, const float* values, int count = 1) const;

private:
  bool isCurrentInProgram(Uniform uniform) const;
  void recordInProgram(Uniform uniform) const;
  void uploadOne(Uniform uniform) const;
  void changed(Uniform uniform);
  void advance(Uniform uniform);

  HxSrRndNoGLBaseShaderState& m_state;
  std::uint64_t m_ownership;
  HxSrRndNoGLUniformStates* m_next;
  std::array<std::vector<float>, kNumUniforms> m_floats;
  std::array<std::vector<int>, kNumUniforms> m_ints;
  std::array<std::uint32_t, kNumUniforms> m_versions{};
  const HxSrRndColorPreprocessor* m_preprocessor = nullptr;
};
