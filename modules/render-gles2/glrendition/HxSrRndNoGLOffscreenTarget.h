#pragma once

#include "HxSrRndNoGLGpuSelection.h"

#include <cstdint>

class HxSrRndLocalContext;

// An off-screen target (the selection pass, a viewport drawn for a screen-space effect): one or
// two colour textures drawn together and a depth buffer, bound from construction and deleted
// with it, the previous binding restored while it is still bound. Kept targets are bound again
// for every use.
class HxSrRndNoGLOffscreenTarget
{
public:
  enum Format { kRGBA8, kRGBA16, kRGBA16F };
  // `targets`: 1 or 2 colour attachments of the format. `sharedDepth`: the depth buffer of
  // another target of the same size to draw against (not deleted with this one), or 0 for one
  // of its own.
  HxSrRndNoGLOffscreenTarget(const HxSrRndLocalContext& gl, std::uint32_t width, std::uint32_t height, Format format,
                             unsigned targets, std::uint32_t sharedDepth = 0);
  ~HxSrRndNoGLOffscreenTarget();
  HxSrRndNoGLOffscreenTarget(const HxSrRndNoGLOffscreenTarget&) = delete;
  HxSrRndNoGLOffscreenTarget& operator=(const HxSrRndNoGLOffscreenTarget&) = delete;

  bool complete() const { return m_complete; }
  bool fits(std::uint32_t width, std::uint32_t height, Format format, std::uint32_t sharedDepth = 0) const
  {
    return width == m_width && height == m_height && format == m_format && sharedDepth == m_sharedDepth;
  }
  // The depth buffer drawn against (a renderbuffer).
  std::uint32_t depthBuffer() const { return m_sharedDepth ? m_sharedDepth : m_depth; }
  // Binds the target again for drawing, remembering the frame buffer bound before.
  void bind();
  // The context went with the GL names: nothing is deleted.
  void abandon();
  // The pixels of colour attachment `attachment`, rows bottom-up.
  GPUSelection::Texture readBack(unsigned attachment) const;
  std::uint32_t colorTexture(unsigned attachment) const { return attachment < m_targets ? m_textures[attachment] : 0; }
  // Binds the frame buffer that was bound before; the textures stay for reading.
  void restorePrevious() const;

private:
  const HxSrRndLocalContext& m_gl;
  std::uint32_t m_width, m_height;
  Format m_format;
  unsigned m_targets;
  int m_previous = 0;
  // Bound by the target: it binds the previous frame buffer when it goes.
  mutable bool m_bound = true;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_textures[2] = {0, 0};
  std::uint32_t m_depth = 0;
  std::uint32_t m_sharedDepth = 0;
  bool m_complete = false;
};
