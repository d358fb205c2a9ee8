#pragma once
// Any texture seen as a 32-bit raster image (bytes blue, green, red, alpha per pixel),
// converted row by row on request; used to save textures through the raster services.

#include <memory>
#include <vector>

#include "gi/HxGiRasterImage.h"
#include "textures/HxSrVisTexture.h"

class HxSrVisTextureImageRGBA : public HxGiRasterImage {
public:
  // The texture must not be null.
  static std::unique_ptr<HxSrVisTextureImageRGBA> createObject(const HxSrVisTexture* texture);
  // A new image over the same texture.
  std::unique_ptr<HxSrVisTextureImageRGBA> clone() const;

  unsigned pixelWidth() const override { return m_pTexture->width(); }
  unsigned pixelHeight() const override { return m_pTexture->height(); }
  HxString sourceFileName() const override { return HxString(); }
  // One row as 8-bit RGB, for the raster writers; valid until the next call.
  const std::uint8_t* scanLine(unsigned row) const override;

  unsigned colorDepth() const { return 32; }
  unsigned numColors() const { return 0; }
  std::uint32_t scanLineSize() const { return pixelWidth() * 4; }
  unsigned scanLinesAlignment() const { return 4; }
  // Rows first .. first + numRows - 1 as blue, green, red, alpha bytes; the buffer holds
  // numRows x scanLineSize bytes.
  void scanLines(std::uint8_t* buffer, std::uint32_t first, std::uint32_t numRows) const;

private:
  explicit HxSrVisTextureImageRGBA(const HxSrVisTexture* texture);
  void prepareTextureColorContext();

  HxSmartPtr<HxSrVisTexture> m_pTexture;
  HxSrVisTexture::TextureColorContext m_context;
  mutable std::vector<std::uint8_t> m_row;
};
