#include "gi/HxGiRasterImage.h"

HxGiRasterImage::~HxGiRasterImage() = default;

HxGiRasterImageRGB::HxGiRasterImageRGB(unsigned width, unsigned height, const HxString& sourceFile)
  : m_width(width), m_height(height), m_sourceFile(sourceFile), m_pixels(std::size_t(width) * height * 3, 0)
{
}

void HxGiRasterImageRGB::setPixel(unsigned x, unsigned y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
  if (x >= m_width || y >= m_height)
    return;
  std::uint8_t* p = m_pixels.data() + (std::size_t(y) * m_width + x) * 3;
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

HxGiRasterImageRGBA::HxGiRasterImageRGBA(unsigned width, unsigned height)
  : m_width(width), m_height(height), m_pixels(std::size_t(width) * height * 4, 0)
{
}
