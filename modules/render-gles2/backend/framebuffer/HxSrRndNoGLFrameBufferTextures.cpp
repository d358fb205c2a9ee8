// Read-back pixels as textures and image files, and colour attachments read into and
// replaced from textures.
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include "srvis/HxSrRndLocalContext.h"
#include "textures/HxSrVisTextureManager.h"

#include <GL/gl.h>
#include <GL/glext.h>

using FB = HxSrRndNoGLFrameBuffer;
using TexturePtr = FB::TexturePtr;

namespace {

constexpr int kFragmentStage = 1;

std::size_t pixelCount(const HxSrRndNoGLFrameBufferContext& context)
{
  return std::size_t(context.width) * std::size_t(context.height);
}

// A texture over the caller's bytes when they cover the context, else one of its own rows.
TexturePtr wrap(std::uint32_t format, const HxSrRndNoGLFrameBufferContext& context, std::uint32_t alignment,
                const void* data, std::size_t available, std::size_t needed)
{
  return HxSrVisTextureManager::createTextureFrom(format, context.width, context.height, alignment,
                                                  available >= needed ? data : nullptr, nullptr, true);
}

const HxSrRndLocalContext* localContextOf(const HxSrRndNoGLFrameBufferContext& context)
{
  return context.stateSet ? context.stateSet->localContext() : nullptr;
}

} // namespace

TexturePtr FB::ColorBufIntermediate::asColorTexture(const HxSrRndNoGLFrameBufferContext& context) const
{
  return wrap(HxSrVisTexture::kRGBA8, context, 4, pixels.data(), pixels.size(), pixelCount(context) * 4);
}

TexturePtr FB::StencilBufIntermediate::asStencilTexture(const HxSrRndNoGLFrameBufferContext& context) const
{
  return wrap(HxSrVisTexture::kR8, context, 1, values.data(), values.size(), pixelCount(context));
}

TexturePtr FB::StencilBufIntermediate::asColorTexture(const HxSrRndNoGLFrameBufferContext& context, std::uint8_t red,
                                                      std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) const
{
  const std::vector<std::uint8_t> colors = asColorPixels(red, green, blue, alpha);
  if (colors.size() < pixelCount(context) * 4)
    return HxSrVisTextureManager::createTexture(HxSrVisTexture::kRGBA8, context.width, context.height, 4);
  return HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kRGBA8, context.width, context.height, 4,
                                                  colors.data(), nullptr, false);
}

void FB::DepthBufIntermediate::produceUInt32Array(const HxSrRndNoGLFrameBufferContext& context,
                                                  std::vector<std::uint32_t>& output) const
{
  output = produceUInt32Array();
  output.resize(pixelCount(context), 0);
}

TexturePtr FB::DepthBufIntermediate::asDepthTexture(const HxSrRndNoGLFrameBufferContext& context) const
{
  std::vector<std::uint32_t> values;
  produceUInt32Array(context, values);
  return HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kDepth32, context.width, context.height, 4,
                                                  values.data(), nullptr, false);
}

TexturePtr FB::DepthBufIntermediate::asColorTexture(const HxSrRndNoGLFrameBufferContext& context) const
{
  std::vector<std::uint32_t> values;
  produceUInt32Array(context, values);
  return HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kRGBA8, context.width, context.height, 4,
                                                  HxSrVisTexture::kDepth32, context.width, context.height, 4,
                                                  values.data(), HxSrVisTextureManager::kNearest, nullptr);
}

bool FB::getActiveColorBufferData(const HxSrRndNoGLFrameBufferContext& context, ColorBufIntermediate& data)
{
  return data.init(context, localContextOf(context));
}

bool FB::getActiveStencilBufferData(const HxSrRndNoGLFrameBufferContext& context, StencilBufIntermediate& data)
{
  return data.init(context, localContextOf(context));
}

bool FB::getActiveDepthBufferData(const HxSrRndNoGLFrameBufferContext& context, DepthBufIntermediate& data)
{
  return data.init(context, localContextOf(context));
}

bool FB::dumpActiveColorBufferData(const HxSrRndNoGLFrameBufferContext& context, const HxString& fileName)
{
  ColorBufIntermediate data;
  getActiveColorBufferData(context, data);
  return HxSrVisTextureManager::save(data.asColorTexture(context).get(), fileName);
}

bool FB::dumpActiveStencilBufferData(const HxSrRndNoGLFrameBufferContext& context, const HxString& fileName,
                                     std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
  StencilBufIntermediate data;
  if (!getActiveStencilBufferData(context, data))
    return false;
  return HxSrVisTextureManager::save(data.asColorTexture(context, red, green, blue, alpha).get(), fileName);
}

bool FB::dumpActiveDepthBufferData(const HxSrRndNoGLFrameBufferContext& context, const HxString& fileName)
{
  DepthBufIntermediate data;
  if (!getActiveDepthBufferData(context, data))
    return false;
  return HxSrVisTextureManager::save(data.asColorTexture(context).get(), fileName);
}

TexturePtr FB::activeColorBufferTexture(unsigned attachment) const
{
  if (attachment >= kMaxAttachments || m_formats[attachment] == kNoFormat)
    return TexturePtr();
  TexturePtr texture = HxSrVisTextureManager::createTexture(std::uint32_t(m_formats[attachment]), m_width, m_height, 4);
  return activeColorBufferTexture(texture.get(), attachment);
}

TexturePtr FB::activeColorBufferTexture(HxSrVisTexture* texture, unsigned attachment) const
{
  if (!texture || attachment >= kMaxAttachments || !m_context)
    return TexturePtr(texture);
  const Format attachmentFormat = m_formats[attachment];
  m_context->noglPixelStorei(GL_PACK_ALIGNMENT, int(texture->alignment()));
  if (m_nativeContext && attachmentFormat != kNoFormat && Format(texture->format()) != attachmentFormat) {
    // An ES context reads only in the attachment's own layout: convert afterwards.
    const FormatDefinition* row = definition(attachmentFormat);
    TexturePtr read =
        HxSrVisTextureManager::createTexture(std::uint32_t(attachmentFormat), texture->width(), texture->height(), 4);
    if (!row || !read)
      return TexturePtr(texture);
    m_context->noglPixelStorei(GL_PACK_ALIGNMENT, 4);
    m_context->noglReadPixels(0, 0, int(texture->width()), int(texture->height()), std::uint32_t(row->pixelFormat),
                              std::uint32_t(row->pixelType), read->data());
    HxSrVisTextureManager::convert(texture, read.get(), HxSrVisTextureManager::kNearest);
    return TexturePtr(texture);
  }
  // GL converts into the texture's own layout.
  if (const FormatDefinition* row = definition(Format(texture->format())))
    m_context->noglReadPixels(0, 0, int(texture->width()), int(texture->height()), std::uint32_t(row->pixelFormat),
                              std::uint32_t(row->pixelType), texture->data());
  return TexturePtr(texture);
}

void FB::setActiveColorBufferTexture(const HxSrRndNoGLFrameBufferContext& context, const HxSrVisTexture* texture,
                                     unsigned attachment)
{
  if (!texture || attachment >= kMaxAttachments || m_formats[attachment] == kNoFormat || !context.samplersManager ||
      !m_context)
    return;
  const FormatDefinition* target = definition(m_formats[attachment]);
  const FormatDefinition* source = definition(Format(texture->format()));
  if (!target || !source ||
      !context.samplersManager->activateTextureUnitForDraw(m_attachmentTextures[attachment], 1, kFragmentStage,
                                                           GL_TEXTURE_2D))
    return;
  if (m_nativeContext) {
    const TexturePtr converted =
        HxSrVisTextureManager::convert(std::uint32_t(m_formats[attachment]), texture, 0, nullptr);
    if (converted) {
      m_context->noglPixelStorei(GL_UNPACK_ALIGNMENT, int(converted->alignment()));
      m_context->noglTexImage2D(GL_TEXTURE_2D, 0, target->esInternal, int(texture->width()), int(texture->height()), 0,
                                std::uint32_t(target->pixelFormat), std::uint32_t(target->pixelType),
                                converted->data());
    }
  } else {
    m_context->noglPixelStorei(GL_UNPACK_ALIGNMENT, int(texture->alignment()));
    m_context->noglTexImage2D(GL_TEXTURE_2D, 0, target->desktopInternal, int(texture->width()), int(texture->height()),
                              0, std::uint32_t(source->pixelFormat), std::uint32_t(source->pixelType), texture->data());
  }
  context.samplersManager->deactivateTextureUnit();
}
