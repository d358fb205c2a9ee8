/*
 * Shows another image with its pixels recoloured on the fly: each row is copied into one reused
 * buffer and changed there, leaving the original untouched.
 */
#include "gi/HxGiRasterTransformers.h"

#include <cmath>
#include <cstring>

const std::uint8_t* HxGiRasterImageWrapper::scanLine(unsigned row) const
{
  if (!m_pOriginal)
    return nullptr;
  const unsigned bytes = m_pOriginal->colorDepth() / 8;
  const std::size_t size = std::size_t(m_pOriginal->pixelWidth()) * bytes;
  m_row.resize(size);
  std::memcpy(m_row.data(), m_pOriginal->scanLine(row), size);
  // Steps over whole pixels, so a fourth alpha byte is passed by.
  for (std::size_t at = 0; at + 3 <= size; at += bytes)
    transformPixel(m_row.data() + at);
  return m_row.data();
}

int HxGiRasterImageWrapper::grey(const std::uint8_t* rgb)
{
  // The weights add up to 1, so white stays 255.
  return int(std::lround(0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]));
}

void HxGiGrayscaleRasterTransformer::transformPixel(std::uint8_t* rgb) const
{
  rgb[0] = rgb[1] = rgb[2] = std::uint8_t(grey(rgb));
}

void HxGiMonochromaticRasterTransformer::transformPixel(std::uint8_t* rgb) const
{
  rgb[0] = rgb[1] = rgb[2] = grey(rgb) > m_threshold ? 255 : 0;
}
