#include "HxSrRndNoGLOffscreenTarget.h"

#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

HxSrRndNoGLOffscreenTarget::HxSrRndNoGLOffscreenTarget(const HxSrRndLocalContext& gl, std::uint32_t width,
                                                       std::uint32_t height, Format format, unsigned targets,
                                                       std::uint32_t sharedDepth)
  : m_gl(gl), m_width(width), m_height(height), m_format(format), m_targets(std::min(targets, 2u)),
    m_sharedDepth(sharedDepth)
{
  gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  // Made while textures are bound for drawing: the active unit keeps its texture.
  int boundTexture = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  gl.noglGenFramebuffers(1, &m_frameBuffer);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  gl.noglGenTextures(int(m_targets), m_textures);
  for (unsigned i = 0; i < m_targets; ++i) {
    gl.noglBindTexture(GL_TEXTURE_2D, m_textures[i]);
    gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    static const int kInternal[] = {GL_RGBA8, GL_RGBA16, GL_RGBA16F};
    static const unsigned kType[] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_FLOAT};
    gl.noglTexImage2D(GL_TEXTURE_2D, 0, kInternal[format], int(width), int(height), 0, GL_RGBA, kType[format], nullptr);
    gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, m_textures[i], 0);
  }
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(boundTexture));
  if (!sharedDepth) {
    gl.noglGenRenderbuffers(1, &m_depth);
    gl.noglBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    gl.noglRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, int(width), int(height));
  }
  gl.noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer());
  if (m_targets == 2) {
    HxSrRndNoGLExtensionsRegistry* registry = gl.extensionsRegistry();
    if (!registry || !registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::DrawBuffers))
      return;
    const unsigned buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    registry->glDrawBuffers(2, buffers);
  }
  m_complete = gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HxSrRndNoGLOffscreenTarget::~HxSrRndNoGLOffscreenTarget()
{
  if (!m_frameBuffer)
    return;
  if (m_bound)
    m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
  m_gl.noglDeleteFramebuffers(1, &m_frameBuffer);
  m_gl.noglDeleteTextures(int(m_targets), m_textures);
  if (m_depth)
    m_gl.noglDeleteRenderbuffers(1, &m_depth);
}

void HxSrRndNoGLOffscreenTarget::bind()
{
  if (!m_frameBuffer)
    return;
  m_gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  m_bound = true;
}

void HxSrRndNoGLOffscreenTarget::abandon()
{
  m_frameBuffer = m_depth = m_sharedDepth = 0;
  m_textures[0] = m_textures[1] = 0;
  m_complete = m_bound = false;
}

void HxSrRndNoGLOffscreenTarget::restorePrevious() const
{
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
  m_bound = false;
}

GPUSelection::Texture HxSrRndNoGLOffscreenTarget::readBack(unsigned attachment) const
{
  GPUSelection::Texture texture;
  if (attachment >= m_targets || m_format == kRGBA16F)
    return texture;
  // A frame buffer of its own shows the attachment as its first target to read from.
  std::uint32_t reader = 0;
  m_gl.noglGenFramebuffers(1, &reader);
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, reader);
  m_gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[attachment], 0);
  texture.width = m_width;
  texture.height = m_height;
  texture.texels.resize(std::size_t(m_width) * m_height * 4);
  m_gl.noglPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (m_format == kRGBA16) {
    m_gl.noglReadPixels(0, 0, int(m_width), int(m_height), GL_RGBA, GL_UNSIGNED_SHORT, texture.texels.data());
  } else {
    std::vector<std::uint8_t> bytes(texture.texels.size());
    m_gl.noglReadPixels(0, 0, int(m_width), int(m_height), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::copy(bytes.begin(), bytes.end(), texture.texels.begin());
  }
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  m_bound = true;
  m_gl.noglDeleteFramebuffers(1, &reader);
  return texture;
}
