// The GL rendition's lights and materials: each viewport's lights handed to the reader at the
// start of its pass, and material entries handed to the reader's Material records.
#include "HxSrRndNoGLLocalRendition.h"

#include "transitions/HxSrRndTransitionSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

namespace {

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
  // Wrap kinds of texture entries: repeat, clamp to edge, clamp to border, mirrored repeat.
  m_wraps = MtlCfgCtx{{GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER, GL_MIRRORED_REPEAT}};
  if (wraps)
    *wraps = &m_wraps;
  // Settings with "Shading materials" draw the shading component of materials.
  constexpr std::uint32_t kShadingMaterials = 27;
  auto it = materials().find(id);
  if (it != materials().end())
    return &it->second->material.entries[m_reader.settingsInForce().option(kShadingMaterials) ? 1 : 0];
  m_defaultMaterial = defaultMaterialEntry();
  return &m_defaultMaterial;
}

void HxSrRndNoGLLocalRendition::prepareLights(HxSrRndNoGLMetafileReader::PersistentState& state,
                                              ViewportRec& viewport) const
{
  if (!(state.settingsOptions & (std::uint64_t(1) << HxSrRndTransitionSettings::kDrawLighting)))
    return;
  std::copy(viewport.ambientLight, viewport.ambientLight + 4, state.ambientLight);
  // Default lights follow the camera: the branch turns them into world space first.
  const LightsBranch& branch = viewport.lightsBranch(true, false);
  for (const LightsBranch::Block& block : branch.packedLights) {
    if (std::fabs(block[3]) <= 1e-8f)
      break;
    state.lights.insert(state.lights.end(), block.begin(), block.end());
  }
}
