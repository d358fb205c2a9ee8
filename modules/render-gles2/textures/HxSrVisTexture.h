#pragma once
// The render module's in-memory image: rows of pixels in one of 30 formats, read and
// written through one four-channel colour value. Per-format classes are made by
// HxSrVisTextureManager; the palette format is HxSrVisPaletteTexture.

#include <cstdint>
#include <cstring>

#include "kit/HxRxObject.h"

// One channel view of a colour: the same 32 bits read as unsigned integers or floats.
template <class T>
struct TextureColorTemplate {
  static_assert(sizeof(T) == 4, "colour channels are 32-bit");
  using Channel = T;
};

class HxSrVisTexture : public HxRxObject {
public:
  enum Format : std::uint32_t {
    kR8 = 0,
    kAlpha8,
    kRG8,
    kRGB8,
    kRGBA8,
    kBGR8,
    kBGRA8,
    kPalette8,
    kStencil8,
    kDepth16,
    kDepth24Stencil8,
    kDepth32,
    kR16,
    kRG16,
    kRGBA16,
    kAlpha16,
    kR32F,
    kRG32F,
    kRGBA32F,
    kR16F,
    kRG16F,
    kRGBA16F,
    kR8SNorm,
    kAlpha8SNorm,
    kRG8SNorm,
    kRGBA8SNorm,
    kR16SNorm,
    kAlpha16SNorm,
    kRG16SNorm,
    kRGBA16SNorm,
    kNumFormats // terminator: no texture has it
  };

  // Four 32-bit channels, red, green, blue, alpha. Whether they hold unsigned integers
  // or floats is said by the texture they belong to (isFPImage).
  struct TextureColor {
    std::uint32_t channel[4] = {0, 0, 0, 0};

    static TextureColor fromUInt(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
      TextureColor c;
      c.channel[0] = r, c.channel[1] = g, c.channel[2] = b, c.channel[3] = a;
      return c;
    }
    static TextureColor fromFloat(float r, float g, float b, float a)
    {
      TextureColor c;
      c.setFloat(0, r), c.setFloat(1, g), c.setFloat(2, b), c.setFloat(3, a);
      return c;
    }

    std::uint32_t uint(int i) const { return channel[i]; }
    void setUInt(int i, std::uint32_t value) { channel[i] = value; }
    float flt(int i) const
    {
      float value;
      std::memcpy(&value, &channel[i], sizeof value);
      return value;
    }
    void setFloat(int i, float value) { std::memcpy(&channel[i], &value, sizeof value); }

    template <class T> T get(int i) const;
    template <class T> void set(int i, T value);

    bool operator==(const TextureColor& other) const { return std::memcmp(channel, other.channel, sizeof channel) == 0; }
    bool operator!=(const TextureColor& other) const { return !(*this == other); }
  };

  // The recipe that turns colours read from one texture into values for another.
  struct TextureColorContext {
    enum Flags : std::uint8_t { kTypeDiffers = 1, kRangeDiffers = 2 };

    std::uint8_t flags = 0;
    bool sourceIsInteger = true;
    bool destinationIsInteger = true;
    TextureColor sourceMax;
    TextureColor destinationMax;
    double scale[4] = {1.0, 1.0, 1.0, 1.0};

    void prepareContext(const HxSrVisTexture* source, const HxSrVisTexture* destination);
  };

  // Converts count colours in place by the context.
  static void prepareTextureColors(TextureColor* colors, std::uint32_t count, const TextureColorContext& context);

  std::uint32_t width() const { return m_width; }
  std::uint32_t height() const { return m_height; }
  std::uint32_t alignment() const { return m_alignment; }
  std::uint32_t scanlineLength() const { return m_scanlineLength; }
  const std::uint8_t* data() const { return m_pData; }
  std::uint8_t* data() { return m_pData; }
  // Bytes of the rows, padding included: height x scanline length.
  std::size_t dataSize() const { return std::size_t(m_height) * m_scanlineLength; }

  virtual std::uint32_t subDivLimit() const = 0;
  virtual bool isFPImage() const = 0;
  // Pixel access does not check coordinates: x < width, y < height.
  virtual void getColor(std::uint32_t x, std::uint32_t y, TextureColor& color) const = 0;
  virtual void setColor(std::uint32_t x, std::uint32_t y, const TextureColor& color) = 0;
  // Rows first .. first + numRows - 1, numRows x width colours row by row.
  virtual void getScanline(std::uint32_t first, std::uint32_t numRows, TextureColor* colors) const;
  virtual void setScanline(std::uint32_t first, std::uint32_t numRows, const TextureColor* colors);
  virtual void setPalette(const HxSrVisTexture* pPalette) = 0;
  virtual HxSrVisTexture* palette() = 0;
  virtual const HxSrVisTexture* palette() const = 0;
  virtual bool isSmoothResampleSupported() const = 0;
  virtual Format format() const = 0;
  virtual std::uint32_t pixelSize() const = 0;
  virtual TextureColor getMaxValues() const = 0;
  virtual TextureColor getMinValues() const;
  // Bracket a run of writes; only the palette texture does work in them.
  virtual void beginEditing() = 0;
  virtual void endEditing() = 0;

  // Bytes per pixel of a format; 0 for a value outside the formats.
  static std::uint32_t formatPixelSize(std::uint32_t format);
  // Row length for a width, pixel size and alignment (alignment at least 1).
  static std::uint32_t scanlineLengthFor(std::uint32_t width, std::uint32_t pixelSize, std::uint32_t alignment);

protected:
  HxSrVisTexture(std::uint32_t width, std::uint32_t height, std::uint32_t alignment, std::uint32_t pixelSize);
  ~HxSrVisTexture() override = default;

  std::uint32_t m_width;
  std::uint32_t m_height;
  std::uint32_t m_alignment;
  std::uint32_t m_scanlineLength;
  std::uint8_t* m_pData = nullptr;
};

template <>
inline std::uint32_t HxSrVisTexture::TextureColor::get<std::uint32_t>(int i) const { return uint(i); }
template <>
inline float HxSrVisTexture::TextureColor::get<float>(int i) const { return flt(i); }
template <>
inline void HxSrVisTexture::TextureColor::set<std::uint32_t>(int i, std::uint32_t value) { setUInt(i, value); }
template <>
inline void HxSrVisTexture::TextureColor::set<float>(int i, float value) { setFloat(i, value); }
