/*
 * Reads what the context supports and fits a requested transparency mode to it. The settled mode,
 * not the requested one, then picks the pass flags and takes part in the effect capability.
 */
#include "HxSrRndNoGLBlendingMode.h"

#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

HxSrRndNoGLBlendingMode::Caps HxSrRndNoGLBlendingMode::caps(HxSrRndNoGLExtensionsRegistry* registry)
{
  using R = HxSrRndNoGLExtensionsRegistry;
  Caps caps;
  if (!registry)
    return caps;
  caps.floatTextures = registry->isExtensionSupported(R::TextureFloat) || registry->isExtensionSupported(R::TextureHalfFloat);
  caps.depthTextures = registry->isExtensionSupported(R::DepthTexture);
  caps.drawBuffers = registry->isExtensionSupported(R::DrawBuffers) && registry->isFunctionAvailable(R::DrawBuffersFunc);
  return caps;
}

HxSrRndNoGLBlendingMode HxSrRndNoGLBlendingMode::settle(int requested, const Caps& caps)
{
  const bool capable = caps.floatTextures && caps.depthTextures;
  const bool targets = capable && caps.drawBuffers;
  HxSrRndNoGLBlendingMode settled;
  settled.mode = requested;
  // Request 3 without draw buffers becomes 2; without float or depth textures it goes on down to
  // 1.
  if (requested >= kOitPasses) {
    const int wanted = requested == kOitTargets ? (targets ? kOitTargets : kOitPasses) : requested;
    // Without float and depth textures transparency falls back to plain blending.
    settled.mode = wanted == kOitPasses ? (capable ? kOitPasses : kPlain) : wanted;
  }
  static const std::uint16_t kModeFlags[4] = {0, kBlending | kPlainFlag, kBlending | kOitPassesFlag,
                                              kBlending | kOitTargetsFlag};
  // The range check guards the table index: a negative mode or one above 3 keeps flags 0.
  if (settled.mode >= 0 && settled.mode <= kOitTargets)
    settled.flags = kModeFlags[settled.mode];
  // Separate passes hold the capability at 1 even where several targets are available.
  settled.capability = targets && settled.mode != kOitPasses ? 2 : capable ? 1 : 0;
  return settled;
}
