#pragma once

#include <memory>

#include "kit/HxString.h"

#include <cstdint>
#include <vector>

// A raster image handed to the geometry: its size, the file it came from (if any) and
// its pixels as 8-bit RGB rows, top row first.
class HxGiRasterImage
{
public:
  virtual ~HxGiRasterImage();
  virtual unsigned pixelWidth() const = 0;
  virtual unsigned pixelHeight() const = 0;
  virtual HxString sourceFileName() const = 0;
  // The RGB bytes of one row, row 0 being the top row.
  virtual const std::uint8_t* scanLine(unsigned row) const = 0;
};

// A raster image shared by whoever holds it; images are not changed once made.
using HxGiRasterImagePtr = std::shared_ptr<const HxGiRasterImage>;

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
