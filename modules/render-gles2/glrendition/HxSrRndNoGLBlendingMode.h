#pragma once

#include <cstdint>

class HxSrRndNoGLExtensionsRegistry;

// How transparency is drawn, settled from what the render client asks for and what the context
// offers, and the screen-space effects the context can carry.
struct HxSrRndNoGLBlendingMode
{
  // 0 no blending, 1 plain blending, 2 order-independent transparency in separate passes,
  // 3 order-independent transparency into several targets at once.
  enum Mode : int { kNone = 0, kPlain = 1, kOitPasses = 2, kOitTargets = 3 };
  // Pass flags of the settled mode: blending on, then one bit per mode 1 to 3.
  enum Flags : std::uint16_t { kBlending = 0x400, kPlainFlag = 0x800, kOitPassesFlag = 0x1000, kOitTargetsFlag = 0x2000 };

  struct Caps
  {
    bool floatTextures = false; // float or half-float textures
    bool depthTextures = false;
    bool drawBuffers = false; // the extension and its entry point
  };
  static Caps caps(HxSrRndNoGLExtensionsRegistry* registry);

  // Settles `requested` under `caps`. A request above 3 stays as it is and sets no flag.
  static HxSrRndNoGLBlendingMode settle(int requested, const Caps& caps);

  bool oit() const { return mode == kOitPasses || mode == kOitTargets; }

  int mode = kNone;
  std::uint16_t flags = 0;
  // 0: no screen-space effect (float and depth textures missing), 1: effects drawn in passes,
  // 2: several targets at once as well.
  unsigned capability = 0;
};
