#pragma once
// Any texture seen as a 32-bit raster image (bytes blue, green, red, alpha per pixel),
// converted row by row on request; used to save textures through the raster services.

#include <memory>
#include <vector>

#include "gi/HxGiRasterImage.h"
#include "textures/HxSrVisTexture.h"

class HxSrVisTextureImageRGBA : public HxGiRasterImage
{
public:
  // Where the pixels of an image come from and how its alpha is meant, in the raster
  // services' numbering: a texture is an image made in memory whose alpha is per pixel.
  static constexpr int kTextureImageSource = 11;
  static constexpr int kAlphaPerPixel = 2;
  // No colour of the image stands for transparency.
  static constexpr std::uint32_t kNoTransparentColor = 0xffffffffu;

  // Bit offsets and widths of the channels within one pixel word.
  struct PixelFormat
  {
    unsigned redOffset, redBits;
    unsigned greenOffset, greenBits;
    unsigned blueOffset, blueBits;
    unsigned alphaOffset, alphaBits;
    unsigned bitsPerPixel;
  };

  // The texture must not be null.
  static std::unique_ptr<HxSrVisTextureImageRGBA> createObject(const HxSrVisTexture* texture);
  // A new image over the same texture.
  std::unique_ptr<HxSrVisTextureImageRGBA> clone() const;

  unsigned pixelWidth() const override { return m_pTexture->width(); }
  unsigned pixelHeight() const override { return m_pTexture->height(); }
  HxString sourceFileName() const override { return HxString(); }
  // One row as 8-bit RGB, for the raster writers; valid until the next call.
  const std::uint8_t* scanLine(unsigned row) const override;

  unsigned colorDepth() const override { return 32; }
  unsigned numColors() const { return 0; }
  // A texture carries no resolution of its own.
  void defaultResolution(double& x, double& y) const { x = y = 0.0; }
  std::uint32_t transparentColor() const { return kNoTransparentColor; }
  // No palette: every index answers opaque black and the palette is empty.
  std::uint32_t color(unsigned /*index*/) const { return 0xff000000u; }
  using HxGiRasterImage::paletteData;
  void paletteData(std::uint8_t* /*buffer*/) const {}
  PixelFormat pixelFormat() const { return {16, 8, 8, 8, 0, 8, 24, 8, 32}; }
  int imageSource() const { return kTextureImageSource; }
  int transparencyMode() const { return kAlphaPerPixel; }
  std::uint32_t scanLineSize() const { return pixelWidth() * 4; }
  unsigned scanLinesAlignment() const { return 4; }
  // Rows first .. first + numRows - 1 as blue, green, red, alpha bytes; the buffer holds
  // numRows x scanLineSize bytes. Rows past the texture's last are not written.
  void scanLines(std::uint8_t* buffer, std::uint32_t first, std::uint32_t numRows) const;
  // The image keeps no pixel block of its own.
  const std::uint8_t* scanLines() const { return nullptr; }

private:
  explicit HxSrVisTextureImageRGBA(const HxSrVisTexture* texture);
  void prepareTextureColorContext();

  HxSmartPtr<HxSrVisTexture> m_pTexture;
  HxSrVisTexture::TextureColorContext m_context;
  mutable std::vector<std::uint8_t> m_row;
};
