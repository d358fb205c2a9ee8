// Formats, schemes and downgrade chains of the frame buffers.
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include "kit/HxError.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include "framebuffer/HxGLESConstants.h"

using FB = HxSrRndNoGLFrameBuffer;
using Format = FB::Format;
using R = HxSrRndNoGLExtensionsRegistry;

namespace {

constexpr std::int32_t kNoExtension = 26;
constexpr Format N = FB::kNoFormat;
constexpr std::int32_t X = kNoExtension;

// Format, strict terminator, next (expand channels), next (reduce precision), desktop internal format,
// ES internal format, pixel format, pixel type, extension, second extension.
const FB::FormatDefinition g_TextureDefinition[30] = {
  {0, N, 2, 4, GL_R8, GL_RED, GL_RED, GL_UNSIGNED_BYTE, R::TextureRG, X},
  {1, N, 4, 4, GL_ALPHA8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, X, X},
  {2, N, 4, 4, GL_RG8, GL_RG, GL_RG, GL_UNSIGNED_BYTE, R::TextureRG, X},
  {3, N, 4, 4, GL_RGB8, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, X, X},
  {4, N, N, N, GL_RGBA, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, X, X},
  {5, N, 6, 6, GL_RGB8, GL_RGB, GL_BGR, GL_UNSIGNED_BYTE, R::PixelFormatBGRA, X},
  {6, N, N, 4, GL_RGBA8, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, R::TextureFormatBGRA, X},
  {7, N, N, N, GL_LUMINANCE8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, X, X},
  {8, N, N, N, GL_STENCIL_INDEX8, GL_STENCIL_INDEX, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, R::Stencil8, X},
  {9, N, N, N, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, R::DepthTexture, X},
  {10, N, 9, 9, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT_24_8, R::DepthTexture,
   R::Depth24},
  {11, N, 10, 10, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, R::DepthTexture,
   R::Depth32},
  {12, N, 13, 0, GL_R16, GL_RED, GL_RED, GL_UNSIGNED_SHORT, R::TextureNorm16, X},
  {13, N, 14, 2, GL_RG16, GL_RG, GL_RG, GL_UNSIGNED_SHORT, R::TextureNorm16, X},
  {14, N, 4, 4, GL_RGBA16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT, R::TextureNorm16, X},
  {15, N, 14, 1, GL_ALPHA16, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_SHORT, R::TextureNorm16, X},
  {16, N, 17, 19, GL_R32F, GL_RED, GL_RED, GL_FLOAT, R::TextureFloat, R::TextureRG},
  {17, N, 18, 20, GL_RG32F, GL_RG, GL_RG, GL_FLOAT, R::TextureFloat, R::TextureRG},
  {18, N, 21, 21, GL_RGBA32F, GL_RGBA, GL_RGBA, GL_FLOAT, R::TextureFloat, X},
  {19, N, 20, 12, GL_R16F, GL_RED, GL_RED, GL_HALF_FLOAT_OES, R::TextureHalfFloat, R::TextureRG},
  {20, N, 21, 13, GL_RG16F, GL_RG, GL_RG, GL_HALF_FLOAT_OES, R::TextureHalfFloat, R::TextureRG},
  {21, N, N, 14, GL_RGBA16F, GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES, R::TextureHalfFloat, X},
  {22, N, 24, 0, GL_R8_SNORM, GL_RED_SNORM, GL_RED, GL_BYTE, R::TextureSnorm, X},
  {23, N, 25, 1, GL_ALPHA8_SNORM, GL_ALPHA_SNORM, GL_ALPHA, GL_BYTE, R::TextureSnorm, X},
  {24, N, 25, 2, GL_RG8_SNORM, GL_RG_SNORM, GL_RG, GL_BYTE, R::TextureSnorm, X},
  {25, N, 4, 4, GL_RGBA8_SNORM, GL_RGBA_SNORM, GL_RGBA, GL_BYTE, R::TextureSnorm, X},
  {26, N, 28, 12, GL_R16_SNORM, GL_RED_SNORM, GL_RED, GL_SHORT, R::TextureSnorm16, X},
  {27, N, 29, 15, GL_ALPHA16_SNORM, GL_ALPHA_SNORM, GL_ALPHA, GL_SHORT, R::TextureSnorm16, X},
  {28, N, 29, 13, GL_RG16_SNORM, GL_RG_SNORM, GL_RG, GL_SHORT, R::TextureSnorm16, X},
  {29, N, 25, 14, GL_RGBA16_SNORM, GL_RGBA_SNORM, GL_RGBA, GL_SHORT, R::TextureSnorm16, X},
};

const Format g_kFloatRGBAScheme[] = {18, 21, 14, 4, N};
const Format g_kFloatRGScheme[] = {17, 18, 20, 21, 13, 14, 2, 4, N};
const Format g_kFloatRScheme[] = {16, 18, 19, 21, 12, 14, 0, 4, N};
const Format g_kSectionScheme[] = {26, 13, 22, 2, 4, N};

bool isTerminal(Format format, FB::DowngradeScheme scheme)
{
  switch (format) {
  case 4: case 7: case 8: case 9: return true;
  case 6: case 21: return scheme == FB::kExpandChannels;
  default: return false;
  }
}

Format nextFormat(Format format, FB::DowngradeScheme scheme)
{
  const FB::FormatDefinition& row = g_TextureDefinition[format];
  return scheme == FB::kExpandChannels ? row.nextExpand : row.nextReduce;
}

bool supported(const HxSrRndLocalContext* context, std::int32_t extension)
{
  if (extension == kNoExtension)
    return true;
  HxSrRndNoGLExtensionsRegistry* registry = context ? context->extensionsRegistry() : nullptr;
  return registry && registry->isExtensionSupported(R::ExtensionName(extension));
}

} // namespace

const FB::FormatDefinition* FB::definition(Format format)
{
  return format >= 0 && format < 30 ? &g_TextureDefinition[format] : nullptr;
}

const Format* FB::strictScheme(Format format)
{
  const FormatDefinition* row = definition(format);
  return row ? &row->format : nullptr;
}

const Format* FB::predefinedScheme(unsigned scheme)
{
  switch (scheme) {
  case kNoScheme: return nullptr;
  case kFloatRGBAScheme: return g_kFloatRGBAScheme;
  case kFloatRGScheme: return g_kFloatRGScheme;
  case kFloatRScheme: return g_kFloatRScheme;
  case kSectionScheme: return g_kSectionScheme;
  default: return strictScheme(4);
  }
}

unsigned FB::downgradeSchemeSize(Format format, DowngradeScheme scheme, bool terminate)
{
  unsigned size = terminate ? 1 : 0;
  if (!definition(format))
    return size;
  for (;; format = nextFormat(format, scheme)) {
    ++size;
    if (isTerminal(format, scheme))
      return size;
  }
}

void FB::downgradeScheme(Format* output, Format format, DowngradeScheme scheme, bool terminate)
{
  if (definition(format)) {
    for (;; format = nextFormat(format, scheme)) {
      *output++ = format;
      if (isTerminal(format, scheme))
        break;
    }
  }
  if (terminate)
    *output = kNoFormat;
}

FB::DowngradeSchemeHelper::DowngradeSchemeHelper(Format format, DowngradeScheme scheme, bool withTerminator)
{
  try {
    m_formats.resize(downgradeSchemeSize(format, scheme, withTerminator));
  } catch (const std::bad_alloc&) {
    throw HxError(HxResult(9));
  }
  if (!m_formats.empty())
    downgradeScheme(m_formats.data(), format, scheme, withTerminator);
}

bool FB::isTextureFormatSupported(const HxSrRndLocalContext* context, Format format)
{
  if (format == kNoFormat)
    return true;
  const FormatDefinition* row = definition(format);
  return row && supported(context, row->extension) && supported(context, row->secondExtension);
}

bool FB::isCubeMapSupported(const HxSrRndLocalContext* context, bool geometryShader)
{
  if (!context)
    return false;
  return supported(context, R::DepthTextureCubeMap) && (!geometryShader || supported(context, R::GeometryShader));
}

int FB::classifyTextureFormat(Format format)
{
  const FormatDefinition* row = definition(format);
  if (!row)
    return 0;
  switch (row->pixelType) {
  case GL_BYTE: return 1;
  case GL_UNSIGNED_SHORT: return 4;
  case GL_SHORT: return 5;
  case GL_HALF_FLOAT_OES: return 6;
  case GL_UNSIGNED_INT: case GL_UNSIGNED_INT_24_8: return 8;
  case GL_INT: return 9;
  case GL_FLOAT: return 10;
  case GL_DOUBLE: return 18;
  default: return 0;
  }
}

int FB::classifyTextureColor(Format format)
{
  const FormatDefinition* row = definition(format);
  if (!row)
    return 0;
  switch (row->pixelFormat) {
  case GL_RED: case GL_DEPTH_COMPONENT: case GL_LUMINANCE: return 1;
  case GL_ALPHA: return 8;
  case GL_RG: return 3;
  case GL_RGB: case GL_BGR: return 7;
  default: return 15;
  }
}
