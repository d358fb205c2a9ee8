// Attaching a frame buffer's bundle as the GL render target, and giving the target back.
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include "kit/HxError.h"
#include "srvis/HxOpenGLResetBuffer.h"
#include "srvis/HxSrRndLocalContext.h"
#include "textures/HxSrVisTextureManager.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include "framebuffer/HxGLESConstants.h"

#include <cstdio>
#include <vector>

using FB = HxSrRndNoGLFrameBuffer;

namespace {

constexpr unsigned kFaces = 6;

bool isSignedOrFloat(std::int32_t pixelType)
{
  switch (pixelType) {
  case GL_BYTE:
  case GL_SHORT:
  case GL_INT:
  case GL_FLOAT:
  case GL_DOUBLE:
  case GL_HALF_FLOAT_OES: return true;
  default: return false;
  }
}

unsigned faceCount(std::uint32_t target)
{
  return target == GL_TEXTURE_CUBE_MAP ? kFaces : 1;
}

std::uint32_t faceTarget(std::uint32_t target, unsigned face)
{
  return target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
}

} // namespace

HxSrRndNoGLFrameBuffer::~HxSrRndNoGLFrameBuffer()
{
  destroy();
}

std::uint32_t FB::makeTexture(HxSrRndNoGLFrameBufferContext& context, std::uint32_t target)
{
  std::uint32_t texture = 0;
  if (!context.samplersManager || !context.samplersManager->activateTextureUnitForGen(texture, target))
    return 0;
  m_context->noglTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  m_context->noglTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  m_context->noglTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  m_context->noglTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

void FB::initColorTexture(unsigned attachment, const HxSrRndNoGLFrameBufferContext& context,
                          const ColorBufIntermediate& intermediate, std::uint32_t target)
{
  // Storage as 8-bit RGBA pixels, converted by GL into the attachment's desktop format.
  const FormatDefinition* row = definition(m_formats[attachment]);
  if (!row)
    return;
  const bool withPixels = intermediate.pixels.size() >= std::size_t(context.width) * context.height * 4;
  if (m_nativeContext && withPixels && m_formats[attachment] != HxSrVisTexture::kRGBA8) {
    // An ES context does not convert on upload: the pixels must already be in the target's layout.
    const TexturePtr converted = HxSrVisTextureManager::convert(std::uint32_t(m_formats[attachment]),
                                                                intermediate.asColorTexture(context).get(), 0, nullptr);
    if (converted) {
      m_context->noglPixelStorei(GL_UNPACK_ALIGNMENT, int(converted->alignment()));
      m_context->noglTexImage2D(target, 0, row->esInternal, int(context.width), int(context.height), 0,
                                row->pixelFormat, row->pixelType, converted->data());
      return;
    }
  }
  m_context->noglPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const bool asRgba = !m_nativeContext || withPixels;
  m_context->noglTexImage2D(target, 0, m_nativeContext ? row->esInternal : row->desktopInternal, int(context.width),
                            int(context.height), 0, asRgba ? GL_RGBA : row->pixelFormat,
                            asRgba ? GL_UNSIGNED_BYTE : row->pixelType,
                            withPixels ? intermediate.pixels.data() : nullptr);
}

void FB::specifyDepthStencilTexture(HxSrRndNoGLFrameBufferContext& context, std::uint32_t target, std::uint32_t texture)
{
  // Every face of the one texture bound now gets the image of its kind.
  const int width = int(context.width), height = int(context.height);
  for (unsigned face = 0; face < faceCount(target); ++face) {
    const std::uint32_t image = faceTarget(target, face);
    if (texture == m_stencilTexture)
      m_context->noglTexImage2D(image, 0, m_nativeContext ? GL_STENCIL_INDEX : GL_STENCIL_INDEX8, width, height, 0,
                                GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, nullptr);
    else if (texture == m_depthTexture)
      m_context->noglTexImage2D(
          image, 0,
          m_nativeContext ? GL_DEPTH_COMPONENT : (m_shortDepthTexture ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT32),
          width, height, 0, GL_DEPTH_COMPONENT, m_shortDepthTexture ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
    else if (texture == m_depthStencilTexture)
      m_context->noglTexImage2D(image, 0, m_nativeContext ? GL_DEPTH_STENCIL : GL_DEPTH24_STENCIL8, width, height, 0,
                                GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
  }
}

void FB::specifyRenderBuffers(HxSrRndNoGLFrameBufferContext& context)
{
  auto storage = [&](std::uint32_t buffer, std::uint32_t format) {
    if (!buffer)
      return;
    m_context->noglBindRenderbuffer(GL_RENDERBUFFER, buffer);
    m_context->noglRenderbufferStorage(GL_RENDERBUFFER, format, int(context.width), int(context.height));
  };
  std::uint32_t depthFormat = GL_DEPTH_COMPONENT16;
  if (m_extensions && m_extensions->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::Depth24))
    depthFormat = GL_DEPTH_COMPONENT24;
  else if (m_extensions && m_extensions->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::Depth32))
    depthFormat = GL_DEPTH_COMPONENT32;
  storage(m_stencilRenderBuffer, GL_STENCIL_INDEX8);
  storage(m_depthRenderBuffer, depthFormat);
  storage(m_depthStencilRenderBuffer, GL_DEPTH24_STENCIL8);
  m_context->noglBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void FB::createObjects(HxSrRndNoGLFrameBufferContext& context, std::uint32_t target,
                       const ColorBufIntermediate& intermediate)
{
  const bool sixFaces = m_cubeMap && m_formats[5] != kNoFormat;
  for (unsigned i = 0; i < kMaxAttachments; ++i) {
    if (m_formats[i] == kNoFormat || m_attachmentTextures[i])
      continue;
    m_attachmentTextures[i] = makeTexture(context, target);
    if (m_attachmentTextures[i]) {
      for (unsigned face = 0; face < faceCount(target); ++face)
        initColorTexture(i, context, intermediate, faceTarget(target, face));
      context.samplersManager->deactivateTextureUnit();
    }
    if (sixFaces)
      break;
  }
  auto depthStencilTexture = [&](std::uint32_t& name, bool wanted) {
    if (!wanted || name)
      return;
    name = makeTexture(context, target);
    if (!name)
      return;
    specifyDepthStencilTexture(context, target, name);
    context.samplersManager->deactivateTextureUnit();
  };
  depthStencilTexture(m_stencilTexture, m_stencilType == kTextureBuffer && !m_packedDepthStencil);
  depthStencilTexture(m_depthTexture, m_depthType == kTextureBuffer && !m_packedDepthStencil);
  depthStencilTexture(m_depthStencilTexture, m_depthType == kTextureBuffer && m_packedDepthStencil);

  if (m_bundleAttachments[0] || m_depthType != kNoBuffer) {
    auto renderBuffer = [&](std::uint32_t& name, bool wanted) {
      if (wanted)
        m_context->noglGenRenderbuffers(1, &name);
    };
    renderBuffer(m_stencilRenderBuffer, m_stencilType == kRenderBuffer && !m_packedDepthStencil);
    renderBuffer(m_depthRenderBuffer, m_depthType == kRenderBuffer && !m_packedDepthStencil);
    renderBuffer(m_depthStencilRenderBuffer, m_depthType == kRenderBuffer && m_packedDepthStencil);
    specifyRenderBuffers(context);
    unsigned count = 1;
    while (count < kMaxAttachments && m_bundleAttachments[count])
      ++count;
    m_context->noglGenFramebuffers(int(count), m_frameBuffers.data());
  }
  m_created = true;
  m_width = context.width;
  m_height = context.height;
}

void FB::respecifyStorage(HxSrRndNoGLFrameBufferContext& context, std::uint32_t bundle, std::uint32_t target,
                          const ColorBufIntermediate& intermediate, bool colorsOnly)
{
  if (!colorsOnly)
    m_context->noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffers[bundle]);
  const bool sixFaces = m_cubeMap && m_formats[5] != kNoFormat;
  for (unsigned i = 0; i < kMaxAttachments; ++i) {
    if (!m_attachmentTextures[i] || !context.samplersManager ||
        !context.samplersManager->activateTextureUnitForDraw(m_attachmentTextures[i], 6, 1, target))
      continue;
    for (unsigned face = 0; face < faceCount(target); ++face)
      initColorTexture(i, context, intermediate, faceTarget(target, face));
    context.samplersManager->deactivateTextureUnit();
    if (sixFaces)
      break;
  }
  if (colorsOnly)
    return;
  for (std::uint32_t texture : {m_stencilTexture, m_depthTexture, m_depthStencilTexture}) {
    if (!texture || !context.samplersManager ||
        !context.samplersManager->activateTextureUnitForDraw(texture, 6, 1, target))
      continue;
    specifyDepthStencilTexture(context, target, texture);
    context.samplersManager->deactivateTextureUnit();
  }
  specifyRenderBuffers(context);
  m_width = context.width;
  m_height = context.height;
  m_completeBundles = 0;
  m_context->noglBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FB::attachTexture(std::uint32_t attachment, std::uint32_t texture, std::uint32_t bundle, std::uint32_t target)
{
  if (!m_cubeMap)
    m_context->noglFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
  else if (m_formats[5] != kNoFormat)
    m_context->noglFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + bundle, texture,
                                        0);
  else if (m_extensions)
    m_extensions->glFramebufferTexture(GL_FRAMEBUFFER, attachment, texture, 0);
}

void FB::setUpBundle(std::uint32_t bundle, std::uint32_t target)
{
  if ((m_setupBundles >> bundle) & 1u || !m_frameBuffers[bundle])
    return;
  m_context->noglBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffers[bundle]);
  unsigned k = 0;
  for (unsigned j = 0; j < kMaxAttachments; ++j) {
    if (!((m_bundleAttachments[bundle] >> j) & 1u))
      continue;
    const std::uint32_t texture =
        m_cubeMap && m_formats[5] != kNoFormat ? m_attachmentTextures[0] : m_attachmentTextures[j];
    attachTexture(GL_COLOR_ATTACHMENT0 + k++, texture, bundle, target);
  }
  if (m_stencilTexture)
    attachTexture(GL_STENCIL_ATTACHMENT, m_stencilTexture, bundle, target);
  if (m_depthTexture)
    attachTexture(GL_DEPTH_ATTACHMENT, m_depthTexture, bundle, target);
  if (m_depthStencilTexture) {
    attachTexture(GL_DEPTH_ATTACHMENT, m_depthStencilTexture, bundle, target);
    attachTexture(GL_STENCIL_ATTACHMENT, m_depthStencilTexture, bundle, target);
  }
  if (m_stencilRenderBuffer)
    m_context->noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           m_stencilRenderBuffer);
  if (m_depthRenderBuffer)
    m_context->noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderBuffer);
  if (m_depthStencilRenderBuffer) {
    if (m_nativeContext) {
      m_context->noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                             m_depthStencilRenderBuffer);
    } else {
      m_context->noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                             m_depthStencilRenderBuffer);
      m_context->noglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                             m_depthStencilRenderBuffer);
    }
  }
  m_setupBundles |= std::uint16_t(1u << bundle);
  m_completeBundles &= std::uint16_t(~(1u << bundle));
}

unsigned FB::bundleColorCount(std::uint32_t bundle) const
{
  unsigned count = 0;
  for (unsigned j = 0; j < kMaxAttachments; ++j)
    count += (m_bundleAttachments[bundle] >> j) & 1u;
  return count;
}

void FB::selectBuffers(std::uint32_t bundle)
{
  const unsigned colors = bundleColorCount(bundle);
  if (colors == 0) {
    m_drawBuffer = m_context->GetNoneDrawBuffer();
    m_readBuffer = m_context->GetNoneReadBuffer();
  } else if (colors == 1) {
    if (m_prevFrameBuffer == 0) {
      m_drawBuffer = m_context->GetFrameDrawBuffer();
      m_readBuffer = m_context->GetFrameReadBuffer();
    }
  } else {
    if (!m_extensions)
      throw HxError(HxResult(417));
    std::vector<GLFunctions::Enum> buffers;
    for (unsigned k = 0; k < colors; ++k)
      buffers.push_back(GL_COLOR_ATTACHMENT0 + k);
    m_drawBuffer = static_cast<HxOpenGLResetDrawBuffer*>(
        m_context->GetDrawBuffersExt(*m_extensions, int(colors), buffers.data(), m_nativeContext));
    m_readBuffer = m_context->GetFrameReadBuffer();
  }
}

void FB::switchColorClamping()
{
  bool clampsAway = false;
  for (Format format : m_formats)
    if (const FormatDefinition* row = definition(format))
      clampsAway = clampsAway || isSignedOrFloat(row->pixelType);
  if (!clampsAway)
    return;
  m_clampColorRestore = std::make_unique<ClampColorRestore>();
  if (m_extensions && m_extensions->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::ColorBufferFloat)) {
    m_context->noglGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &m_clampColorRestore->saved);
    m_clampColorRestore->registry = m_extensions;
    m_extensions->glClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FALSE);
  }
}

bool FB::attach(HxSrRndNoGLFrameBufferContext& context, std::uint32_t bundle, bool keepContents)
{
  if (!isConfigured())
    throw HxError(HxResult(255));
  if (!m_context || bundle >= kMaxAttachments)
    return false;
  const std::uint32_t target = m_cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  ColorBufIntermediate intermediate;
  if (keepContents)
    intermediate.init(context, m_context);
  if (!m_created)
    createObjects(context, target, intermediate);
  else if (context.width != m_width || context.height != m_height)
    respecifyStorage(context, bundle, target, intermediate, false);
  else if (!intermediate.pixels.empty())
    respecifyStorage(context, bundle, target, intermediate, true);
  setUpBundle(bundle, target);

  m_boundFrameBuffer = m_frameBuffers[bundle];
  m_context->noglBindFramebuffer(GL_FRAMEBUFFER, m_boundFrameBuffer);
  m_stateSet = context.stateSet;
  m_prevFrameBuffer = context.frameBuffer;
  m_attachedContext = &context;
  context.frameBuffer = m_boundFrameBuffer;
  selectBuffers(bundle);
  switchColorClamping();

  if (!((m_completeBundles >> bundle) & 1u)) {
    const GLFunctions::Enum status = m_context->noglCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      unsigned single = 0;
      const Format color = isBundleSingular(bundle, &single) ? m_formats[single] : m_formats[0];
      std::printf("OpenGL FBO incomplete: status: %d, ct: %d, cd: %d, cs: %d\n", int(status), int(color),
                  int(m_depthType), int(m_stencilType));
      std::fflush(stdout);
      detach();
      return false;
    }
  }
  m_completeBundles |= std::uint16_t(1u << bundle);
  if (m_stateSet)
    m_stateSet->resendStencilState();
  return true;
}

bool FB::downgradeableAttach(HxSrRndLocalContext* local, HxSrRndNoGLFrameBufferContext& context, const Format* list,
                             std::uint32_t bundle, bool keepContents)
{
  for (;;) {
    if (attach(context, bundle, keepContents))
      return true;
    // Without a colour format in attachment 0 there is nothing to downgrade.
    if (!list || *list == kNoFormat || m_formats[0] == kNoFormat)
      return false;
    const Format* at = list;
    while (*at != kNoFormat && *at != m_formats[0])
      ++at;
    if (*at == m_formats[0])
      list = at + 1;
    if (*list != kNoFormat && m_formats[0] != kNoFormat && *list != m_formats[0]) {
      downgradeColorScheme(local, m_formats[0], list);
      ++list;
    }
  }
}

void FB::detach()
{
  if (m_created && m_context) {
    if (m_clampColorRestore && m_clampColorRestore->registry)
      m_clampColorRestore->registry->glClampColor(GL_CLAMP_FRAGMENT_COLOR,
                                                  GLFunctions::Enum(m_clampColorRestore->saved));
    m_clampColorRestore.reset();
    if (m_readBuffer)
      m_context->DeleteReadBuffer(m_readBuffer);
    if (m_drawBuffer)
      m_context->DeleteDrawBuffer(m_drawBuffer);
    m_readBuffer = m_drawBuffer = nullptr;
    if (m_attachedContext) {
      m_context->noglBindFramebuffer(GL_FRAMEBUFFER, m_prevFrameBuffer);
      m_attachedContext->frameBuffer = m_prevFrameBuffer;
      m_attachedContext = nullptr;
    }
  }
  m_boundFrameBuffer = m_prevFrameBuffer = 0;
  m_stateSet = nullptr;
}

std::uint32_t FB::activeBundle() const
{
  if (!m_boundFrameBuffer)
    return kNoBundle;
  for (std::uint32_t i = 0; i < kMaxAttachments; ++i)
    if (m_frameBuffers[i] == m_boundFrameBuffer)
      return i;
  return kNoBundle;
}

bool FB::isBundleSingular(std::uint32_t bundle, unsigned* attachment) const
{
  if (bundle >= kMaxAttachments)
    return false;
  const unsigned mask = m_bundleAttachments[bundle];
  if (mask == 0 || (mask & (mask - 1)) != 0)
    return false;
  if (attachment)
    for (unsigned i = 0; i < kMaxAttachments; ++i)
      if (mask == (1u << i))
        *attachment = i;
  return true;
}

void FB::destroy()
{
  if (!m_created)
    return;
  if (m_boundFrameBuffer || m_attachedContext)
    detach();
  if (m_context) {
    std::vector<std::uint32_t> textures;
    for (std::uint32_t name : m_attachmentTextures)
      if (name)
        textures.push_back(name);
    for (std::uint32_t name : {m_stencilTexture, m_depthTexture, m_depthStencilTexture})
      if (name)
        textures.push_back(name);
    if (!textures.empty())
      m_context->noglDeleteTextures(int(textures.size()), textures.data());
    std::vector<std::uint32_t> buffers;
    for (std::uint32_t name : {m_stencilRenderBuffer, m_depthRenderBuffer, m_depthStencilRenderBuffer})
      if (name)
        buffers.push_back(name);
    if (!buffers.empty())
      m_context->noglDeleteRenderbuffers(int(buffers.size()), buffers.data());
    std::vector<std::uint32_t> frameBuffers;
    for (std::uint32_t name : m_frameBuffers)
      if (name)
        frameBuffers.push_back(name);
    if (!frameBuffers.empty())
      m_context->noglDeleteFramebuffers(int(frameBuffers.size()), frameBuffers.data());
  }
  m_attachmentTextures.fill(0);
  m_frameBuffers.fill(0);
  m_stencilTexture = m_depthTexture = m_depthStencilTexture = 0;
  m_stencilRenderBuffer = m_depthRenderBuffer = m_depthStencilRenderBuffer = 0;
  m_setupBundles = m_completeBundles = 0;
  m_width = m_height = 0;
  m_created = false;
}
