#include "shadows/HxSrRndNoGLShadowMap.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

HxSrRndNoGLShadowMap::~HxSrRndNoGLShadowMap()
{
  // Names left here belong to a context that is gone: the rendition releases them before.
  release(nullptr);
}

bool HxSrRndNoGLShadowMap::bind(const GLFunctions& gl, std::uint32_t width, std::uint32_t height)
{
  gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  if (m_gl != &gl || m_width != width || m_height != height || !m_frameBuffer) {
    release(m_gl);
    m_complete = create(gl, width, height);
  }
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  if (!m_complete)
    restorePrevious();
  return m_complete;
}

bool HxSrRndNoGLShadowMap::create(const GLFunctions& gl, std::uint32_t width, std::uint32_t height)
{
  m_gl = &gl;
  m_width = width;
  m_height = height;
  gl.noglGenFramebuffers(1, &m_frameBuffer);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  // The texture is made on the active unit: whatever that unit holds for a draw is put back.
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.noglGenTextures(1, &m_texture);
  gl.noglBindTexture(GL_TEXTURE_2D, m_texture);
  // Sampled between texels (and blurred for soft shadows): filtered, never wrapped.
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, int(width), int(height), 0, GL_RGBA, GL_FLOAT, nullptr);
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
  gl.noglGenRenderbuffers(1, &m_depth);
  gl.noglBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  gl.noglRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, int(width), int(height));
  gl.noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  return gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void HxSrRndNoGLShadowMap::restorePrevious() const
{
  if (m_gl)
    m_gl->noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
}

void HxSrRndNoGLShadowMap::release(const GLFunctions* gl)
{
  if (gl) {
    if (m_frameBuffer)
      gl->noglDeleteFramebuffers(1, &m_frameBuffer);
    if (m_texture)
      gl->noglDeleteTextures(1, &m_texture);
    if (m_depth)
      gl->noglDeleteRenderbuffers(1, &m_depth);
  }
  m_frameBuffer = m_texture = m_depth = 0;
  m_width = m_height = 0;
  m_complete = false;
  m_gl = nullptr;
}
