/*
 * Holds the life cycle the shadow targets share: `prepare` records the bound frame buffer and
 * remakes the target through `create` when needed, and `restorePrevious` binds the recorded one
 * again.
 */
#include "shadows/HxSrRndNoGLShadowTarget.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

bool HxSrRndNoGLShadowTarget::prepare(const GLFunctions& gl, std::uint32_t width, std::uint32_t height)
{
  gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  if (m_gl != &gl || m_width != width || m_height != height || !m_frameBuffer) {
    // Must come before the new context and size are stored, as it zeroes them; being virtual, it
    // also drops the derived class's names.
    release(m_gl);
    m_gl = &gl;
    m_width = width;
    m_height = height;
    gl.noglGenFramebuffers(1, &m_frameBuffer);
    gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    // A failure is remembered as well: the same size returns false again without another attempt.
    m_complete = create(gl);
  }
  return m_complete;
}

void HxSrRndNoGLShadowTarget::attachDepth(const GLFunctions& gl)
{
  gl.noglGenRenderbuffers(1, &m_depth);
  gl.noglBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  gl.noglRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, int(m_width), int(m_height));
  gl.noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
}

void HxSrRndNoGLShadowTarget::restorePrevious() const
{
  if (m_gl)
    m_gl->noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
}

void HxSrRndNoGLShadowTarget::release(const GLFunctions* gl)
{
  if (gl) {
    if (m_frameBuffer)
      gl->noglDeleteFramebuffers(1, &m_frameBuffer);
    if (m_texture)
      gl->noglDeleteTextures(1, &m_texture);
    if (m_depth)
      gl->noglDeleteRenderbuffers(1, &m_depth);
  }
  // Zeroed names make a second release harmless.
  m_frameBuffer = m_texture = m_depth = 0;
  m_width = m_height = 0;
  m_complete = false;
  m_gl = nullptr;
}
