/*
 * Keeps a 2D shadow target that is either a float colour texture with a depth render buffer or a
 * depth texture alone. `bind` settles the kind first, then lets `prepare` decide whether the
 * target must be made again, which calls `create` with the new frame buffer already bound. Both
 * kinds keep their map in the same texture member, so callers sample it the same way.
 */
#include "shadows/HxSrRndNoGLShadowMap.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

bool HxSrRndNoGLShadowMap::bind(const GLFunctions& gl, std::uint32_t width, std::uint32_t height, bool depthOnly)
{
  // `prepare` compares context and size but not the kind, so a change of kind has to drop the
  // target here. Releasing zeroes the frame buffer name, which makes `prepare` build it anew.
  if (depthOnly != m_depthOnly)
    release(m_gl);
  m_depthOnly = depthOnly;
  const bool made = prepare(gl, width, height);
  // A kept target is not bound by `prepare`, so it is bound here in either case.
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  if (!made)
    restorePrevious();
  return made;
}

namespace {
// Sampled between texels (and blurred for soft shadows): filtered, never wrapped.
void setMapSampling(const GLFunctions& gl)
{
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

bool HxSrRndNoGLShadowMap::create(const GLFunctions& gl)
{
  if (m_depthOnly)
    return createDepthOnly(gl);
  // The texture is made on the active unit: whatever that unit holds for a draw is put back.
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.noglGenTextures(1, &m_texture);
  gl.noglBindTexture(GL_TEXTURE_2D, m_texture);
  setMapSampling(gl);
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, int(m_width), int(m_height), 0, GL_RGBA, GL_FLOAT, nullptr);
  // Attaches to the frame buffer that `prepare` bound; `create` must not be called without it.
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
  attachDepth(gl);
  return gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool HxSrRndNoGLShadowMap::createDepthOnly(const GLFunctions& gl)
{
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.noglGenTextures(1, &m_texture);
  gl.noglBindTexture(GL_TEXTURE_2D, m_texture);
  setMapSampling(gl);
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, int(m_width), int(m_height), 0, GL_DEPTH_COMPONENT,
                    GL_UNSIGNED_INT, nullptr);
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
  return gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
