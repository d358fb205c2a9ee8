#pragma once

#include <memory>

#include "kit/HxString.h"

#include <cstdint>
#include <vector>

class HxGiRasterImage;
using HxGiRasterImagePtr = std::shared_ptr<const HxGiRasterImage>;

// The layout an image is converted to: its size and its bits per pixel, 24 (R, G, B) or 32
// (R, G, B, A).
struct HxGiRasterImageDesc
{
  unsigned pixelWidth = 0;
  unsigned pixelHeight = 0;
  unsigned colorDepth = 24;
};

// A raster image handed to the geometry: its size, the file it came from (if any) and
// its pixels as rows of 8-bit channels, top row first: RGB, or RGBA at a colour depth of 32.
class HxGiRasterImage
{
public:
  virtual ~HxGiRasterImage();
  virtual unsigned pixelWidth() const = 0;
  virtual unsigned pixelHeight() const = 0;
  virtual HxString sourceFileName() const = 0;
  // The bytes of one row, row 0 being the top row.
  virtual const std::uint8_t* scanLine(unsigned row) const = 0;
  // Bits per pixel of the rows: 24 (R, G, B) or 32 (R, G, B, A).
  virtual unsigned colorDepth() const { return 24; }
  unsigned scanLineSize() const { return pixelWidth() * (colorDepth() / 8); }
  // Rows are packed: each starts on a byte.
  unsigned scanLinesAlignment() const { return 1; }
  // The palette of an indexed image; the images here hold their colours, so none.
  virtual unsigned paletteDataSize() const { return 0; }
  virtual const std::uint8_t* paletteData() const { return nullptr; }
  // A copy of the pixels laid out as described, opaque where this image has no alpha; null
  // for a description of another size or an unknown depth.
  std::shared_ptr<HxGiRasterImage> convert(const HxGiRasterImageDesc& desc) const;
};

// A raster image shared by whoever holds it; images are not changed once made.

// An image held in memory.
class HxGiRasterImageRGB : public HxGiRasterImage
{
public:
  HxGiRasterImageRGB(unsigned width, unsigned height, const HxString& sourceFile = HxString());

  unsigned pixelWidth() const override { return m_width; }
  unsigned pixelHeight() const override { return m_height; }
  HxString sourceFileName() const override { return m_sourceFile; }
  const std::uint8_t* scanLine(unsigned row) const override { return m_pixels.data() + std::size_t(row) * m_width * 3; }
  void setPixel(unsigned x, unsigned y, std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
  unsigned m_width;
  unsigned m_height;
  HxString m_sourceFile;
  std::vector<std::uint8_t> m_pixels;
};

// An image with an alpha channel held in memory, bytes R, G, B, A per pixel.
class HxGiRasterImageRGBA : public HxGiRasterImage
{
public:
  HxGiRasterImageRGBA(unsigned width, unsigned height);

  unsigned pixelWidth() const override { return m_width; }
  unsigned pixelHeight() const override { return m_height; }
  HxString sourceFileName() const override { return HxString(); }
  const std::uint8_t* scanLine(unsigned row) const override { return m_pixels.data() + std::size_t(row) * m_width * 4; }
  unsigned colorDepth() const override { return 32; }
  std::uint8_t* row(unsigned row) { return m_pixels.data() + std::size_t(row) * m_width * 4; }

private:
  unsigned m_width;
  unsigned m_height;
  std::vector<std::uint8_t> m_pixels;
};
