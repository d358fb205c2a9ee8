#include "framebuffer/HxSrRndNoGLNestFrameBuffer.h"

HxSrRndNoGLNestFrameBuffer::HxSrRndNoGLNestFrameBuffer(HxSrRndNoGLFrameBuffer& frameBuffer,
                                                       HxSrRndNoGLFrameBufferContext& context, std::uint32_t bundle,
                                                       bool keepContents)
    : m_frameBuffer(frameBuffer), m_previousBundle(frameBuffer.activeBundle())
{
  if (m_previousBundle != HxSrRndNoGLFrameBuffer::kNoBundle) {
    m_previousContext = frameBuffer.m_attachedContext;
    frameBuffer.detach();
  }
  try {
    m_attached = frameBuffer.attach(context, bundle, keepContents);
  } catch (...) {
    restorePrevious();
    throw;
  }
}

HxSrRndNoGLNestFrameBuffer::~HxSrRndNoGLNestFrameBuffer()
{
  m_frameBuffer.detach();
  restorePrevious();
}

void HxSrRndNoGLNestFrameBuffer::restorePrevious()
{
  // A frame buffer bound without a context of its own has nothing to go back to.
  if (m_previousBundle != HxSrRndNoGLFrameBuffer::kNoBundle && m_previousContext)
    m_frameBuffer.attach(*m_previousContext, m_previousBundle, false);
}
