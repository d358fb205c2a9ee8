#include "shaders/HxSrRndNoGLUniformStates.h"
#include "shaders/HxSrRndColorPreprocessor.h"

#include <algorithm>

#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "srvis/GLFunctions.h"

using G = HxSrGL2ScGeneratedShaders;

namespace {

enum Form
{
  kMat4,
  kMat3,
  kVec4,
  kVec2,
  kFloat,
  kInt,
  kIVec4
};

// How each uniform is uploaded, by its GLSL type.
Form formOf(unsigned uniform)
{
  switch (uniform) {
  case G::u_XformMatrix:
  case G::u_TextureXformMatrix:
  case G::u_ShadowMapTransforms:
  case G::u_Material:
  case G::u_Lights:
  case G::u_ExtendedLights:
  case G::u_ExtendedMaterial:
  case G::u_ViewPosition:
  case G::u_ModelMatrix:
  case G::u_LayerTransforms:
  case G::u_SSAOProjection: return kMat4;
  case G::u_NormalMatrix:
  case G::u_NormalsColorMatrix:
  case G::u_SectionPlanes: return kMat3;
  case G::u_AmbientLight:
  case G::u_DepthSourcePosition:
  case G::u_ColorVec:
  case G::u_FogEffect:
  case G::u_SectionApplyRange:
  case G::u_BackFaceColor:
  case G::u_FadingColor:
  case G::u_StippleColor:
  case G::u_StippleSize:
  case G::u_ColorModValue:
  case G::u_CreaseFilter: return kVec4;
  case G::u_AntiAliasLevel:
  case G::u_FlattenRange:
  case G::u_ViewportDims:
  case G::u_TransparencyDiscardFunc:
  case G::u_WindowDims:
  case G::u_TextureBlurDirection: return kVec2;
  case G::u_VsmShadowsAmount:
  case G::u_OverhangLength:
  case G::u_JitterLength:
  case G::u_FlattenDepth: return kFloat;
  case G::u_ColorModState: return kIVec4;
  default: return kInt;
  }
}

int componentsOf(Form form)
{
  switch (form) {
  case kMat4: return 16;
  case kMat3: return 9;
  case kVec4:
  case kIVec4: return 4;
  case kVec2: return 2;
  default: return 1;
  }
}

} // namespace

HxSrRndNoGLUniformStates::HxSrRndNoGLUniformStates(HxSrRndNoGLBaseShaderState& state, std::uint64_t ownership,
                                                   HxSrRndNoGLUniformStates* next)
    : m_state(state), m_ownership(ownership), m_next(next)
{
  for (unsigned uniform = 0; uniform < kNumUniforms; ++uniform)
    if (owns(Uniform(uniform)))
      m_state.runtime().clearUniformControl(uniform, 0);
}

void HxSrRndNoGLUniformStates::advance(Uniform uniform)
{
  // A counter that wraps restarts every program's record, so that 0 always means out of date.
  if (++m_versions[uniform] == 0) {
    m_state.runtime().clearUniformControl(uniform, 0);
    ++m_versions[uniform];
  }
}

void HxSrRndNoGLUniformStates::changed(Uniform uniform)
{
  advance(uniform);
  // A program that uses the uniform and is current gets the new value at once.
  if (m_state.program() && m_state.uniformLocation(uniform) != -1)
    sendIfChanged(uniform);
}

void HxSrRndNoGLUniformStates::setFloats(Uniform uniform, const float* values, unsigned count)
{
  std::vector<float> next(values, values + count);
  if (next == m_floats[uniform])
    return;
  m_floats[uniform] = std::move(next);
  changed(uniform);
}

void HxSrRndNoGLUniformStates::setInts(Uniform uniform, const int* values, unsigned count)
{
  std::vector<int> next(values, values + count);
  if (next == m_ints[uniform])
    return;
  m_ints[uniform] = std::move(next);
  changed(uniform);
}

bool HxSrRndNoGLUniformStates::isCurrentInProgram(Uniform uniform) const
{
  const std::uint32_t* sent = m_state.sentVersions();
  return sent && sent[uniform] == m_versions[uniform];
}

void HxSrRndNoGLUniformStates::recordInProgram(Uniform uniform) const
{
  if (std::uint32_t* sent = m_state.sentVersions())
    sent[uniform] = m_versions[uniform];
}

void HxSrRndNoGLUniformStates::uploadOne(Uniform uniform) const
{
  if (!m_state.gl() || m_state.uniformLocation(uniform) == -1)
    return;
  const Form form = formOf(uniform);
  const int count = int((form == kInt || form == kIVec4 ? m_ints[uniform].size() : m_floats[uniform].size()) /
                        std::size_t(componentsOf(form)));
  if (count == 0)
    return;
  const float* f = m_floats[uniform].data();
  const int* i = m_ints[uniform].data();
  // Modifications the shader does not apply go into a copy of the colour or the material.
  float modified[16];
  if (uniform == G::u_ColorVec && count == 1 && m_preprocessor && m_preprocessor->colorModificationActive()) {
    std::copy(f, f + 4, modified);
    m_preprocessor->preprocessColor(modified);
    f = modified;
  } else if (uniform == G::u_Material && count == 1 && m_preprocessor && m_preprocessor->materialModificationActive()) {
    std::copy(f, f + 16, modified);
    m_preprocessor->preprocessMaterial(modified);
    f = modified;
  }
  switch (form) {
  case kMat4: setUniformMatrix4(uniform, count, f); break;
  case kMat3: setUniformMatrix3(uniform, count, f); break;
  case kVec4: setUniform4f(uniform, f, count); break;
  case kVec2: setUniform2f(uniform, f, count); break;
  case kFloat: setUniform1f(uniform, f, count); break;
  case kIVec4: setUniform4i(uniform, i, count); break;
  case kInt: setUniform1i(uniform, count, i); break;
  }
}

void HxSrRndNoGLUniformStates::upload(Uniform uniform) const
{
  switch (uniform) {
  case G::u_JitterLength:
    uploadOne(G::u_JitterUnit);
    uploadOne(G::u_JitterLength);
    break;
  case G::u_TextureLut:
    uploadOne(G::u_TextureLut);
    uploadOne(G::u_TexturePaletteUnit);
    break;
  case G::u_ColorModState:
    uploadOne(G::u_ColorModState);
    uploadOne(G::u_ColorModValue);
    break;
  default: uploadOne(uniform); break;
  }
}

void HxSrRndNoGLUniformStates::sendLights(bool force)
{
  // Each goes on its own count: the extended blocks and shadow maps of a pass are set after its
  // lights, when the program may already hold these lights.
  static const Uniform kLightUniforms[] = {G::u_Lights, G::u_AmbientLight, G::u_ExtendedLights, G::u_ShadowMapUnits,
                                           G::u_ShadowMapTransforms};
  for (Uniform uniform : kLightUniforms) {
    if (!force && isCurrentInProgram(uniform))
      continue;
    const bool shadowMaps = uniform == G::u_ShadowMapUnits || uniform == G::u_ShadowMapTransforms;
    if (shadowMaps && m_ints[G::u_ShadowMapUnits].empty())
      continue;
    recordInProgram(uniform);
    uploadOne(uniform);
  }
}

void HxSrRndNoGLUniformStates::setLights(const float* ambient, const float* lights, const float* extendedLights,
                                         unsigned count, const int* shadowUnits, const float* shadowTransforms)
{
  const auto given = [count](const float* values, unsigned width) {
    return values && count ? std::vector<float>(values, values + std::size_t(count) * width) : std::vector<float>();
  };
  const std::vector<float> nextLights = given(lights, 16);
  const std::vector<float> nextExtended = given(extendedLights, 16);
  const std::vector<float> nextTransforms = given(shadowTransforms, 16);
  const std::vector<int> nextUnits =
      shadowUnits && count ? std::vector<int>(shadowUnits, shadowUnits + count) : std::vector<int>();
  const bool sameAmbient = !ambient || std::equal(ambient, ambient + 4, m_floats[G::u_AmbientLight].begin(),
                                                  m_floats[G::u_AmbientLight].end());
  if (sameAmbient && nextLights == m_floats[G::u_Lights] && nextExtended == m_floats[G::u_ExtendedLights] &&
      nextUnits == m_ints[G::u_ShadowMapUnits] && nextTransforms == m_floats[G::u_ShadowMapTransforms])
    return;
  if (ambient)
    m_floats[G::u_AmbientLight].assign(ambient, ambient + 4);
  m_floats[G::u_Lights] = nextLights;
  m_floats[G::u_ExtendedLights] = nextExtended;
  m_ints[G::u_ShadowMapUnits] = nextUnits;
  m_floats[G::u_ShadowMapTransforms] = nextTransforms;
  for (Uniform uniform :
       {G::u_AmbientLight, G::u_Lights, G::u_ExtendedLights, G::u_ShadowMapUnits, G::u_ShadowMapTransforms})
    advance(uniform);
  if (m_state.program() && m_state.uniformLocation(G::u_Lights) != -1)
    sendLights(true);
}

void HxSrRndNoGLUniformStates::sendColor(bool force)
{
  if (!force && isCurrentInProgram(G::u_ColorVec))
    return;
  recordInProgram(G::u_ColorVec);
  uploadOne(G::u_ColorVec);
}

void HxSrRndNoGLUniformStates::sendIfChanged(Uniform uniform)
{
  switch (uniform) {
  case G::u_Lights:
  case G::u_AmbientLight:
  case G::u_ExtendedLights:
  case G::u_ShadowMapUnits:
  case G::u_ShadowMapTransforms: return sendLights(false);
  case G::u_ColorVec: return sendColor(false);
  default: break;
  }
  if (isCurrentInProgram(uniform))
    return;
  recordInProgram(uniform);
  upload(uniform);
}
