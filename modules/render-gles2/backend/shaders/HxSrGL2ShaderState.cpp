/*
 * Moves drawing from one GL program to another and checks, before a draw, that the bound arrays
 * and the uniform budget suit it. The state lives in the attached HxSrRndNoGLBaseShaderState: its
 * runtime supplies the program for the current options, and its array table and uniform-states
 * chain supply what that program must receive. exchangeProgram() changes that state, while the
 * validate and calc methods only read it. Without a base, queries give null, -1, false or zero,
 * unless the caller supplies sizes or asks about the whole uniform set.
 */
#include "shaders/HxSrGL2ShaderState.h"

#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "shaders/HxSrRndNoGLUniformStates.h"

#include <algorithm>

using G = HxSrGL2ScGeneratedShaders;

namespace {

std::uint64_t bit(unsigned index)
{
  return std::uint64_t(1) << index;
}

// Null values read as 0, so uniforms sized by lights or planes then add nothing to the counts.
std::int32_t valueInt(const G::MoveableValues* values, G::Value value)
{
  return values ? std::int32_t(values->numbers[value]) : 0;
}

// The texture units a sampler uniform takes, or -1 for a uniform that is no sampler.
int samplerUnits(unsigned uniform, const G::MoveableValues* sizes)
{
  // Zero and -1 differ here: with no lights u_ShadowMapUnits takes 0 units but is still a sampler,
  // so calcUniformVectors() leaves it out, whereas -1 sends a uniform on to the vector count.
  switch (uniform) {
  case G::u_DepthTextureUnit:
  case G::u_JitterUnit:
  case G::u_TextureUnit:
  case G::u_TexturePaletteUnit:
  case G::u_SectionAccumUnit:
  case G::u_OpacityTextureUnit:
  case G::u_BumpMapTextureUnit:
  case G::u_StippleUnit:
  case G::u_OverlayTextureUnit: return 1;
  case G::u_ShadowMapUnits: return valueInt(sizes, G::numLights);
  case G::u_SphereMapUnits: return 6;
  case G::u_SSAOTextureUnits:
  case G::u_OITAccumUnits: return 2;
  default: return -1;
  }
}

} // namespace

HxSrGL2ScShadersRuntime* HxSrGL2ShaderState::runtime() const
{
  return m_base ? &m_base->runtime() : nullptr;
}

HxSrGL2ScShadersRuntime::ProgramNode* HxSrGL2ShaderState::program() const
{
  return m_base ? m_base->program() : nullptr;
}

int HxSrGL2ShaderState::getAttribPos(unsigned attrib) const
{
  return m_base ? m_base->attribLocation(G::Attrib(attrib)) : -1;
}

std::uint64_t HxSrGL2ShaderState::uniformsSendMask() const
{
  // The shift needs kNumUniforms to stay below 64. The uniforms masked out below are skipped by
  // the upload loop of exchangeProgram().
  const std::uint64_t all = (std::uint64_t(1) << G::kNumUniforms) - 1;
  return all &
         ~(bit(G::u_ShadowMapTransforms) | bit(G::u_AmbientLight) | bit(G::u_ShadowMapUnits) |
           bit(G::u_ExtendedLights) | bit(G::u_JitterUnit) | bit(G::u_TexturePaletteUnit) | bit(G::u_ColorModValue));
}

void HxSrGL2ShaderState::exchangeProgram()
{
  if (!m_base)
    return;
  HxSrGL2ScShadersRuntime& shaders = m_base->runtime();
  auto* next = shaders.getProgram(shaders.currentOptions());
  auto* previous = m_base->program();
  // Locations and sent versions belong to the program node, so the same node means there are no
  // arrays to move, and clearing the flag is enough.
  if (next == previous) {
    m_base->flags &= std::uint16_t(~HxSrRndNoGLBaseShaderState::kPendingExchange);
    return;
  }
  const GLFunctions* gl = m_base->gl();
  // Enabled arrays are GL state by location, not by program, so they are switched off while the
  // old locations are still known. An attribute at location 2 before and 0 after would otherwise
  // leave 2 enabled.
  if (m_base->arrayHandling() && previous && gl) {
    for (unsigned a = 0; a < previous->attribLocations.size(); ++a)
      if (previous->attribLocations[a] >= 0 && m_base->getAttribPointer(G::Attrib(a)))
        gl->noglDisableVertexAttribArray(std::uint32_t(previous->attribLocations[a]));
  }
  // This comes before the loops below because setAttribute() takes its locations from the base's
  // current program, and GL uniform uploads go to the program in use.
  m_base->setProgram(next);
  if (gl)
    gl->noglUseProgram(next->program);
  if (m_base->arrayHandling()) {
    for (unsigned a = 0; a < next->attribLocations.size(); ++a)
      if (next->attribLocations[a] >= 0 && (next->usages.attribs & bit(a)) && m_base->getAttribPointer(G::Attrib(a)))
        m_base->setAttribute(G::Attrib(a));
  }
  // A negative location means the linked program has no such uniform. For the rest, the first link
  // of the chain that owns the uniform decides whether to send it; a uniform nobody owns is
  // skipped.
  const std::uint64_t send = uniformsSendMask();
  for (unsigned u = 0; u < next->uniformLocations.size(); ++u) {
    if (next->uniformLocations[u] < 0 || !(send & bit(u)))
      continue;
    HxSrRndNoGLUniformStates* owner = m_base->uniformStates();
    while (owner && !owner->owns(G::Uniform(u)))
      owner = owner->next();
    if (owner)
      owner->sendIfChanged(G::Uniform(u));
  }
  m_base->flags &= std::uint16_t(~HxSrRndNoGLBaseShaderState::kPendingExchange);
}

// Whether each attribute the current program uses has at least `needed` elements bound. With array
// handling off or no program there is nothing to check and the answer is true. Callers test m_base
// first, as it is dereferenced here.
bool HxSrGL2ShaderState::arraysHold(std::size_t needed) const
{
  const auto* current = program();
  if (!m_base->arrayHandling() || !current)
    return true;
  const std::uint64_t options = m_base->runtime().currentOptions();
  for (unsigned a = 0; a < G::kNumAttribs; ++a) {
    if (!(current->usages.attribs & bit(a)))
      continue;
    // binding() is enough because only presence and size matter, and it does not trigger a reload
    // of client bytes. Ten values of 3 components make 3 whole elements, so a draw needing 4
    // fails. An unbound array is accepted only for a_StippleCoord, and for a_Normal when the
    // combinedLighting option is set.
    const auto& bound = m_base->binding(G::Attrib(a));
    if (bound.data) {
      if (bound.elements() < needed)
        return false;
    } else if (a != G::a_StippleCoord && !(a == G::a_Normal && (options & bit(G::combinedLighting)))) {
      return false;
    }
  }
  return true;
}

bool HxSrGL2ShaderState::validateDrawArrays(unsigned, int first, int count) const
{
  if (!m_base)
    return false;
  return arraysHold(std::size_t(first) + std::size_t(count));
}

bool HxSrGL2ShaderState::validateDrawElements(unsigned, int count, const std::uint16_t* indices, std::size_t indexCount,
                                              int offset) const
{
  // `offset` counts indices, not bytes. The sum is made in size_t so that it cannot overflow int;
  // offset 6 with count 3 needs 9 indices and is refused when there are 8.
  if (!m_base || count < 0 || offset < 0 || indexCount < std::size_t(offset) + std::size_t(count))
    return false;
  std::uint16_t largest = 0;
  if (count > 0)
    largest = *std::max_element(indices + offset, indices + offset + count);
  // Indices 0, 5, 2 reach element 5, so each array needs 6. With a count of 0 the largest stays 0
  // and one element is still asked for.
  return arraysHold(std::size_t(largest) + 1);
}

std::uint64_t HxSrGL2ShaderState::countedUniforms(bool currentProgramOnly) const
{
  if (!currentProgramOnly)
    return (std::uint64_t(1) << G::kNumUniforms) - 1;
  const auto* current = program();
  return current ? current->usages.uniforms : 0;
}

const G::MoveableValues* HxSrGL2ShaderState::valuesFor(bool noDefaultValues, const Values* values) const
{
  // Values given by the caller win even when noDefaultValues is set; that flag only rules out
  // falling back to the runtime's current values.
  if (values)
    return values;
  if (noDefaultValues || !m_base)
    return nullptr;
  return &m_base->runtime().getMoveableValues();
}

unsigned HxSrGL2ShaderState::calcUniformVectors(bool currentProgramOnly, bool noDefaultValues, const void* values) const
{
  const Values* sizes = valuesFor(noDefaultValues, static_cast<const Values*>(values));
  const std::int32_t lights = valueInt(sizes, G::numLights);
  const std::int32_t planes = valueInt(sizes, G::numPlanes);
  const std::uint64_t counted = countedUniforms(currentProgramOnly);
  unsigned vectors = 0;
  for (unsigned u = 0; u < G::kNumUniforms; ++u) {
    if (!(counted & bit(u)) || samplerUnits(u, sizes) >= 0)
      continue;
    // Sizes are in four-component vectors. With 2 lights and 3 planes, u_Lights adds 8 and
    // u_SectionPlanes adds 9, while u_LayerTransforms adds 24 whatever the values are.
    switch (u) {
    case G::u_XformMatrix:
    case G::u_TextureXformMatrix:
    case G::u_Material:
    case G::u_ExtendedMaterial:
    case G::u_ViewPosition:
    case G::u_ModelMatrix:
    case G::u_SSAOProjection: vectors += 4; break;
    case G::u_Lights:
    case G::u_ExtendedLights:
    case G::u_ShadowMapTransforms: vectors += unsigned(4 * lights); break;
    case G::u_NormalMatrix:
    case G::u_NormalsColorMatrix:
    case G::u_FogEffect: vectors += 3; break;
    case G::u_SectionPlanes: vectors += unsigned(3 * planes); break;
    case G::u_StippleColor: vectors += 2; break;
    case G::u_LayerTransforms: vectors += 24; break;
    default: vectors += 1; break;
    }
  }
  return vectors;
}

unsigned HxSrGL2ShaderState::calcSamplers(bool currentProgramOnly, bool noDefaultValues, const Values* values) const
{
  const Values* sizes = valuesFor(noDefaultValues, values);
  const std::uint64_t counted = countedUniforms(currentProgramOnly);
  unsigned samplers = 0;
  // The clamp turns the -1 of a uniform that is no sampler into no units.
  for (unsigned u = 0; u < G::kNumUniforms; ++u)
    if (counted & bit(u))
      samplers += unsigned(std::max(samplerUnits(u, sizes), 0));
  return samplers;
}
