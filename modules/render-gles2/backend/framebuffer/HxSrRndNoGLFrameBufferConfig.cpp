// Requests and configuration of the frame buffers: which formats and depth and stencil
// kinds will be used. No GL object is made here.
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include "srvis/HxSrRndLocalContext.h"

using FB = HxSrRndNoGLFrameBuffer;
using Format = FB::Format;
using R = HxSrRndNoGLExtensionsRegistry;

namespace {

bool has(const HxSrRndLocalContext* context, R::ExtensionName extension)
{
  HxSrRndNoGLExtensionsRegistry* registry = context->extensionsRegistry();
  return registry && registry->isExtensionSupported(extension);
}

} // namespace

FB::ColorBufferSet& FB::ColorBufferSet::set(const Format* formats, unsigned attachmentMask, std::uint32_t bundle)
{
  for (unsigned i = 0; i < kMaxAttachments; ++i)
    if (attachmentMask & (1u << i))
      entries[i] = {formats, bundle == kNoBundle ? i : bundle};
  return *this;
}

FB::ColorBufferSet& FB::ColorBufferSet::set(std::initializer_list<Assignment> assignments)
{
  unsigned index = 0;
  for (const Assignment& a : assignments) {
    if (index++ == kMaxAttachments)
      break;
    if (a.attachmentMask && (index <= 2 || a.formats))
      set(a.formats, a.attachmentMask, a.bundle);
  }
  return *this;
}

std::uint32_t FB::ColorBufferSet::combineBundles(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
  std::uint32_t set = 0;
  for (std::uint32_t bundle : {a, b, c, d}) {
    if (bundle == kNoBundle)
      break;
    set |= bundle < kNoBundle ? 1u << bundle : bundle >> 4;
  }
  return set << 4;
}

void FB::ColorBufferSet::validate()
{
  for (unsigned i = 0; i < kMaxAttachments; ++i) {
    if (!entries[i].inUse())
      continue;
    if (entries[i].bundle == kNoBundle) {
      entries[i].bundle = i;
      continue;
    }
    for (unsigned j = i; j < kMaxAttachments; ++j)
      entries[j] = Entry();
    return;
  }
}

void FB::computeFrameBuffersConfig(std::uint8_t* masks, const ColorBufferSet& request)
{
  for (unsigned i = 0; i < kMaxAttachments; ++i) {
    masks[i] = 0;
    for (unsigned j = 0; j < kMaxAttachments && request.entries[j].inUse(); ++j) {
      const std::uint32_t bundle = request.entries[j].bundle;
      const bool contains =
          bundle == i || (bundle == kNoBundle && j == i) || (bundle > kNoBundle && (bundle >> (4 + i)) & 1u);
      if (contains)
        masks[i] |= std::uint8_t(1u << j);
    }
  }
}

void FB::resetChoice()
{
  m_formats.fill(kNoFormat);
  m_stencilType = m_depthType = kNoBuffer;
  m_bundleAttachments.fill(0);
  m_attachmentBundles.fill(0);
  m_packedDepthStencil = m_nativeContext = m_shortDepthTexture = false;
  m_extensions = nullptr;
}

bool FB::chooseDepthStencil(const HxSrRndLocalContext* context, std::int32_t stencil, std::int32_t depth, int& code)
{
  auto packedRenderBuffer = [&](bool fallback) {
    m_depthType = m_stencilType = kRenderBuffer;
    m_packedDepthStencil = true;
    if (fallback)
      code = 2;
  };
  auto nothing = [&] { code = 2; };
  if (stencil == kNoBuffer && depth == kNoBuffer)
    return true;
  if (stencil == kNoBuffer && depth == kRenderBuffer) {
    if (has(context, R::Depth24))
      m_depthType = kRenderBuffer;
    else if (has(context, R::PackedDepthStencil))
      packedRenderBuffer(false);
    else
      nothing();
  } else if (stencil == kNoBuffer && depth == kTextureBuffer) {
    if (has(context, R::DepthTexture))
      m_depthType = kTextureBuffer;
    else if (has(context, R::PackedDepthStencil))
      packedRenderBuffer(true);
    else
      nothing();
  } else if (stencil == kRenderBuffer && depth == kNoBuffer) {
    if (has(context, R::Stencil8))
      m_stencilType = kRenderBuffer;
    else if (has(context, R::PackedDepthStencil))
      packedRenderBuffer(false);
    else
      nothing();
  } else if (stencil == kRenderBuffer && depth == kRenderBuffer) {
    if (has(context, R::PackedDepthStencil))
      packedRenderBuffer(false);
    else
      nothing();
  } else {
    const bool depthTexture = has(context, R::DepthTexture);
    const bool packed = has(context, R::PackedDepthStencil);
    if (depthTexture && packed) {
      m_depthType = m_stencilType = kTextureBuffer;
      m_packedDepthStencil = true;
    } else if (!depthTexture && packed) {
      packedRenderBuffer(true);
    } else {
      nothing();
    }
  }
  return true;
}

int FB::configure(HxSrRndLocalContext* context, const ColorBufferSet& colors, const DepthBufferSet& depth,
                  const StencilBufferSet& stencil)
{
  if (!context || (isConfigured() && m_created))
    return 0;
  resetChoice();
  if (!colors.entries[0].inUse() && stencil.stencilType != kNoBuffer && depth.depthType == kNoBuffer)
    return 0;
  std::array<std::uint8_t, kMaxAttachments> bundles{};
  computeFrameBuffersConfig(bundles.data(), colors);
  m_requestedFormats.fill(kNoFormat);
  for (unsigned i = 0; i < kMaxAttachments && colors.entries[i].inUse(); ++i)
    m_requestedFormats[i] = colors.entries[i].formats[0];
  m_stencilRequest = stencil.stencilType;
  m_depthRequest = depth.depthType;

  int code = 1;
  std::array<Format, kMaxAttachments> chosen = filled(kNoFormat);
  for (unsigned i = 0; i < kMaxAttachments && colors.entries[i].inUse(); ++i) {
    if (i > 0 && colors.entries[i].formats == colors.entries[i - 1].formats) {
      chosen[i] = chosen[i - 1];
      continue;
    }
    const Format* candidate = colors.entries[i].formats;
    while (*candidate != kNoFormat && !isTextureFormatSupported(context, *candidate)) {
      code = 2;
      ++candidate;
    }
    if (*candidate == kNoFormat)
      return 0;
    chosen[i] = *candidate;
  }
  chooseDepthStencil(context, stencil.stencilType, depth.depthType, code);
  m_nativeContext = !context->isExtensionBasedEmulation();
  m_shortDepthTexture = m_depthType == kTextureBuffer && m_stencilType == kNoBuffer && depth.highPrecision == 0;
  m_formats = chosen;
  m_bundleAttachments = bundles;
  for (unsigned i = 0; i < kMaxAttachments; ++i)
    for (unsigned j = 0; j < kMaxAttachments; ++j)
      if (bundles[i] & (1u << j))
        m_attachmentBundles[j] |= std::uint8_t(1u << i);
  if (m_formats[0] == kNoFormat && m_depthType == kNoBuffer)
    return 0;
  m_extensions = context->extensionsRegistry();
  return code;
}

bool FB::cubeSupported(const HxSrRndLocalContext* context, const CubeMapColorBufferSet& colors)
{
  return context && isCubeMapSupported(context, colors.bundle != kNoBundle);
}

FB::ColorBufferSet FB::cubeRequest(const CubeMapColorBufferSet& colors, DepthBufferSet& depth,
                                   StencilBufferSet& stencil)
{
  ColorBufferSet request;
  if (colors.bundle == kNoBundle)
    request.set(colors.formats, 0x3F, kNoBundle);
  else
    request.set(colors.formats, 1, colors.bundle);
  if (depth.depthType == kRenderBuffer && colors.bundle != kNoBundle)
    depth.depthType = kTextureBuffer;
  if (stencil.stencilType == kRenderBuffer)
    stencil.stencilType = kTextureBuffer;
  return request;
}

int FB::configure(HxSrRndLocalContext* context, const CubeMapColorBufferSet& colors, const DepthBufferSet& depth,
                  const StencilBufferSet& stencil)
{
  if (!cubeSupported(context, colors))
    return 0;
  DepthBufferSet cubeDepth = depth;
  StencilBufferSet cubeStencil = stencil;
  const ColorBufferSet request = cubeRequest(colors, cubeDepth, cubeStencil);
  const int result = configure(context, request, cubeDepth, cubeStencil);
  m_cubeMap = result != 0;
  return result;
}

bool FB::matchesRequest(const ColorBufferSet& colors, const DepthBufferSet& depth,
                        const StencilBufferSet& stencil) const
{
  bool ended = false;
  for (unsigned i = 0; i < kMaxAttachments; ++i) {
    ended = ended || !colors.entries[i].inUse();
    const Format wanted = ended ? kNoFormat : colors.entries[i].formats[0];
    if (m_requestedFormats[i] != wanted)
      return false;
  }
  std::array<std::uint8_t, kMaxAttachments> bundles{};
  computeFrameBuffersConfig(bundles.data(), colors);
  return m_stencilRequest == stencil.stencilType && m_depthRequest == depth.depthType && bundles == m_bundleAttachments;
}

int FB::reconfigure(HxSrRndLocalContext* context, const ColorBufferSet& colors, const DepthBufferSet& depth,
                    const StencilBufferSet& stencil)
{
  if (isConfigured() && m_created) {
    if (matchesRequest(colors, depth, stencil))
      return 1;
    destroy();
  }
  return configure(context, colors, depth, stencil);
}

int FB::reconfigure(HxSrRndLocalContext* context, const CubeMapColorBufferSet& colors, const DepthBufferSet& depth,
                    const StencilBufferSet& stencil)
{
  if (!cubeSupported(context, colors))
    return 0;
  if (!m_cubeMap)
    destroy();
  DepthBufferSet cubeDepth = depth;
  StencilBufferSet cubeStencil = stencil;
  const ColorBufferSet request = cubeRequest(colors, cubeDepth, cubeStencil);
  const int result = reconfigure(context, request, cubeDepth, cubeStencil);
  m_cubeMap = result != 0;
  return result;
}

int FB::downgradeColorScheme(HxSrRndLocalContext* context, Format format, const Format* list)
{
  unsigned first = 0;
  while (first < kMaxAttachments && m_formats[first] != format)
    ++first;
  if (first == kMaxAttachments)
    return 1;
  int code = 1;
  const Format* candidate = list;
  while (candidate && *candidate != kNoFormat && !isTextureFormatSupported(context, *candidate)) {
    code = 2;
    ++candidate;
  }
  if (!candidate || *candidate == kNoFormat)
    return 0;
  if (m_created)
    destroy();
  for (unsigned i = first; i < kMaxAttachments; ++i)
    if (m_formats[i] == format)
      m_formats[i] = *candidate;
  return code;
}
