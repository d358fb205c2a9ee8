// The named setters of the uniform states: the values the players hold (sizes, packed colours,
// view bases, matrices) turned into the floats and ints the generated shaders declare.
#include "shaders/HxSrRndNoGLUniformStates.h"

#include <algorithm>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "srvis/GLFunctions.h"

using G = HxSrGL2ScGeneratedShaders;

namespace {

void unpackColor(unsigned int rgba, float* out)
{
  for (int i = 0; i < 4; ++i)
    out[i] = float((rgba >> (8 * i)) & 0xFF) / 255.0f;
}

void reciprocals(int width, int height, float* out)
{
  out[0] = float(1.0 / double(std::max(width, 1)));
  out[1] = float(1.0 / double(std::max(height, 1)));
}

} // namespace

void HxSrRndNoGLUniformStates::setViewportDims(int width, int height)
{
  float dims[2];
  reciprocals(width, height, dims);
  setFloats(G::u_ViewportDims, dims, 2);
}

void HxSrRndNoGLUniformStates::setWindowDims(int width, int height)
{
  float dims[2];
  reciprocals(width, height, dims);
  setFloats(G::u_WindowDims, dims, 2);
}

void HxSrRndNoGLUniformStates::setColor(const unsigned char* rgba)
{
  const float color[4] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
  setFloats(G::u_ColorVec, color, 4);
}

void HxSrRndNoGLUniformStates::setBackFaceColor(unsigned int rgba)
{
  float color[4];
  unpackColor(rgba, color);
  setFloats(G::u_BackFaceColor, color, 4);
}

void HxSrRndNoGLUniformStates::setFadingColor(const float* rgba)
{
  setFloats(G::u_FadingColor, rgba, 4);
}

void HxSrRndNoGLUniformStates::setStipplingPattern(const unsigned char* first, const unsigned char* second)
{
  float colors[8];
  for (int i = 0; i < 4; ++i) {
    colors[i] = first[i] / 255.0f;
    colors[4 + i] = second[i] / 255.0f;
  }
  setFloats(G::u_StippleColor, colors, 8);
}

void HxSrRndNoGLUniformStates::setStipplingState(int width, int height, bool first, bool second)
{
  const float size[4] = {float(width), float(height), first ? 1.0f : 0.0f, second ? 1.0f : 0.0f};
  setFloats(G::u_StippleSize, size, 4);
}

void HxSrRndNoGLUniformStates::setViewPosition(const HxGeVector3d& u, const HxGeVector3d& v, const HxGeVector3d& w,
                                               const HxGePoint3d& eye, double width, double height, bool perspective)
{
  const float view[16] = {float(u.x),   float(u.y),   float(u.z),   float(width),
                          float(v.x),   float(v.y),   float(v.z),   float(height),
                          float(w.x),   float(w.y),   float(w.z),   0.0f,
                          float(eye.x), float(eye.y), float(eye.z), perspective ? 1.0f : 0.0f};
  setFloats(G::u_ViewPosition, view, 16);
}

void HxSrRndNoGLUniformStates::setFogEffect(const HxGePoint3d& eye, const HxGeVector3d& direction, unsigned int rgba,
                                            float f1, float f2, float f3, float f4)
{
  const double offset = direction.x * eye.x + direction.y * eye.y + direction.z * eye.z;
  float fog[12] = {float(direction.x), float(direction.y), float(direction.z), float(-offset), f1, f2, f3, f4};
  unpackColor(rgba, fog + 8);
  setFloats(G::u_FogEffect, fog, 12);
}

void HxSrRndNoGLUniformStates::setModelMatrix(const float* m)
{
  setFloats(G::u_ModelMatrix, m, 16);
  const float a[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
  const float det =
      a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) + a[2] * (a[3] * a[7] - a[4] * a[6]);
  float normal[9];
  if (det < 1e-8f) {
    // A mirroring or singular block has no usable inverse: normals go through it as it is.
    std::copy(a, a + 9, normal);
  } else {
    // Columns of the inverse transpose: the cofactors over the determinant.
    normal[0] = (a[4] * a[8] - a[5] * a[7]) / det;
    normal[1] = -(a[3] * a[8] - a[5] * a[6]) / det;
    normal[2] = (a[3] * a[7] - a[4] * a[6]) / det;
    normal[3] = -(a[1] * a[8] - a[2] * a[7]) / det;
    normal[4] = (a[0] * a[8] - a[2] * a[6]) / det;
    normal[5] = -(a[0] * a[7] - a[1] * a[6]) / det;
    normal[6] = (a[1] * a[5] - a[2] * a[4]) / det;
    normal[7] = -(a[0] * a[5] - a[2] * a[3]) / det;
    normal[8] = (a[0] * a[4] - a[1] * a[3]) / det;
  }
  setFloats(G::u_NormalMatrix, normal, 9);
}

void HxSrRndNoGLUniformStates::setTextureBlur(float dx, float dy)
{
  const float direction[2] = {dx, dy};
  setFloats(G::u_TextureBlurDirection, direction, 2);
}

void HxSrRndNoGLUniformStates::setOITPostprocessSamplers(int accumulation, int revealage)
{
  const int units[2] = {accumulation, revealage};
  setInts(G::u_OITAccumUnits, units, 2);
}

void HxSrRndNoGLUniformStates::setSSAOSamplers(int first, int second)
{
  const int units[2] = {first, second};
  setInts(G::u_SSAOTextureUnits, units, 2);
}

void HxSrRndNoGLUniformStates::setPlanes(const float* planes, unsigned count)
{
  constexpr unsigned kPlaneFloats = 9;
  setFloats(G::u_SectionPlanes, planes, planes ? count * kPlaneFloats : 0);
}

void HxSrRndNoGLUniformStates::applyMaterial(bool force)
{
  if (m_floats[G::u_Material].empty())
    return;
  advance(G::u_Material);
  if (!m_state.program() || m_state.uniformLocation(G::u_Material) == -1)
    return;
  // One send whether forced or not: the version has just moved past the program's record.
  if (!force && isCurrentInProgram(G::u_Material))
    return;
  recordInProgram(G::u_Material);
  upload(G::u_Material);
}

void HxSrRndNoGLUniformStates::applyHwModifiersChange(const int* state, const float* value)
{
  // The value has no version of its own: it goes out with the state, so set it first.
  setFloats(G::u_ColorModValue, value, 4);
  setInts(G::u_ColorModState, state, 4);
}

// Direct senders ------------------------------------------------------------------------------

void HxSrRndNoGLUniformStates::setUniformMatrix4(Uniform uniform, int count, const float* values) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniformMatrix4fv(location, count, 0, values);
}

void HxSrRndNoGLUniformStates::setUniformMatrix3(Uniform uniform, int count, const float* values) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniformMatrix3fv(location, count, 0, values);
}

void HxSrRndNoGLUniformStates::setUniform1i(Uniform uniform, int value) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform1i(location, value);
}

void HxSrRndNoGLUniformStates::setUniform1i(Uniform uniform, int count, const int* values) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform1iv(location, count, values);
}

void HxSrRndNoGLUniformStates::setUniform4i(Uniform uniform, const int* values, int count) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform4iv(location, count, values);
}

void HxSrRndNoGLUniformStates::setUniform1f(Uniform uniform, float value) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform1f(location, value);
}

void HxSrRndNoGLUniformStates::setUniform1f(Uniform uniform, const float* values, int count) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform1fv(location, count, values);
}

void HxSrRndNoGLUniformStates::setUniform2f(Uniform uniform, float x, float y) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform2f(location, x, y);
}

void HxSrRndNoGLUniformStates::setUniform2f(Uniform uniform, const float* values, int count) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform2fv(location, count, values);
}

void HxSrRndNoGLUniformStates::setUniform3f(Uniform uniform, float x, float y, float z) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform3f(location, x, y, z);
}

void HxSrRndNoGLUniformStates::setUniform3f(Uniform uniform, const float* values, int count) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform3fv(location, count, values);
}

void HxSrRndNoGLUniformStates::setUniform4f(Uniform uniform, float x, float y, float z, float w) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform4f(location, x, y, z, w);
}

void HxSrRndNoGLUniformStates::setUniform4f(Uniform uniform, const float* values, int count) const
{
  const int location = m_state.uniformLocation(uniform);
  if (const GLFunctions* gl = m_state.gl(); gl && location != -1)
    gl->noglUniform4fv(location, count, values);
}
