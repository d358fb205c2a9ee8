/*
 * Draws a point light's view into a float cube map, one face at a time or all six in one layered
 * pass. Both ways go through the base's `prepare`, which calls `create` when the cube must be made
 * again, and both hand back the earlier frame buffer on failure. The layered frame buffer is made
 * on its first use and shares the colour cube with the single-face one, but has its own depth
 * cube.
 */
#include "shadows/HxSrRndNoGLShadowCube.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// A cube map of six `side`-square faces. It is made on the active unit: whatever that unit holds
// for a draw is put back. A sampled cube is filtered and never wrapped; one that is only drawn
// into (a depth attachment) is not filtered.
std::uint32_t makeCubeTexture(const GLFunctions& gl, std::uint32_t side, int internalFormat, GLenum format,
                              GLenum type, bool sampled)
{
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
  std::uint32_t texture = 0;
  gl.noglGenTextures(1, &texture);
  gl.noglBindTexture(GL_TEXTURE_CUBE_MAP, texture);
  // Only level 0 is given an image, so the minifying filter must be one without mipmaps: GL's
  // default would leave the cube incomplete.
  const int filter = sampled ? GL_LINEAR : GL_NEAREST;
  gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, filter);
  gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, filter);
  if (sampled) {
    gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.noglTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  for (unsigned face = 0; face < 6; ++face)
    gl.noglTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, internalFormat, int(side), int(side), 0, format, type,
                      nullptr);
  gl.noglBindTexture(GL_TEXTURE_CUBE_MAP, std::uint32_t(bound));
  return texture;
}

} // namespace

bool HxSrRndNoGLShadowCube::bindFace(const GLFunctions& gl, std::uint32_t side, unsigned face)
{
  const bool made = prepare(gl, side, side);
  // Checked after `prepare`, which may have left a newly made frame buffer bound, so a face of 6
  // or more also has to put the old one back.
  if (!made || face > 5) {
    restorePrevious();
    return false;
  }
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  // Only the colour attachment moves from face to face; the depth buffer stays attached and keeps
  // the previous face's depths until it is cleared.
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                              m_texture, 0);
  if (gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    return true;
  restorePrevious();
  return false;
}

bool HxSrRndNoGLShadowCube::bindLayered(const GLFunctions& gl, std::uint32_t side)
{
  if (!prepare(gl, side, side)) {
    restorePrevious();
    return false;
  }
  // A failed attempt keeps its name, so it is not repeated until `release` clears it. A new side
  // does that too, since `prepare` calls `release`.
  if (!m_layeredFrameBuffer)
    m_layeredComplete = createLayered(gl);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_layeredFrameBuffer);
  if (!m_layeredComplete)
    restorePrevious();
  return m_layeredComplete;
}

bool HxSrRndNoGLShadowCube::createLayered(const GLFunctions& gl)
{
  // A layered frame buffer is complete only if every attachment is layered, so the plain depth
  // render buffer cannot serve here.
  m_depthCube = makeCubeTexture(gl, m_width, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false);
  gl.noglGenFramebuffers(1, &m_layeredFrameBuffer);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_layeredFrameBuffer);
  gl.noglFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_texture, 0);
  gl.noglFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, m_depthCube, 0);
  return gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void HxSrRndNoGLShadowCube::release(const GLFunctions* gl)
{
  if (gl) {
    if (m_layeredFrameBuffer)
      gl->noglDeleteFramebuffers(1, &m_layeredFrameBuffer);
    if (m_depthCube)
      gl->noglDeleteTextures(1, &m_depthCube);
  }
  m_layeredFrameBuffer = m_depthCube = 0;
  m_layeredComplete = false;
  HxSrRndNoGLShadowTarget::release(gl);
}

bool HxSrRndNoGLShadowCube::create(const GLFunctions& gl)
{
  m_texture = makeCubeTexture(gl, m_width, GL_RGBA32F, GL_RGBA, GL_FLOAT, true);
  attachDepth(gl);
  // No face is attached yet, so completeness cannot be asked here; `bindFace` asks it for each
  // face.
  return m_texture && m_depth;
}
