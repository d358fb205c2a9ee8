// Lighting and materials of the metafile reader: the viewport's lights and camera handed to
// the shaders at the start of a pass, lighting switched by the records, and materials with
// their texture channels.
#include "HxSrRndNoGLMetafileReader.h"
#include "HxExProjectionMatrixDecomposer.h"

#include "lights/HxSrRndMaterialEntry.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using S = HxSrRndTransitionSettings;
constexpr float kOff = 1e-8f;
constexpr unsigned kLightFloats = 16;

bool isOn(float amount)
{
  return amount > kOff || amount < -kOff;
}

// The material's texture channels as the reader uses them: diffuse, opacity and bump map,
// each switched on by its amount.
struct UsedChannel
{
  unsigned channel;
  unsigned amountIndex; // into the extended block
  bool inBasicBlock;
};
const UsedChannel kUsedChannels[3] = {{0, 15, true}, {1, 3, false}, {2, 7, false}};

} // namespace

void HxSrRndNoGLMetafileReader::initiateLighting(const PersistentState& persistent)
{
  m_prev.materialId = ~std::uint64_t(0);
  m_passPersistent = &persistent;
  m_lightsSent = false;
  m_shadowsAvailable = false;
  if (settingsOption(S::kDrawLighting))
    sendLights();
}

// The pass's lights, camera and default material, sent once settings that light are in force.
void HxSrRndNoGLMetafileReader::sendLights()
{
  const PersistentState& persistent = *m_passPersistent;
  m_lightsSent = true;
  // Gouraud shading unless the settings ask for lighting per fragment.
  setOption(G::fragmentLighting, !settingsOption(S::kPerVertexLighting));
  // The shaders loop over a fixed number of lights; an unused slot is a light that is off.
  const unsigned count = unsigned(persistent.lights.size() / kLightFloats);
  const unsigned slots = count ? count : 1;
  setShaderValue(G::numLights, std::int32_t(slots));
  std::vector<float> lights(persistent.lights);
  lights.resize(std::size_t(slots) * kLightFloats, 0.0f);
  initiateShadows(persistent, lights, slots);
  m_shadowsAvailable = option(G::shadowMaps);

  sendViewPosition(persistent);

  // Until a Material record says otherwise, surfaces are lit in their own colours.
  static const float kOwnColours[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 0};
  m_uniforms->setFloats(G::u_Material, kOwnColours, 16);
}

void HxSrRndNoGLMetafileReader::updateShadowMapsOption()
{
  if (m_shadowsAvailable)
    setOption(G::shadowMaps, m_shadowsRequested && m_receivesShadows);
}

void HxSrRndNoGLMetafileReader::setReceivesShadows(bool on)
{
  if (on == m_receivesShadows)
    return;
  m_receivesShadows = on;
  updateShadowMapsOption();
}

void HxSrRndNoGLMetafileReader::sendViewPosition(const PersistentState& persistent)
{
  const HxGeMatrix3d& p = persistent.projection;
  // The view position sits on the near plane, in front of the target; a perspective view's
  // field shrinks there by the distance to the eye.
  const double nearDistance = p(2, 2) != 0 ? std::fabs(p(2, 3) / p(2, 2)) : 0.0;
  HxGePoint3d position =
      HxExProjectionMatrixDecomposer(persistent.viewMatrix).cameraTarget() + persistent.viewDirection * nearDistance;
  double shrink = 1;
  if (p(3, 2) != 0) {
    const double focal = std::fabs(1 / p(3, 2));
    if (focal > nearDistance)
      shrink = focal / (focal - nearDistance);
  }
  const double width = 1 / (p(0, 0) + p(0, 1)) / shrink / persistent.halfSize[0];
  const double height = 1 / (p(1, 1) + p(1, 0)) / shrink / persistent.halfSize[1];
  // A viewport drawn off the projection's centre (clipped by the window, or a part of a larger
  // view) is lit from in front of its own centre.
  const HxGsDCRect& rect = m_glStates.viewport.rect();
  const HxGePoint3d centre((rect.m_min.x + rect.m_max.x) * 0.5,
                           persistent.windowSize[1] - (rect.m_min.y + rect.m_max.y) * 0.5, p(2, 3));
  const HxGePoint3d shift = persistent.windowToEye.transformPoint(centre);
  position += persistent.viewAxes[0] * (shift.x / shrink) + persistent.viewAxes[1] * (shift.y / shrink);
  // A skewed projection turns the field a quarter: the axes trade places.
  const bool swap = persistent.skewed;
  m_uniforms->setViewPosition(persistent.viewAxes[swap ? 1 : 0], persistent.viewAxes[swap ? 0 : 1],
                              persistent.viewDirection, position, width, height, persistent.perspective);
}

// The light group goes to the shaders at once: the ambient colour and the light blocks with
// their extended blocks, shadow map units and matrices, padded to the shaders' light slots (a
// padding slot samples the last light's map).
void HxSrRndNoGLMetafileReader::initiateShadows(const PersistentState& persistent, const std::vector<float>& lights,
                                                unsigned slots)
{
  const bool extended = !persistent.extendedLights.empty();
  std::vector<float> blocks(persistent.extendedLights);
  if (extended)
    blocks.resize(std::size_t(slots) * kLightFloats, 0.0f);
  setOption(G::attenuationLimits, extended && persistent.attenuationLimits);
  const bool shadows = extended && !persistent.shadowUnits.empty() &&
                       persistent.shadowMatrices.size() == persistent.shadowUnits.size() * kLightFloats;
  setOption(G::shadowMaps, shadows);
  setOption(G::vsmShadows, shadows && persistent.varianceShadows);
  std::vector<int> units(persistent.shadowUnits);
  std::vector<float> matrices(persistent.shadowMatrices);
  if (shadows) {
    units.resize(slots, units.back());
    matrices.resize(std::size_t(slots) * kLightFloats, 0.0f);
    m_uniforms->setFloats(G::u_VsmShadowsAmount, &persistent.vsmShadowsAmount, 1);
  }
  m_uniforms->setLights(persistent.ambientLight, lights.data(), extended ? blocks.data() : nullptr, slots,
                        shadows ? units.data() : nullptr, shadows ? matrices.data() : nullptr);
}

void HxSrRndNoGLMetafileReader::resetLightingState(bool on)
{
  if (on == bool(m_prev.readerFlags & kFlagLighting))
    return;
  m_prev.readerFlags = on ? m_prev.readerFlags | kFlagLighting : m_prev.readerFlags & ~kFlagLighting;
  // The selection pass binds positions only: lighting, which reads normals, stays off there.
  if (!settingsOption(S::kDrawLighting) || m_recorder)
    return;
  switchLighting(true);
  // Material textures and the tint follow lighting.
  for (const MaterialTextureChannel& sampler : m_prev.channels)
    if (m_prev.readerFlags & (kFlagChannel0 << sampler.channel))
      setOption(sampler.option, on);
  if (m_prev.readerFlags & kFlagTint)
    setOption(G::tint, on);
}

void HxSrRndNoGLMetafileReader::switchLighting(bool settingsLight)
{
  // The selection pass binds positions only: it is never lit.
  const bool lit = settingsLight && lightingOn() && !m_recorder;
  if (!combinedShadersStrategy || !settingsLight || m_recorder) {
    setOption(G::combinedLighting, false);
    setOption(G::lighting, lit);
    return;
  }
  setOption(G::combinedLighting, true);
  setOption(G::lighting, true);
  const int value = lit ? 1 : 0;
  m_uniforms->setInts(G::u_Lighting, &value, 1);
}

void HxSrRndNoGLMetafileReader::playMaterial(std::uint64_t id)
{
  const bool materials = settingsOption(S::kDrawMaterials);
  if (!materials && !settingsOption(S::kDrawLighting))
    return;
  if (!materials)
    id = 0; // lit with the default material
  if (id != m_prev.materialId) {
    const HxSrRndNoGLMetafileReaderCallback::MtlCfgCtx* wraps = nullptr;
    const auto* material = static_cast<const HxSrRndMaterialEntry*>(m_callback->metafileGetMaterial(id, &wraps));
    if (!material)
      return;
    m_prev.materialId = id;
    m_uniforms->setFloats(G::u_Material, material->block, 16);
    const bool textures = settingsOption(S::kDrawTextures);
    if (textures)
      applyMaterialTextures(*material, wraps);
    else
      for (unsigned channel = 0; channel < 4; ++channel)
        if (m_prev.readerFlags & (kFlagChannel0 << channel)) {
          uninitSampler(channel);
          m_prev.readerFlags &= ~(kFlagChannel0 << channel);
        }
    const bool tint = textures && isOn(material->extended[15]);
    if (tint) {
      setOption(G::tint, m_prev.readerFlags & kFlagLighting);
      m_prev.readerFlags |= kFlagTint;
    } else if (m_prev.readerFlags & kFlagTint) {
      setOption(G::tint, false);
      m_prev.readerFlags &= ~kFlagTint;
    }
    m_uniforms->setFloats(G::u_ExtendedMaterial, material->extended, 16);
    const bool opacityMap = m_prev.readerFlags & (kFlagChannel0 << 1);
    holdBlendingForMaterial(opacityMap || material->block[7] < 1.0f);
  }
  if (m_prev.readerFlags & kFlagMaterialBlending)
    m_prev.readerFlags |= kFlagBlendingRequested;
}

void HxSrRndNoGLMetafileReader::applyMaterialTextures(const HxSrRndMaterialEntry& material,
                                                      const HxSrRndNoGLMetafileReaderCallback::MtlCfgCtx* wraps)
{
  for (const UsedChannel& used : kUsedChannels) {
    const float amount = used.inBasicBlock ? material.block[used.amountIndex] : material.extended[used.amountIndex];
    const std::uint32_t flag = kFlagChannel0 << used.channel;
    if (!isOn(amount)) {
      if (m_prev.readerFlags & flag) {
        uninitSampler(used.channel);
        m_prev.readerFlags &= ~flag;
      }
      continue;
    }
    const HxSrRndMaterialTexture& entry = material.textures[used.channel];
    HxSrRndNoGLMetafileReaderCallback::TextureBinding binding;
    m_callback->metafileGetTextureBinding(HxSrRndNoGLMetafileReaderCallback::TextureType(used.channel), entry.textureId,
                                          binding);
    auto wrap = [&](std::uint32_t kind) -> std::uint32_t { return wraps && kind < 4 ? wraps->wraps[kind] : GL_REPEAT; };
    initiateSampler(used.channel, binding, wrap(entry.values[0]), wrap(entry.values[1]));
    if (!(m_prev.readerFlags & kFlagLighting))
      setOption(m_prev.channels[used.channel].option, false);
    m_prev.readerFlags |= flag;
  }
  // The fourth channel is never drawn from a material.
  if (m_prev.readerFlags & (kFlagChannel0 << 3)) {
    uninitSampler(3);
    m_prev.readerFlags &= ~(kFlagChannel0 << 3);
  }
}

void HxSrRndNoGLMetafileReader::holdBlendingForMaterial(bool transparent)
{
  if (transparent == bool(m_prev.readerFlags & kFlagMaterialBlending))
    return;
  const bool heldElsewhere =
      (m_prev.readerFlags & (kFlagModifierBlending | kFlagPassBlending)) || (m_prev.optionsState & (1u << 1));
  if (transparent) {
    if (!heldElsewhere)
      m_glStates.blending.enable();
    m_prev.readerFlags |= kFlagMaterialBlending;
  } else {
    m_prev.readerFlags &= ~kFlagMaterialBlending;
    if (!heldElsewhere)
      m_glStates.blending.disable();
  }
}
