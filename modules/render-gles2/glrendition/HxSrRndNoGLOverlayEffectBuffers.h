#pragma once

#include "HxSrRndNoGLOffscreenTarget.h"

#include <array>
#include <cstdint>
#include <memory>

class HxSrRndLocalContext;

// The screen-space effect buffers of one overlay, kept from frame to frame: made the first
// time an effect of the overlay draws, made again when the surface changes size, deleted when
// the overlay no longer asks for that effect. An overlay without effects has none. A target of
// transparency that a frame drawing transparency did not use goes. These serve an overlay
// drawn straight onto the surface, and the occlusion term of one drawn into its own buffer.
class HxSrRndNoGLOverlayEffectBuffers
{
public:
  enum Effect : unsigned
  {
    kTransparency = 0x1,
    kAmbientOcclusion = 0x2,
    kAntiAliasing = 0x4
  };
  enum Role : unsigned
  {
    kOpaque,        // transparency: the opaque draws
    kAccumulation,  // transparency: blended draws as weighted colour
    kRevealage,     // transparency: what the blended draws let through
    kOccludedColor, // ambient occlusion: the colour to darken
    kNormals,       // ambient occlusion: eye-space normals and window depth
    kOcclusion,     // ambient occlusion: the share of light each pixel gets
    kOcclusionBlur, // ambient occlusion: the share blurred along rows, on its way back
    kAntiAliased,   // the colour the anti-aliasing filter reads
    kRoleCount
  };

  static Effect effectOf(Role role);
  static HxSrRndNoGLOffscreenTarget::Format formatOf(Role role);

  // The role's target bound for drawing, the previous binding remembered (`restorePrevious`).
  // The targets of blended transparency draw against the depth of the opaque one, bound first.
  // `made` tells whether the target was made now (its contents undefined).
  HxSrRndNoGLOffscreenTarget& bind(const HxSrRndLocalContext& gl, Role role, std::uint32_t width, std::uint32_t height,
                                   bool* made = nullptr);
  bool holds(Role role) const { return m_targets[role] != nullptr; }
  // A viewport drew its transparency this frame, `blended` when it had blended draws.
  void noteTransparency(bool blended);
  // The colour texture of the role's target, or 0 when there is none.
  std::uint32_t texture(Role role) const { return m_targets[role] ? m_targets[role]->colorTexture(0) : 0; }
  // Deletes the targets of the effects not in `effects`, and the blended targets when the frame
  // before drew transparency without blended draws; a new frame begins.
  void keepOnly(unsigned effects);
  // The effects that hold targets now.
  unsigned effects() const;
  // The context went with the GL names.
  void abandon();

private:
  std::array<std::unique_ptr<HxSrRndNoGLOffscreenTarget>, kRoleCount> m_targets;
  unsigned m_boundRoles = 0; // the roles bound since the frame began, a bit each
  bool m_transparencyDrawn = false;
  bool m_blendedDrawn = false;
};
