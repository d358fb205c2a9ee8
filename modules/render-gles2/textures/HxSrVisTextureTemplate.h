#pragma once
// One texture class per pixel format: the pixel class converts, the range class gives the
// channel type and limits. Row access runs one inlined loop with no virtual call per pixel.

#include "kit/HxRxObjectImpl.h"
#include "textures/HxSrVisTextureBase.h"
#include "textures/HxSrVisTexturePixels.h"

template <class Pixel, class Range, HxSrVisTexture::Format kFormat>
class HxSrVisTextureTemplate : public HxSrVisTextureBase {
public:
  // A texture over data (borrowed) or with its own rows when data is null.
  static HxSmartPtr<HxSrVisTexture> createObjectFrom(std::uint32_t width, std::uint32_t height, const void* data,
                                                     std::uint32_t alignment)
  {
    return HxRxObjectImpl<HxSrVisTextureTemplate, HxSrVisTexture>::createObject(width, height, alignment, data);
  }

  bool isFPImage() const override { return Range::kIsFP; }
  void getColor(std::uint32_t x, std::uint32_t y, TextureColor& color) const override
  {
    Pixel::get(address(x, y), color);
  }
  void setColor(std::uint32_t x, std::uint32_t y, const TextureColor& color) override
  {
    Pixel::set(address(x, y), color);
  }
  void getScanline(std::uint32_t first, std::uint32_t numRows, TextureColor* colors) const override
  {
    for (std::uint32_t y = first; y < first + numRows; ++y) {
      const std::uint8_t* p = address(0, y);
      for (std::uint32_t x = 0; x < m_width; ++x, p += Pixel::kSize)
        Pixel::get(p, *colors++);
    }
  }
  void setScanline(std::uint32_t first, std::uint32_t numRows, const TextureColor* colors) override
  {
    for (std::uint32_t y = first; y < first + numRows; ++y) {
      std::uint8_t* p = address(0, y);
      for (std::uint32_t x = 0; x < m_width; ++x, p += Pixel::kSize)
        Pixel::set(p, *colors++);
    }
  }
  Format format() const override { return kFormat; }
  std::uint32_t pixelSize() const override { return Pixel::kSize; }
  TextureColor getMaxValues() const override { return Range::maxValues(); }
  TextureColor getMinValues() const override { return Range::minValues(); }

protected:
  HxSrVisTextureTemplate(std::uint32_t width, std::uint32_t height, std::uint32_t alignment, const void* data)
      : HxSrVisTextureBase(width, height, alignment, Pixel::kSize, data)
  {
  }
  friend class HxRxObjectImpl<HxSrVisTextureTemplate, HxSrVisTexture>;

private:
  std::uint8_t* address(std::uint32_t x, std::uint32_t y) const
  {
    return m_pData + std::size_t(y) * m_scanlineLength + std::size_t(x) * Pixel::kSize;
  }
};
