#include "shadows/HxSrRndNoGLShadowCube.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

HxSrRndNoGLShadowCube::~HxSrRndNoGLShadowCube()
{
  // Names left here belong to a context that is gone: the rendition releases them before.
  release(nullptr);
}

bool HxSrRndNoGLShadowCube::bindFace(const GLFunctions& gl, std::uint32_t side, unsigned face)
{
  gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  if (m_gl != &gl || m_side != side || !m_frameBuffer) {
    release(m_gl);
    m_created = create(gl, side);
  }
  if (!m_created || face > 5) {
    restorePrevious();
    return false;
  }
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                              m_texture, 0);
  if (gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    return true;
  restorePrevious();
  return false;
}

bool HxSrRndNoGLShadowCube::create(const GLFunctions& gl, std::uint32_t side)
{
  m_gl = &gl;
  m_side = side;
  gl.noglGenFramebuffers(1, &m_frameBuffer);
  // The texture is made on the active unit: whatever that unit holds for a draw is put back.
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
  gl.noglGenTextures(1, &m_texture);
  gl.noglBindTexture(GL_TEXTURE_CUBE_MAP, m_texture);
  gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  for (unsigned face = 0; face < 6; ++face)
    gl.noglTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA32F, int(side), int(side), 0, GL_RGBA,
                      GL_FLOAT, nullptr);
  gl.noglBindTexture(GL_TEXTURE_CUBE_MAP, std::uint32_t(bound));
  gl.noglGenRenderbuffers(1, &m_depth);
  gl.noglBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  gl.noglRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, int(side), int(side));
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  gl.noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  return m_texture && m_depth;
}

void HxSrRndNoGLShadowCube::restorePrevious() const
{
  if (m_gl)
    m_gl->noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
}

void HxSrRndNoGLShadowCube::release(const GLFunctions* gl)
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
  m_side = 0;
  m_created = false;
  m_gl = nullptr;
}
