#pragma once

#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include <cstdint>

// A frame buffer bound on another bundle for the length of a scope: the bundle it was bound
// on before (if any) is bound again, with the context it had, when the scope ends.
class HxSrRndNoGLNestFrameBuffer
{
public:
  HxSrRndNoGLNestFrameBuffer(HxSrRndNoGLFrameBuffer& frameBuffer, HxSrRndNoGLFrameBufferContext& context,
                             std::uint32_t bundle, bool keepContents = false);
  ~HxSrRndNoGLNestFrameBuffer();
  HxSrRndNoGLNestFrameBuffer(const HxSrRndNoGLNestFrameBuffer&) = delete;
  HxSrRndNoGLNestFrameBuffer& operator=(const HxSrRndNoGLNestFrameBuffer&) = delete;

  // False when GL did not take the wanted bundle (the frame buffer is then unbound).
  bool attached() const { return m_attached; }
  std::uint32_t previousBundle() const { return m_previousBundle; }

private:
  void restorePrevious();

  HxSrRndNoGLFrameBuffer& m_frameBuffer;
  HxSrRndNoGLFrameBufferContext* m_previousContext = nullptr;
  std::uint32_t m_previousBundle = HxSrRndNoGLFrameBuffer::kNoBundle;
  bool m_attached = false;
};
