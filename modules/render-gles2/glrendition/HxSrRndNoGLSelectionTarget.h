#pragma once

#include "HxSrRndNoGLGpuSelection.h"

#include <cstdint>

class HxSrRndLocalContext;

// The off-screen target of the selection pass: one or two colour textures drawn together and a
// depth buffer, bound while it lives and deleted with it, the previous binding restored.
class HxSrRndNoGLSelectionTarget
{
public:
  // `wide`: 16-bit channels; `targets`: 1 or 2 colour attachments.
  HxSrRndNoGLSelectionTarget(const HxSrRndLocalContext& gl, std::uint32_t width, std::uint32_t height, bool wide,
                             unsigned targets);
  ~HxSrRndNoGLSelectionTarget();
  HxSrRndNoGLSelectionTarget(const HxSrRndNoGLSelectionTarget&) = delete;
  HxSrRndNoGLSelectionTarget& operator=(const HxSrRndNoGLSelectionTarget&) = delete;

  bool complete() const { return m_complete; }
  // The pixels of colour attachment `attachment`, rows bottom-up.
  GPUSelection::Texture readBack(unsigned attachment) const;

private:
  const HxSrRndLocalContext& m_gl;
  std::uint32_t m_width, m_height;
  bool m_wide;
  unsigned m_targets;
  int m_previous = 0;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_textures[2] = {0, 0};
  std::uint32_t m_depth = 0;
  bool m_complete = false;
};
