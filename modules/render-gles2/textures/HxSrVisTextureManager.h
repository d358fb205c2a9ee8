#pragma once
// The static toolbox that makes every texture: creation by format, conversion between
// formats and alignments, resampling, power-of-two sizing, and the image operations and
// saving of textures. A null result means no texture was made; an operation that keeps
// its input returns that very object with one more reference.

#include <vector>

#include "kit/HxString.h"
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

  // Weights of the source's red, green, blue and alpha in one output channel.
  struct ChannelMapping {
    float weights[4] = {0, 0, 0, 0};
  };
  // Grayscale channel mask bits.
  enum ChannelMask : unsigned { kMaskRed = 1, kMaskGreen = 2, kMaskBlue = 4, kMaskAlpha = 8 };

  // Processed copies (null without a source); a palette texture's copy changes its
  // own copied palette, except for the blur, which changes the indexes.
  static TexturePtr clone(const HxSrVisTexture* source);
  static TexturePtr negate(const HxSrVisTexture* source);
  static TexturePtr grayscale(const HxSrVisTexture* source, unsigned channelMask);
  static TexturePtr blur(const HxSrVisTexture* source, unsigned radius, float strength);
  static TexturePtr mapChannels(const HxSrVisTexture* source, const ChannelMapping& red, const ChannelMapping& green,
                                const ChannelMapping& blue, const ChannelMapping& alpha);
  // A latitude-longitude map, 4 x 2 faces in size, of the six cube faces; null when a face
  // is missing or the faces differ in size.
  static TexturePtr sphereMap(const HxSrVisTexture* face1, const HxSrVisTexture* face2, const HxSrVisTexture* face3,
                              const HxSrVisTexture* face4, const HxSrVisTexture* face5, const HxSrVisTexture* face6,
                              int samples, bool sineCorrection);

  // In-place forms.
  static void negateTexture(HxSrVisTexture* texture);
  static void grayscaleTexture(HxSrVisTexture* texture, unsigned channelMask);
  static void blurTexture(HxSrVisTexture* texture, unsigned radius, float strength);
  // False, writing nothing, when a face is missing or the faces differ in size.
  static bool sphereMapTexture(HxSrVisTexture* output, const HxSrVisTexture* face1, const HxSrVisTexture* face2,
                               const HxSrVisTexture* face3, const HxSrVisTexture* face4,
                               const HxSrVisTexture* face5, const HxSrVisTexture* face6, int samples,
                               bool sineCorrection);
  static void remapTextureChannels(HxSrVisTexture* texture, const ChannelMapping& red, const ChannelMapping& green,
                                   const ChannelMapping& blue, const ChannelMapping& alpha);
  // Writes the texture as an image file through the raster services ("RxRasterKit"):
  // JPEG for a .jpg or .jpeg name, BMP otherwise. False when the services or the file
  // are not available.
  static bool save(const HxSrVisTexture* texture, const HxString& fileName);
  // The blur's normalised Gaussian weights, 2 radius + 1 of them.
  static std::vector<float> blurKernel(unsigned radius, float strength);

  // Same-size copy through colours; the resampling into an existing texture.
  static void execConversion(HxSrVisTexture* destination, const HxSrVisTexture* source);
  static bool execResampling(Resampler method, const HxSrVisTexture* source, HxSrVisTexture* destination);
};
