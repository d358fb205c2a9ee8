/*
 * Reads the current frame back into the caller's memory in the layout it asks for. `readFor` picks
 * the GL format from what the context can read; `readFrom` then lets GL write straight into
 * `data`, or reads into a temporary image and has the texture manager convert it. The size check
 * comes first on both paths, as GL itself knows nothing of the buffer's length.
 */
#include "HxSrRndNoGLDirectRenderBuffer.h"

#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"
#include "textures/HxSrVisTexture.h"
#include "textures/HxSrVisTextureManager.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace {

// The pack alignments GL writes rows with.
bool packAlignment(unsigned alignment)
{
  return alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8;
}

} // namespace

HxSrRndNoGLDirectRenderBuffer::Reads HxSrRndNoGLDirectRenderBuffer::Reads::of(HxSrRndLocalContext& context)
{
  Reads reads;
  reads.desktop = context.isExtensionBasedEmulation();
  HxSrRndNoGLExtensionsRegistry* registry = context.extensionsRegistry();
  reads.bgra = registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::PixelFormatBGRA);
  reads.bgr = reads.desktop && context.isExtensionSupported("GL_EXT_bgra");
  return reads;
}

HxSrRndNoGLDirectRenderBuffer::Read HxSrRndNoGLDirectRenderBuffer::readFor(unsigned layout, const Reads& reads)
{
  // The fallback for layouts the context can't deliver itself: RGBA with unsigned bytes is a pair
  // that glReadPixels takes on GLES too.
  const Read rgbaConverted{GL_RGBA, true, HxSrVisTexture::kRGBA8};
  switch (layout) {
  case kRGB: return reads.desktop ? Read{GL_RGB, false, 0} : rgbaConverted;
  case kBGRA: return reads.bgra ? Read{GL_BGRA, false, 0} : rgbaConverted;
  case kBGR:
    // Without BGR reads, desktop GL still reads three channels as RGB and only their order is left
    // to convert.
    if (reads.bgr)
      return Read{GL_BGR, false, 0};
    return reads.desktop ? Read{GL_RGB, true, HxSrVisTexture::kRGB8} : rgbaConverted;
  default: return Read{GL_RGBA, false, 0};
  }
}

std::uint32_t HxSrRndNoGLDirectRenderBuffer::textureFormat(unsigned layout)
{
  switch (layout) {
  case kRGB: return HxSrVisTexture::kRGB8;
  case kBGRA: return HxSrVisTexture::kBGRA8;
  case kBGR: return HxSrVisTexture::kBGR8;
  default: return HxSrVisTexture::kRGBA8;
  }
}

std::uint64_t HxSrRndNoGLDirectRenderBuffer::rowBytes(unsigned width, unsigned layout, unsigned alignment)
{
  const std::uint64_t bytes = std::uint64_t(width) * pixelBytes(layout);
  const std::uint64_t a = alignment ? alignment : 1;
  // Rounds up to the alignment: 15 bytes at alignment 4 give 18 / 4 * 4 = 16. Alignment 0 counts
  // as 1.
  return (bytes + a - 1) / a * a;
}

bool HxSrRndNoGLDirectRenderBuffer::holdsFrame() const
{
  if (!data || !width || !height)
    return false;
  const std::uint64_t last = std::uint64_t(width) * pixelBytes(layout);
  // The last row needs no padding: three rows of 15 bytes at alignment 4 need 16 * 2 + 15 = 47
  // bytes. Zero height has been turned away above, so `height - 1` can't wrap.
  return rowBytes(width, layout, alignment) * (height - 1) + last <= bytes;
}

bool HxSrRndNoGLDirectRenderBuffer::readFrom(HxSrRndLocalContext& context, const Reads& reads) const
{
  if (!holdsFrame())
    return false;
  Read read = readFor(layout, reads);
  // GL writes rows aligned to 1, 2, 4 or 8 bytes only; other alignments take the conversion.
  if (!read.converted && !packAlignment(alignment))
    read = Read{GL_RGBA, true, HxSrVisTexture::kRGBA8};
  const int w = int(width), h = int(height);
  if (!read.converted) {
    context.noglPixelStorei(GL_PACK_ALIGNMENT, int(alignment));
    context.noglReadPixels(0, 0, w, h, read.glFormat, GL_UNSIGNED_BYTE, data);
    // 4 is GL's initial pack alignment; the setting is context state and would otherwise carry
    // over to later reads.
    context.noglPixelStorei(GL_PACK_ALIGNMENT, 4);
    return true;
  }
  const unsigned channels = read.glFormat == GL_RGB ? 3u : 4u;
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * channels);
  // The temporary rows are packed without padding, which the vector's size counts on.
  context.noglPixelStorei(GL_PACK_ALIGNMENT, 1);
  context.noglReadPixels(0, 0, w, h, read.glFormat, GL_UNSIGNED_BYTE, pixels.data());
  context.noglPixelStorei(GL_PACK_ALIGNMENT, 4);
  using Manager = HxSrVisTextureManager;
  // The source describes the packed temporary rows, hence alignment 1; the target describes `data`
  // with the buffer's own alignment.
  const Manager::TexturePtr source =
      Manager::createTextureFrom(read.temporaryFormat, width, height, 1, pixels.data(), nullptr, true);
  const Manager::TexturePtr target =
      Manager::createTextureFrom(textureFormat(layout), width, height, alignment ? alignment : 1, data, nullptr, true);
  // A texture that couldn't be created makes the read fail, and the conversion isn't tried.
  return source && target && Manager::convert(target.get(), source.get(), Manager::kNearest);
}
