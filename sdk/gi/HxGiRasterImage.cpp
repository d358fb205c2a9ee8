/*
 * Implements the pixel storage of the in-memory images and the copying between 24 and 32 bit
 * layouts. Conversion reads any image through its virtual row access, so it also works on images
 * that compute their rows.
 */
#include "gi/HxGiRasterImage.h"

HxGiRasterImage::~HxGiRasterImage() = default;

// The product is taken in size_t, so large sizes do not wrap at 32 bits. Pixels start black.
HxGiRasterImageRGB::HxGiRasterImageRGB(unsigned width, unsigned height, const HxString& sourceFile)
  : m_width(width), m_height(height), m_sourceFile(sourceFile), m_pixels(std::size_t(width) * height * 3, 0)
{
}

void HxGiRasterImageRGB::setPixel(unsigned x, unsigned y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
  // Pixels outside the image are ignored.
  if (x >= m_width || y >= m_height)
    return;
  // In an image 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
  std::uint8_t* p = m_pixels.data() + (std::size_t(y) * m_width + x) * 3;
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

// Zero bytes make every pixel transparent black at first.
HxGiRasterImageRGBA::HxGiRasterImageRGBA(unsigned width, unsigned height)
  : m_width(width), m_height(height), m_pixels(std::size_t(width) * height * 4, 0)
{
}

std::shared_ptr<HxGiRasterImage> HxGiRasterImage::convert(const HxGiRasterImageDesc& desc) const
{
  if (desc.pixelWidth != pixelWidth() || desc.pixelHeight != pixelHeight() ||
      (desc.colorDepth != 24 && desc.colorDepth != 32))
    return nullptr;
  // Source bytes per pixel, also the stride below.
  const unsigned from = colorDepth() / 8;
  if (from < 3)
    return nullptr;
  if (desc.colorDepth == 24)
  {
    auto copy = std::make_shared<HxGiRasterImageRGB>(pixelWidth(), pixelHeight(), sourceFileName());
    for (unsigned y = 0; y < pixelHeight(); ++y)
    {
      const std::uint8_t* row = scanLine(y);
      for (unsigned x = 0; x < pixelWidth(); ++x)
        copy->setPixel(x, y, row[from * x], row[from * x + 1], row[from * x + 2]);
    }
    return copy;
  }
  auto copy = std::make_shared<HxGiRasterImageRGBA>(pixelWidth(), pixelHeight());
  for (unsigned y = 0; y < pixelHeight(); ++y)
  {
    const std::uint8_t* row = scanLine(y);
    std::uint8_t* out = copy->row(y);
    for (unsigned x = 0; x < pixelWidth(); ++x, out += 4)
    {
      out[0] = row[from * x], out[1] = row[from * x + 1], out[2] = row[from * x + 2];
      out[3] = from == 4 ? row[from * x + 3] : 0xFF;
    }
  }
  return copy;
}
