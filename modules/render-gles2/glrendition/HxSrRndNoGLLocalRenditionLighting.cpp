// The GL rendition's lights and materials: each viewport's lights handed to the reader at the
// start of its pass, and material entries handed to the reader's Material records.
#include "HxSrRndNoGLLocalRendition.h"

#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

using G = HxSrGL2ScGeneratedShaders;

// The default material: the object's own colour lit, no specular.
HxSrRndMaterialEntry defaultMaterialEntry()
{
  HxSrRndMaterialEntry entry;
  entry.block[3] = 1.0f;
  entry.block[7] = 1.0f;
  entry.block[11] = 50.0f;
  return entry;
}

} // namespace

const void* HxSrRndNoGLLocalRendition::metafileGetMaterial(std::uint64_t id, const MtlCfgCtx** wraps)
{
  if (wraps)
    *wraps = &mtlCfg;
  // Settings with "Shading materials" draw the shading component of materials.
  constexpr std::uint32_t kShadingMaterials = 27;
  auto it = materials().find(id);
  if (it != materials().end())
    return &it->second->material.entries[m_reader.settingsInForce().option(kShadingMaterials) ? 1 : 0];
  m_defaultMaterial = defaultMaterialEntry();
  return &m_defaultMaterial;
}

void HxSrRndNoGLLocalRendition::settleTextureWraps()
{
  // Wrap kinds of texture entries: repeat, clamp to edge, clamp to border, mirrored repeat; a
  // kind the context cannot sample falls back to the nearest it can.
  using R = HxSrRndNoGLExtensionsRegistry;
  R* registry = m_localContext ? m_localContext->extensionsRegistry() : nullptr;
  auto supported = [registry](R::ExtensionName extension) {
    return !registry || registry->isExtensionSupported(extension);
  };
  mtlCfg = MtlCfgCtx{{GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER, GL_MIRRORED_REPEAT}};
  if (!supported(R::TextureMirroredRepeat))
    mtlCfg.wraps[3] = GL_REPEAT;
  if (!supported(R::TextureEdgeClamp))
    mtlCfg.wraps[1] = GL_CLAMP;
  if (!supported(R::TextureBorderClamp))
    mtlCfg.wraps[2] = mtlCfg.wraps[1];
}

void HxSrRndNoGLLocalRendition::prepareLights(HxSrRndNoGLMetafileReader::PersistentState& state,
                                              ViewportRec& viewport) const
{
  if (!(state.settingsOptions & (std::uint64_t(1) << HxSrRndTransitionSettings::kDrawLighting)))
    return;
  std::copy(std::begin(viewport.ambientLight.rgba), std::end(viewport.ambientLight.rgba), state.ambientLight);
  // Default lights follow the camera: the branch turns them into world space first.
  const LightsBranch& branch = viewport.lightsBranch(true, false);
  for (const LightsBranch::Block& block : branch.packedLights) {
    if (std::fabs(block[3]) <= 1e-8f)
      break;
    state.lights.insert(state.lights.end(), block.begin(), block.end());
  }
  // Every lit viewport draws with the programs of the frame's light count: the slots past its
  // own lights hold lights that are off, and lights past the limit are the weakest, dropped.
  if (m_shaderNumLights)
    state.lights.resize(std::size_t(m_shaderNumLights) * LightsBranch::Block().size(), 0.0f);
}

void HxSrRndNoGLLocalRendition::initializeLightsLimit()
{
  constexpr std::uint32_t kFragmentVectors = 0x8DFD, kVertexVectors = 0x8DFB;
  constexpr std::uint32_t kFragmentComponents = 0x8B49, kVertexComponents = 0x8B4A;
  HxSrRndNoGLExtensionsRegistry* registry = m_localContext->extensionsRegistry();
  const bool vectors = !m_localContext->isExtensionBasedEmulation() ||
                       (registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::ES2Compatibility));
  int fragment = 0, vertex = 0;
  m_localContext->noglGetIntegerv(vectors ? kFragmentVectors : kFragmentComponents, &fragment);
  m_localContext->noglGetIntegerv(vectors ? kVertexVectors : kVertexComponents, &vertex);
  if (!vectors) {
    fragment /= 4;
    vertex /= 4;
  }
  // What every uniform of the shaders needs with no light and with one.
  HxSrGL2ScGeneratedShaders::MoveableValues values = shadersRuntime.getMoveableValues();
  values.numbers[G::numLights] = 0;
  const unsigned none = m_reader.shaderState().calcUniformVectors(false, false, &values);
  values.numbers[G::numLights] = 1;
  const unsigned one = m_reader.shaderState().calcUniformVectors(false, false, &values);
  m_lightsLimits.initialize(std::uint32_t(std::max(fragment, 0) + std::max(vertex, 0)), none, one - none);
  m_lightsLimits.computed |= HxSrRndNumLightsLimits::kComputed;
  // The client learns how many lights the shaders take, and whether the device's limit was
  // given as a bound to keep below (a negative "LightSourcesLimit").
  constexpr std::uint32_t kNegativeLightsLimit = 0x200;
  clientSettings.limits[1] = m_lightsLimits.getShaderNumLights(~std::uint32_t(0));
  if (m_lightsLimits.requested < 0)
    clientSettings.featureFlags |= kNegativeLightsLimit;
  else
    clientSettings.featureFlags &= ~kNegativeLightsLimit;
}

unsigned HxSrRndNoGLLocalRendition::countActiveLights() const
{
  constexpr std::uint64_t kLit = std::uint64_t(1) << HxSrRndTransitionSettings::kDrawLighting;
  unsigned count = 0;
  for (const auto& viewport : viewports()) {
    if (!viewport->renderSettings || !(viewport->renderSettings->optionWord() & kLit))
      continue;
    const LightsBranch& branch = viewport->lightsBranch(false, false);
    unsigned at = count;
    while (at < branch.packedLights.size() && std::fabs(branch.packedLights[at][3]) > 1e-8f)
      ++at;
    count = at;
  }
  return count;
}

void HxSrRndNoGLLocalRendition::initShadersRuntime()
{
  if (!m_lightsLimits.isComputed())
    initializeLightsLimit();
  const unsigned count = countActiveLights();
  if (count == 0)
    return;
  m_shaderNumLights = m_lightsLimits.getShaderNumLights(count);
  m_reader.setShaderValue(G::numLights, std::int32_t(m_shaderNumLights));
}
