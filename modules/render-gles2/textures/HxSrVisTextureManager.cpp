// Texture creation, conversion and power-of-two sizing.
#include "textures/HxSrVisTextureManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "textures/HxSrVisTextureBase.h"
#include "textures/HxSrVisTextureFormats.h"

using TexturePtr = HxSrVisTextureManager::TexturePtr;

namespace {

// Makes textures by creating one and then filling it in one of two ways: execConversion when
// source and result have the same size, execResampling when they differ. The overloads that take a
// source format first wrap the caller's rows in a temporary source texture, and fromBorrowedSource
// sees to it that the result no longer depends on those rows. Where the source already fits, the
// converting and resampling methods hand back the source itself, so editing the result edits the
// source too. Palettes are attached before pixels are written, and failures travel back as null
// pointers.
bool needsPaletteArgument(std::uint32_t format, const HxSrVisTexture* source, const HxSrVisTexture* palette)
{
  // Only a palette result from a non-palette source depends on the argument; with a palette
  // source, null is fine because applyPalette takes the source's own.
  return format == HxSrVisTexture::kPalette8 && !palette && source->format() != HxSrVisTexture::kPalette8;
}

// A palette source passes its palette on; a new palette texture otherwise takes the argument.
void applyPalette(HxSrVisTexture* target, const HxSrVisTexture* source, const HxSrVisTexture* palette)
{
  // The target's format is not looked at here, so a non-palette result made from a palette source
  // carries that palette as well.
  if (source->format() == HxSrVisTexture::kPalette8)
    target->setPalette(source->palette());
  else if (target->format() == HxSrVisTexture::kPalette8)
    target->setPalette(palette);
}

void actualize(HxSrVisTexture* texture)
{
  // The static_cast is unchecked, so every texture passed in must derive from HxSrVisTextureBase.
  static_cast<HxSrVisTextureBase*>(texture)->actualizeData();
}

// Smallest power of two not below n; 1 for 0 and 1.
std::uint32_t pow2Above(std::uint32_t n)
{
  // Without this, 0 would go through log(0), which is minus infinity, and come out as 0 instead of
  // 1.
  if (n <= 1)
    return 1;
  // The base-2 logarithm is rounded up and then raised again: for 100 it is about 6.64, which
  // rounds up to 7 and gives 128.
  return static_cast<std::uint32_t>(std::pow(2.0, std::ceil(std::log(double(n)) / std::log(2.0))));
}

} // namespace

TexturePtr HxSrVisTextureManager::createTexture(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                                std::uint32_t alignment)
{
  return hxSrVisCreateTexture(format, width, height, nullptr, alignment);
}

TexturePtr HxSrVisTextureManager::createTextureFrom(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                                    std::uint32_t alignment, const void* data,
                                                    const HxSrVisTexture* palette, bool shareData)
{
  TexturePtr texture = hxSrVisCreateTexture(format, width, height, data, alignment);
  // The texture is first built over the caller's rows. With shareData it stays that way, so the
  // data must outlive the texture's use of it.
  if (texture && !shareData)
    actualize(texture.get());
  return texture;
}

namespace {

// The texture of the format, size and alignment made from a texture borrowing the
// caller's data; the result owns its rows.
TexturePtr fromBorrowedSource(std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t alignment,
                              HxSrVisTexture* source, HxSrVisTextureManager::Resampler method,
                              const HxSrVisTexture* palette)
{
  // Alignment 0 asks for the source's; read literally, it would hand back the source
  // itself, still borrowing the caller's rows.
  if (alignment == 0)
    alignment = source->alignment();
  if (format == source->format() && width == source->width() && height == source->height()) {
    if (alignment == source->alignment()) {
      // The source itself becomes the result, so it must take over its rows before the caller's
      // data goes away. The returned pointer adds a reference that outlives the caller's local
      // one.
      actualize(source);
      return TexturePtr(source);
    }
    // The alignments differ here, so convert cannot take its shortcut of returning the source and
    // makes a new texture.
    return HxSrVisTextureManager::convert(format, source, alignment, palette);
  }
  TexturePtr result =
      HxSrVisTextureManager::convertAndResample(format, method, width, height, source, alignment, palette);
  if (result)
    actualize(result.get());
  return result;
}

} // namespace

TexturePtr HxSrVisTextureManager::createTextureFrom(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                                    std::uint32_t alignment, std::uint32_t sourceFormat,
                                                    std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                                                    std::uint32_t sourceAlignment, const void* sourceData,
                                                    Resampler method, const HxSrVisTexture* palette)
{
  TexturePtr source = hxSrVisCreateTexture(sourceFormat, sourceWidth, sourceHeight, sourceData, sourceAlignment);
  if (!source)
    return source;
  // The local pointer keeps the source alive during the call, which works on the raw pointer.
  return fromBorrowedSource(format, width, height, alignment, source.get(), method, palette);
}

TexturePtr HxSrVisTextureManager::createPow2TextureFrom(std::uint32_t format, bool pow2, std::uint32_t maxSize,
                                                        std::uint32_t alignment, std::uint32_t sourceFormat,
                                                        std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                                                        std::uint32_t sourceAlignment, const void* sourceData,
                                                        Resampler method, const HxSrVisTexture* palette)
{
  TexturePtr source = hxSrVisCreateTexture(sourceFormat, sourceWidth, sourceHeight, sourceData, sourceAlignment);
  if (!source)
    return source;
  std::uint32_t width = sourceWidth, height = sourceHeight;
  // With maxSize 1024 a 300 x 200 source becomes 512 x 256; with maxSize 256 it becomes 256 x 256.
  // Without pow2 the source size is kept and maxSize is not applied, unlike in
  // pow2ResampleDimensions.
  if (pow2) {
    width = std::min(maxSize, pow2Above(sourceWidth));
    height = std::min(maxSize, pow2Above(sourceHeight));
  }
  return fromBorrowedSource(format, width, height, alignment, source.get(), method, palette);
}

bool HxSrVisTextureManager::pow2ResampleDimensions(std::uint32_t& outWidth, std::uint32_t& outHeight,
                                                   std::uint32_t width, std::uint32_t height, bool pow2,
                                                   std::uint32_t maxSize)
{
  // The cap comes after the rounding, so it can decide the result: a width of 300 rounds up to
  // 512, and a maxSize of 400 then gives 400.
  outWidth = std::min(maxSize, pow2 ? pow2Above(width) : width);
  outHeight = std::min(maxSize, pow2 ? pow2Above(height) : height);
  // The input sizes are passed by value, so this comparison holds even if the caller uses the same
  // variables for input and output.
  return outWidth != width || outHeight != height;
}

TexturePtr HxSrVisTextureManager::convert(std::uint32_t format, const HxSrVisTexture* source, std::uint32_t alignment,
                                          const HxSrVisTexture* palette)
{
  if (!source || needsPaletteArgument(format, source, palette))
    return TexturePtr();
  if (source->format() == format && (alignment == 0 || alignment == source->alignment()))
    return TexturePtr(source);
  TexturePtr result =
      createTexture(format, source->width(), source->height(), alignment ? alignment : source->alignment());
  if (!result)
    return result;
  // The palette goes on first because execConversion prepares its context from both textures.
  applyPalette(result.get(), source, palette);
  execConversion(result.get(), source);
  return result;
}

// Fills an existing texture and attaches no palette, so a palette destination must bring its own.
// On success the pointer refers to the destination itself.
TexturePtr HxSrVisTextureManager::convert(HxSrVisTexture* destination, const HxSrVisTexture* source, Resampler method)
{
  if (!destination || !source)
    return TexturePtr();
  const auto lacksPalette = [](const HxSrVisTexture* t) {
    return t->format() == HxSrVisTexture::kPalette8 && !t->palette();
  };
  if (lacksPalette(destination) || lacksPalette(source))
    return TexturePtr();
  if (!destination->width() || !destination->height() || !source->width() || !source->height())
    return TexturePtr();
  if (destination->width() == source->width() && destination->height() == source->height())
    execConversion(destination, source);
  else if (!execResampling(method, source, destination))
    return TexturePtr();
  return TexturePtr(destination);
}

TexturePtr HxSrVisTextureManager::convertAndResample(std::uint32_t format, Resampler method, std::uint32_t width,
                                                     std::uint32_t height, const HxSrVisTexture* source,
                                                     std::uint32_t alignment, const HxSrVisTexture* palette)
{
  if (!source || needsPaletteArgument(format, source, palette))
    return TexturePtr();
  if (source->width() == width && source->height() == height) {
    // Alignment 0 does not match here, but convert reads it as the source's and still returns the
    // source if the formats agree.
    if (source->format() == format && source->alignment() == alignment)
      return TexturePtr(source);
    return convert(format, source, alignment, palette);
  }
  TexturePtr result = createTexture(format, width, height, alignment ? alignment : source->alignment());
  if (!result)
    return result;
  applyPalette(result.get(), source, palette);
  // On failure the new texture is dropped, so its uninitialised rows never reach the caller.
  if (!execResampling(method, source, result.get()))
    return TexturePtr();
  return result;
}

TexturePtr HxSrVisTextureManager::resample(Resampler method, std::uint32_t width, std::uint32_t height,
                                           const HxSrVisTexture* source)
{
  if (!source)
    return TexturePtr();
  if (source->width() == width && source->height() == height)
    return TexturePtr(source);
  TexturePtr result = createTexture(source->format(), width, height, source->alignment());
  if (!result)
    return result;
  if (source->format() == HxSrVisTexture::kPalette8)
    result->setPalette(source->palette());
  if (!execResampling(method, source, result.get()))
    return TexturePtr();
  return result;
}

TexturePtr HxSrVisTextureManager::resamplePow2(Resampler method, bool pow2, const HxSrVisTexture* source,
                                               std::uint32_t maxSize)
{
  if (!source)
    return TexturePtr();
  std::uint32_t width, height;
  // A size that already fits returns the source without a copy.
  if (!pow2ResampleDimensions(width, height, source->width(), source->height(), pow2, maxSize))
    return TexturePtr(source);
  return resample(method, width, height, source);
}

void HxSrVisTextureManager::execConversion(HxSrVisTexture* destination, const HxSrVisTexture* source)
{
  // One row of colours is reused for the whole image. Its length and the loop bounds come from the
  // source alone, so the destination must have the same size.
  std::vector<HxSrVisTexture::TextureColor> row(source->width());
  HxSrVisTexture::TextureColorContext context;
  context.prepareContext(source, destination);
  destination->beginEditing();
  for (std::uint32_t y = 0; y < source->height(); ++y) {
    source->getScanline(y, 1, row.data());
    // Adapts the row in place, so it has to run between reading from the source and writing to the
    // destination.
    HxSrVisTexture::prepareTextureColors(row.data(), source->width(), context);
    destination->setScanline(y, 1, row.data());
  }
  destination->endEditing();
}
