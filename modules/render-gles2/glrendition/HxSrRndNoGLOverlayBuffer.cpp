#include "HxSrRndNoGLOverlayBuffer.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <iterator>
#include <utility>

bool HxSrRndNoGLOverlayBuffer::configure(const GLFunctions& gl, std::uint32_t width, std::uint32_t height,
                                         bool depthTexture)
{
  if (m_gl == &gl && m_frameBuffer && width == m_width && height == m_height && depthTexture == m_wantsDepthTexture)
    return m_complete;
  release(m_gl == &gl ? &gl : nullptr);
  m_wantsDepthTexture = depthTexture;
  // The depth as a texture when it is to be read, else packed depth and stencil where the
  // context takes them, else depth alone.
  static const Depth kKinds[] = {kDepthTexture, kPackedRenderbuffer, kDepthRenderbuffer};
  for (std::size_t i = depthTexture ? 0 : 1; i < std::size(kKinds); ++i) {
    release(&gl);
    m_gl = &gl;
    m_width = width;
    m_height = height;
    if (create(gl, kKinds[i]))
      break;
  }
  return m_complete;
}

// Read texel for pixel when composed onto the surface: never filtered, never wrapped.
std::uint32_t HxSrRndNoGLOverlayBuffer::makeTexture(const GLFunctions& gl, int internalFormat, unsigned format,
                                                    unsigned type) const
{
  // Made while textures are bound for drawing: the active unit keeps its texture.
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  std::uint32_t texture = 0;
  gl.noglGenTextures(1, &texture);
  gl.noglBindTexture(GL_TEXTURE_2D, texture);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, internalFormat, int(m_width), int(m_height), 0, format, type, nullptr);
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
  return texture;
}

bool HxSrRndNoGLOverlayBuffer::create(const GLFunctions& gl, Depth depth)
{
  int previous = 0;
  gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  gl.noglGenFramebuffers(1, &m_frameBuffer);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  m_bundles[kColorBundle] = makeTexture(gl, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_bundles[kColorBundle], 0);
  if (depth == kDepthTexture) {
    // Packed depth and stencil in a texture, so that the depth can be merged when composing.
    m_depthTexture = makeTexture(gl, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
  } else {
    const bool packed = depth == kPackedRenderbuffer;
    gl.noglGenRenderbuffers(1, &m_depthStencil);
    gl.noglBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    gl.noglRenderbufferStorage(GL_RENDERBUFFER, packed ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, int(m_width),
                               int(m_height));
    gl.noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    if (packed)
      gl.noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    gl.noglBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  m_complete = gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  m_stencil = m_complete && depth != kDepthRenderbuffer;
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(previous));
  hasPicture = false;
  return m_complete;
}

void HxSrRndNoGLOverlayBuffer::attach()
{
  if (!m_gl || !m_complete || m_attached)
    return;
  m_gl->noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  m_gl->noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  m_attached = true;
}

void HxSrRndNoGLOverlayBuffer::detach()
{
  if (!m_attached)
    return;
  attachBundle(kColorBundle);
  m_gl->noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
  m_attached = false;
}

void HxSrRndNoGLOverlayBuffer::attachColorTexture(std::uint32_t texture)
{
  m_gl->noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

bool HxSrRndNoGLOverlayBuffer::attachBundle(Bundle bundle, bool* made)
{
  if (made)
    *made = false;
  if (!m_attached)
    return false;
  if (bundle == m_bundle)
    return true;
  std::uint32_t& texture = m_bundles[bundle];
  const bool fresh = !texture;
  if (fresh) {
    // Weighted colours and revealage sum past 1; sixteen bits of depth keep a sloping face from
    // banding into steps.
    if (bundle == kNormalsBundle)
      texture = makeTexture(*m_gl, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT);
    else
      texture = makeTexture(*m_gl, GL_RGBA16F, GL_RGBA, GL_FLOAT);
  }
  attachColorTexture(texture);
  m_bundle = bundle;
  if (fresh) {
    if (m_gl->noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
      m_completeBundles |= 1u << bundle;
    else
      m_completeBundles &= ~(1u << bundle);
  }
  if (m_completeBundles & (1u << bundle)) {
    if (made)
      *made = fresh;
    return true;
  }
  attachBundle(kColorBundle);
  return false;
}

void HxSrRndNoGLOverlayBuffer::releaseBundles(unsigned kept)
{
  for (unsigned bundle = kAccumulationBundle; bundle < kBundleCount; ++bundle) {
    if ((kept & (1u << bundle)) || !m_bundles[bundle])
      continue;
    if (m_bundle == Bundle(bundle))
      attachBundle(kColorBundle);
    if (m_gl)
      m_gl->noglDeleteTextures(1, &m_bundles[bundle]);
    m_bundles[bundle] = 0;
  }
}

unsigned HxSrRndNoGLOverlayBuffer::heldBundles() const
{
  unsigned held = 0;
  for (unsigned bundle = 0; bundle < kBundleCount; ++bundle)
    if (m_bundles[bundle])
      held |= 1u << bundle;
  return held;
}

bool HxSrRndNoGLOverlayBuffer::exchangeColor(HxSrRndNoGLAntiAliasingTexture& texture, bool* made)
{
  if (made)
    *made = false;
  if (!m_gl || !m_complete || m_exchangedWith)
    return false;
  if (texture.name && (texture.width != m_width || texture.height != m_height))
    texture.release(m_gl);
  if (!texture.name) {
    texture.name = makeTexture(*m_gl, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    texture.width = m_width;
    texture.height = m_height;
    if (made)
      *made = true;
  }
  swapColor(texture);
  m_exchangedWith = &texture;
  return true;
}

void HxSrRndNoGLOverlayBuffer::exchangeBack()
{
  if (!m_exchangedWith)
    return;
  swapColor(*m_exchangedWith);
  m_exchangedWith = nullptr;
}

void HxSrRndNoGLOverlayBuffer::swapColor(HxSrRndNoGLAntiAliasingTexture& texture)
{
  std::swap(texture.name, m_bundles[kColorBundle]);
  if (m_attached && m_bundle == kColorBundle)
    attachColorTexture(m_bundles[kColorBundle]);
}

void HxSrRndNoGLOverlayBuffer::releaseAntiAliased()
{
  if (m_exchangedWith == &m_antiAliased)
    exchangeBack();
  m_antiAliased.release(m_gl);
}

void HxSrRndNoGLOverlayBuffer::release(const GLFunctions* gl)
{
  // A texture held elsewhere gets its own name back before the buffer's names go.
  if (m_exchangedWith) {
    std::swap(m_exchangedWith->name, m_bundles[kColorBundle]);
    m_exchangedWith = nullptr;
  }
  if (gl) {
    detach();
    if (m_frameBuffer)
      gl->noglDeleteFramebuffers(1, &m_frameBuffer);
    for (std::uint32_t& texture : m_bundles)
      if (texture)
        gl->noglDeleteTextures(1, &texture);
    if (m_depthStencil)
      gl->noglDeleteRenderbuffers(1, &m_depthStencil);
    if (m_depthTexture)
      gl->noglDeleteTextures(1, &m_depthTexture);
  }
  m_antiAliased.release(gl);
  m_frameBuffer = m_depthStencil = m_depthTexture = 0;
  for (std::uint32_t& texture : m_bundles)
    texture = 0;
  m_bundle = kColorBundle;
  m_completeBundles = 1;
  m_gl = nullptr;
  m_complete = m_stencil = m_attached = hasPicture = false;
}
