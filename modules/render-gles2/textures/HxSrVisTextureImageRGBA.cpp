// Texture rows converted to 8-bit blue, green, red, alpha.
#include "textures/HxSrVisTextureImageRGBA.h"

#include <algorithm>

// Converts texture rows to bytes for raster output. Construction works out one colour context from
// the texture's channel type and maxima, and scanLines uses it for each block it reads: fetch
// colours, scale to 0 .. 255, store as blue, green, red, alpha. scanLine builds on scanLines for a
// single row and repacks it as RGB in a buffer that the image keeps.
std::unique_ptr<HxSrVisTextureImageRGBA> HxSrVisTextureImageRGBA::createObject(const HxSrVisTexture* texture)
{
  return std::unique_ptr<HxSrVisTextureImageRGBA>(new HxSrVisTextureImageRGBA(texture));
}

std::unique_ptr<HxSrVisTextureImageRGBA> HxSrVisTextureImageRGBA::clone() const
{
  return createObject(m_pTexture.get());
}

HxSrVisTextureImageRGBA::HxSrVisTextureImageRGBA(const HxSrVisTexture* texture) : m_pTexture(texture)
{
  prepareTextureColorContext();
}

// Fills the context by hand because the destination is a byte layout, not a texture that
// prepareContext could ask.
void HxSrVisTextureImageRGBA::prepareTextureColorContext()
{
  m_context = HxSrVisTexture::TextureColorContext();
  m_context.destinationIsInteger = true;
  m_context.sourceIsInteger = !m_pTexture->isFPImage();
  // Float channels need both conversion and scaling, so both flags are set whatever the maximum
  // is.
  if (!m_context.sourceIsInteger)
    m_context.flags =
        HxSrVisTexture::TextureColorContext::kTypeDiffers | HxSrVisTexture::TextureColorContext::kRangeDiffers;
  const HxSrVisTexture::TextureColor max = m_pTexture->getMaxValues();
  for (int i = 0; i < 4; ++i) {
    const double channelMax = m_context.sourceIsInteger ? double(max.uint(i)) : double(max.flt(i));
    // A 16-bit value of 32768 becomes 127.5 and is cut to 127.
    m_context.scale[i] = 255.0 / channelMax;
    if (m_context.sourceIsInteger && max.uint(i) != 255)
      m_context.flags |= HxSrVisTexture::TextureColorContext::kRangeDiffers;
  }
}

void HxSrVisTextureImageRGBA::scanLines(std::uint8_t* buffer, std::uint32_t first, std::uint32_t numRows) const
{
  const std::uint32_t width = m_pTexture->width();
  const std::uint32_t height = m_pTexture->height();
  // Testing first against height keeps the unsigned subtraction from wrapping. With height 10,
  // first 8 and five rows asked for, two are converted.
  numRows = first < height ? std::min(numRows, height - first) : 0;
  const std::size_t count = std::size_t(numRows) * width;
  if (count == 0)
    return;
  std::vector<HxSrVisTexture::TextureColor> colors(count);
  m_pTexture->getScanline(first, numRows, colors.data());
  HxSrVisTexture::prepareTextureColors(colors.data(), static_cast<std::uint32_t>(count), m_context);
  for (std::size_t i = 0; i < count; ++i) {
    const HxSrVisTexture::TextureColor& c = colors[i];
    std::uint8_t* p = buffer + 4 * i;
    p[0] = static_cast<std::uint8_t>(c.uint(2));
    p[1] = static_cast<std::uint8_t>(c.uint(1));
    p[2] = static_cast<std::uint8_t>(c.uint(0));
    p[3] = static_cast<std::uint8_t>(c.uint(3));
  }
}

const std::uint8_t* HxSrVisTextureImageRGBA::scanLine(unsigned row) const
{
  const std::uint32_t width = m_pTexture->width();
  // The buffer starts zeroed, so a row past the last one comes out black.
  std::vector<std::uint8_t> bgra(std::size_t(width) * 4);
  scanLines(bgra.data(), row, 1);
  m_row.resize(std::size_t(width) * 3);
  for (std::uint32_t x = 0; x < width; ++x) {
    m_row[3 * x] = bgra[4 * x + 2];
    m_row[3 * x + 1] = bgra[4 * x + 1];
    m_row[3 * x + 2] = bgra[4 * x];
  }
  return m_row.data();
}
