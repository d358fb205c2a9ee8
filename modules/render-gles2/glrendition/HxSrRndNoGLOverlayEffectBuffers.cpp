#include "HxSrRndNoGLOverlayEffectBuffers.h"

HxSrRndNoGLOverlayEffectBuffers::Effect HxSrRndNoGLOverlayEffectBuffers::effectOf(Role role)
{
  switch (role) {
  case kOpaque:
  case kAccumulation:
  case kRevealage: return kTransparency;
  case kOccludedColor:
  case kNormals:
  case kOcclusion:
  case kOcclusionBlur: return kAmbientOcclusion;
  default: return kAntiAliasing;
  }
}

HxSrRndNoGLOffscreenTarget::Format HxSrRndNoGLOverlayEffectBuffers::formatOf(Role role)
{
  using Target = HxSrRndNoGLOffscreenTarget;
  switch (role) {
  case kAccumulation:
  case kRevealage: return Target::kRGBA16F;
  // Sixteen bits of depth: eight would band the depth of a sloping face into steps.
  case kNormals: return Target::kRGBA16;
  default: return Target::kRGBA8;
  }
}

HxSrRndNoGLOffscreenTarget& HxSrRndNoGLOverlayEffectBuffers::bind(const HxSrRndLocalContext& gl, Role role,
                                                                  std::uint32_t width, std::uint32_t height, bool* made)
{
  if (made)
    *made = false;
  std::unique_ptr<HxSrRndNoGLOffscreenTarget>& target = m_targets[role];
  m_boundRoles |= 1u << role;
  const auto format = formatOf(role);
  // The blended draws of transparency are tested against the depth of the opaque ones.
  const bool blended = role == kAccumulation || role == kRevealage;
  const std::uint32_t sharedDepth = blended && m_targets[kOpaque] ? m_targets[kOpaque]->depthBuffer() : 0;
  if (target && target->fits(width, height, format, sharedDepth)) {
    target->bind();
    return *target;
  }
  target.reset();
  target = std::make_unique<HxSrRndNoGLOffscreenTarget>(gl, width, height, format, 1, sharedDepth);
  if (made)
    *made = true;
  return *target;
}

void HxSrRndNoGLOverlayEffectBuffers::noteTransparency(bool blended)
{
  m_transparencyDrawn = true;
  m_blendedDrawn = m_blendedDrawn || blended;
}

void HxSrRndNoGLOverlayEffectBuffers::keepOnly(unsigned effects)
{
  for (unsigned role = 0; role < kRoleCount; ++role)
    if (!(effectOf(Role(role)) & effects))
      m_targets[role].reset();
  // Targets of four to eight bytes a pixel, not made again while the model has nothing
  // blended; a frame that does not draw the overlay says nothing of what it holds.
  if (m_transparencyDrawn) {
    for (Role role : {kOpaque, kAccumulation, kRevealage})
      if (!(m_boundRoles & (1u << role)))
        m_targets[role].reset();
  }
  m_boundRoles = 0;
  m_transparencyDrawn = m_blendedDrawn = false;
}

unsigned HxSrRndNoGLOverlayEffectBuffers::effects() const
{
  unsigned held = 0;
  for (unsigned role = 0; role < kRoleCount; ++role)
    if (m_targets[role])
      held |= effectOf(Role(role));
  return held;
}

void HxSrRndNoGLOverlayEffectBuffers::abandon()
{
  for (auto& target : m_targets)
    if (target)
      target->abandon();
  keepOnly(0);
}
