// Reading the bound framebuffer back, and swapping textures between frame buffers.
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

using FB = HxSrRndNoGLFrameBuffer;

namespace {

std::size_t pixelCount(const HxSrRndNoGLFrameBufferContext& context)
{
  return std::size_t(context.width) * std::size_t(context.height);
}

} // namespace

bool FB::ColorBufIntermediate::init(const HxSrRndNoGLFrameBufferContext& context, const HxSrRndLocalContext* local)
{
  pixels.assign(pixelCount(context) * 4, 0);
  if (!local)
    return true;
  local->noglPixelStorei(GL_PACK_ALIGNMENT, 4);
  local->noglReadPixels(0, 0, int(context.width), int(context.height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return true;
}

bool FB::StencilBufIntermediate::init(const HxSrRndNoGLFrameBufferContext& context, const HxSrRndLocalContext* local)
{
  values.assign(pixelCount(context), 0);
  if (!local)
    return true;
  local->noglPixelStorei(GL_PACK_ALIGNMENT, 1);
  local->noglReadPixels(0, 0, int(context.width), int(context.height), GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                        values.data());
  return local->noglGetError() == GL_NO_ERROR;
}

std::vector<std::uint8_t> FB::StencilBufIntermediate::asColorPixels(std::uint8_t red, std::uint8_t green,
                                                                    std::uint8_t blue, std::uint8_t alpha) const
{
  const std::uint8_t selectors[4] = {red, green, blue, alpha};
  std::vector<std::uint8_t> pixels;
  pixels.reserve(values.size() * 4);
  for (std::uint8_t value : values)
    for (std::uint8_t selector : selectors)
      pixels.push_back(selector >= 1 && selector <= 8 ? ((value >> (selector - 1)) & 1u ? 255 : 0) : selector);
  return pixels;
}

bool FB::DepthBufIntermediate::init(const HxSrRndNoGLFrameBufferContext& context, const HxSrRndLocalContext* local)
{
  depths.assign(pixelCount(context), 0.0f);
  if (!local)
    return true;
  local->noglPixelStorei(GL_PACK_ALIGNMENT, 4);
  local->noglReadPixels(0, 0, int(context.width), int(context.height), GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
  return local->noglGetError() == GL_NO_ERROR;
}

std::vector<std::uint32_t> FB::DepthBufIntermediate::produceUInt32Array() const
{
  std::vector<std::uint32_t> result;
  result.reserve(depths.size());
  for (float depth : depths)
    result.push_back(std::uint32_t(double(depth) * 4294967295.0));
  return result;
}

std::uint32_t* FB::textureForPair(std::int32_t index, bool color, HxSrRndNoGLFrameBuffer& owner)
{
  switch (index) {
  case -1: return &owner.m_depthTexture;
  case -2: return &owner.m_stencilTexture;
  case -3: return &owner.m_depthStencilTexture;
  default: return color && index >= 0 && index < std::int32_t(kMaxAttachments) ? &owner.m_attachmentTextures[index] : nullptr;
  }
}

bool FB::exchangeTexture(HxSrRndNoGLFrameBuffer& other, const ExchangingTexturePair* pairs, unsigned count, bool both)
{
  if (both) {
    std::vector<ExchangingTexturePair> swapped;
    for (unsigned i = 0; i < count; ++i)
      swapped.push_back({pairs[i].thisIndex, pairs[i].otherIndex});
    if (!other.exchangeTexture(*this, swapped.data(), count, false))
      return false;
  } else {
    for (unsigned i = 0; i < count; ++i) {
      const ExchangingTexturePair& pair = pairs[i];
      if ((pair.otherIndex < 0 || pair.thisIndex < 0) && pair.otherIndex != pair.thisIndex)
        return false;
      const std::uint32_t* mine = textureForPair(pair.thisIndex, true, *this);
      const std::uint32_t* theirs = textureForPair(pair.otherIndex, true, other);
      if (!mine || !theirs || !*mine || !*theirs)
        return false;
    }
  }
  const std::uint32_t bundle = activeBundle();
  bool touchesActive = false;
  for (unsigned i = 0; i < count; ++i) {
    const ExchangingTexturePair& pair = pairs[i];
    if (pair.thisIndex < 0) {
      m_setupBundles = 0;
      touchesActive = true;
    } else {
      m_setupBundles &= std::uint16_t(~m_attachmentBundles[pair.thisIndex]);
      touchesActive = touchesActive || (bundle != kNoBundle && (m_bundleAttachments[bundle] >> pair.thisIndex) & 1u);
    }
    if (!both)
      std::swap(*textureForPair(pair.thisIndex, true, *this), *textureForPair(pair.otherIndex, true, other));
  }
  if (bundle != kNoBundle && touchesActive && m_attachedContext) {
    HxSrRndNoGLFrameBufferContext& context = *m_attachedContext;
    detach();
    attach(context, bundle, false);
  }
  return true;
}

bool FB::exchangeTexture(HxSrRndNoGLFrameBuffer& other, std::uint32_t otherBundle, std::uint32_t thisBundle,
                         bool colorOnly)
{
  if (thisBundle == kNoBundle)
    thisBundle = otherBundle;
  if (otherBundle >= kMaxAttachments || thisBundle >= kMaxAttachments)
    return false;
  std::vector<ExchangingTexturePair> pairs;
  unsigned k = 0;
  for (unsigned j = 0; j < kMaxAttachments; ++j) {
    if (!((other.m_bundleAttachments[otherBundle] >> j) & 1u))
      continue;
    while (k < kMaxAttachments && !((m_bundleAttachments[thisBundle] >> k) & 1u))
      ++k;
    if (k == kMaxAttachments)
      return false;
    pairs.push_back({std::int32_t(j), std::int32_t(k++)});
  }
  if (!colorOnly) {
    if (other.m_depthTexture)
      pairs.push_back({-1, -1});
    if (other.m_stencilTexture)
      pairs.push_back({-2, -2});
    if (other.m_depthStencilTexture)
      pairs.push_back({-3, -3});
  }
  return exchangeTexture(other, pairs.data(), unsigned(pairs.size()), true);
}
