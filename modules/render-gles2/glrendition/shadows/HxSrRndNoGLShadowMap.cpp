#include "shadows/HxSrRndNoGLShadowMap.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

bool HxSrRndNoGLShadowMap::bind(const GLFunctions& gl, std::uint32_t width, std::uint32_t height)
{
  const bool made = prepare(gl, width, height);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  if (!made)
    restorePrevious();
  return made;
}

bool HxSrRndNoGLShadowMap::create(const GLFunctions& gl)
{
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
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, int(m_width), int(m_height), 0, GL_RGBA, GL_FLOAT, nullptr);
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
  attachDepth(gl);
  return gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
