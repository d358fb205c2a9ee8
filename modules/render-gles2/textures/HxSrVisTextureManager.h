#pragma once
// The static toolbox that makes every texture: creation by format, conversion between
// formats and alignments, resampling, power-of-two sizing, and the image operations and
// saving of textures. A null result means no texture was made; an operation that keeps
// its input returns that very object with one more reference.

#include "textures/HxSrVisTexture.h"

class HxStreamBuf;

class HxSrVisTextureManager {
public:
  enum Resampler : std::uint32_t { kNearest = 0, kBilinear = 1 };

  using TexturePtr = HxSmartPtr<HxSrVisTexture>;

  // A texture with its own uninitialised rows; null for a bad format or alignment 0.
  static TexturePtr createTexture(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t alignment);
  // A texture over data, borrowed when shareData is true and copied otherwise.
  static TexturePtr createTextureFrom(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                      std::uint32_t alignment, const void* data, const HxSrVisTexture* palette,
                                      bool shareData);
  // A texture of the format, size and alignment (0: the source's) made from pixel data of
  // another; the result never borrows the data.
  static TexturePtr createTextureFrom(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                      std::uint32_t alignment, std::uint32_t sourceFormat, std::uint32_t sourceWidth,
                                      std::uint32_t sourceHeight, std::uint32_t sourceAlignment,
                                      const void* sourceData, Resampler method, const HxSrVisTexture* palette);
  static TexturePtr createPow2TextureFrom(std::uint32_t format, bool pow2, std::uint32_t maxSize,
                                          std::uint32_t alignment, std::uint32_t sourceFormat,
                                          std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                                          std::uint32_t sourceAlignment, const void* sourceData, Resampler method,
                                          const HxSrVisTexture* palette);
  // The size a texture is fitted to; true when it differs from the given one.
  static bool pow2ResampleDimensions(std::uint32_t& outWidth, std::uint32_t& outHeight, std::uint32_t width,
                                     std::uint32_t height, bool pow2, std::uint32_t maxSize);
  static TexturePtr convertAndResample(std::uint32_t format, Resampler method, std::uint32_t width,
                                       std::uint32_t height, const HxSrVisTexture* source, std::uint32_t alignment,
                                       const HxSrVisTexture* palette);
  static TexturePtr convert(std::uint32_t format, const HxSrVisTexture* source, std::uint32_t alignment,
                            const HxSrVisTexture* palette);
  // Writes the source's image into the destination, resampling when the sizes differ.
  // Null when either is missing or empty, a palette texture lacks its palette, or the
  // resampling fails (the destination is then left unwritten).
  static TexturePtr convert(HxSrVisTexture* destination, const HxSrVisTexture* source, Resampler method);
  static TexturePtr resample(Resampler method, std::uint32_t width, std::uint32_t height,
                             const HxSrVisTexture* source);
  static TexturePtr resamplePow2(Resampler method, bool pow2, const HxSrVisTexture* source, std::uint32_t maxSize);

  // Same-size copy through colours; the resampling into an existing texture.
  static void execConversion(HxSrVisTexture* destination, const HxSrVisTexture* source);
  static bool execResampling(Resampler method, const HxSrVisTexture* source, HxSrVisTexture* destination);
};
