// The sections frame buffer: format choice along the section scheme, the counts' encoding.
#include "HxSrRndNoGLSectionsBuffer.h"

#include "framebuffer/HxSrRndNoGLFrameBuffer.h"
#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

#include <GL/gl.h>
#include <GL/glext.h>

using FB = HxSrRndNoGLFrameBuffer;

namespace {

constexpr std::int32_t kSnorm16Red = 26, kUnorm16RedGreen = 13, kSnorm8Red = 22;

bool isSigned(std::int32_t format)
{
  return format == kSnorm16Red || format == kSnorm8Red;
}

// Front faces count negative in the signed formats: fragment colours must not be clamped
// to [0, 1] on their way into the buffer.
HxSrRndNoGLExtensionsRegistry* unclamping(const HxSrRndLocalContext& gl)
{
  HxSrRndNoGLExtensionsRegistry* registry = gl.extensionsRegistry();
  return registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::ColorBufferFloat) ? registry
                                                                                                     : nullptr;
}

} // namespace

HxSrRndNoGLSectionsBuffer::~HxSrRndNoGLSectionsBuffer()
{
  release();
}

bool HxSrRndNoGLSectionsBuffer::bind(std::uint32_t width, std::uint32_t height)
{
  m_gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  if (!m_frameBuffer || width != m_width || height != m_height) {
    if (!make(width, height)) {
      m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
      return false;
    }
    return true;
  }
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  unclamp();
  return true;
}

void HxSrRndNoGLSectionsBuffer::restorePrevious() const
{
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
  if (m_clampingSaved) {
    unclamping(m_gl)->glClampColor(GL_CLAMP_FRAGMENT_COLOR, unsigned(m_savedClamping));
    m_clampingSaved = false;
  }
}

void HxSrRndNoGLSectionsBuffer::unclamp()
{
  HxSrRndNoGLExtensionsRegistry* registry = isSigned(m_format) ? unclamping(m_gl) : nullptr;
  if (!registry)
    return;
  m_gl.noglGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &m_savedClamping);
  registry->glClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FALSE);
  m_clampingSaved = true;
}

void HxSrRndNoGLSectionsBuffer::abandon()
{
  m_frameBuffer = m_texture = 0;
  m_format = -1;
}

// Formats the context lacks are passed over without a GL call; a format it claims but
// cannot draw into is found by the completeness check.
bool HxSrRndNoGLSectionsBuffer::make(std::uint32_t width, std::uint32_t height)
{
  release();
  for (const FB::Format* format = FB::predefinedScheme(FB::kSectionScheme); *format != FB::kNoFormat; ++format)
    if (FB::isTextureFormatSupported(&m_gl, *format) && (!isSigned(*format) || unclamping(m_gl)) &&
        tryFormat(*format, width, height)) {
      m_width = width;
      m_height = height;
      unclamp();
      return true;
    }
  return false;
}

bool HxSrRndNoGLSectionsBuffer::tryFormat(std::int32_t format, std::uint32_t width, std::uint32_t height)
{
  const FB::FormatDefinition* row = FB::definition(format);
  if (!row)
    return false;
  // Made while textures are bound for drawing: the active unit keeps its texture.
  int boundTexture = 0;
  m_gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  m_gl.noglGenFramebuffers(1, &m_frameBuffer);
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  m_gl.noglGenTextures(1, &m_texture);
  m_gl.noglBindTexture(GL_TEXTURE_2D, m_texture);
  m_gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  m_gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  m_gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  m_gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const int internal = m_gl.isExtensionBasedEmulation() ? row->desktopInternal : row->esInternal;
  m_gl.noglTexImage2D(GL_TEXTURE_2D, 0, internal, int(width), int(height), 0, std::uint32_t(row->pixelFormat),
                      std::uint32_t(row->pixelType), nullptr);
  m_gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  m_gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(boundTexture));
  if (m_gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    m_format = format;
    return true;
  }
  m_gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(m_previous));
  release();
  return false;
}

void HxSrRndNoGLSectionsBuffer::release()
{
  if (m_frameBuffer)
    m_gl.noglDeleteFramebuffers(1, &m_frameBuffer);
  if (m_texture)
    m_gl.noglDeleteTextures(1, &m_texture);
  abandon();
  m_width = m_height = 0;
}

// A face adds 1/255 to red (back) or to green and blue (front). Two-channel formats keep the
// counts apart, 16-bit ones scaled into their finer steps; one-channel signed formats keep
// back minus front.
void HxSrRndNoGLSectionsBuffer::accumulationRange(float range[4]) const
{
  const float unscaled[4] = {1, 0, 1, 0};
  const float* chosen = unscaled;
  static const float kRedGreen16[4] = {1.0f / 128, 0, 1.0f / 128, 0};
  static const float kSignedRed8[4] = {2.0f, -2.0f, 0, 0};
  static const float kSignedRed16[4] = {1.0f / 64, -1.0f / 64, 0, 0};
  switch (m_format) {
  case kUnorm16RedGreen: chosen = kRedGreen16; break;
  case kSnorm8Red: chosen = kSignedRed8; break;
  case kSnorm16Red: chosen = kSignedRed16; break;
  default: break;
  }
  for (int i = 0; i < 4; ++i)
    range[i] = chosen[i];
}

float HxSrRndNoGLSectionsBuffer::applyThreshold() const
{
  switch (m_format) {
  case kSnorm16Red: return 3.0637257e-05f;
  case kUnorm16RedGreen: return 1.5318628e-05f;
  default: return 0.0019607844f;
  }
}
