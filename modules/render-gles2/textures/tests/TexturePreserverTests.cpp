// Preservers and the raster-image view of textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "textures/HxSrVisTextureImageRGBA.h"
#include "textures/HxSrVisTextureManager.h"
#include "textures/HxSrVisTextureResolver.h"

namespace {

using F = HxSrVisTexture::Format;
using M = HxSrVisTextureManager;

TEST(TexturePreserver, SimpleKeepsOnceHandsOutOnce)
{
  auto texture = M::createTexture(F::kR8, 1, 1, 1);
  auto fallbackTexture = M::createTexture(F::kR8, 2, 2, 1);
  auto simple = HxSrVisTextureResolver::createSimplePreserver(texture.get());
  EXPECT_EQ(simple->extractUnderlyingTexture(), texture);
  EXPECT_EQ(simple->extractUnderlyingTexture(), texture);

  auto fallback = HxSrVisTextureResolver::createSimplePreserver(fallbackTexture.get());
  auto once = HxSrVisTextureResolver::createOnceTexturePreserver(texture.get(), fallback.get());
  const long before = texture->numRefs();
  auto first = once->extractUnderlyingTexture();
  EXPECT_EQ(first, texture);
  EXPECT_EQ(texture->numRefs(), before); // the preserver's reference went to the caller
  EXPECT_EQ(once->extractUnderlyingTexture(), fallbackTexture);

  auto lonely = HxSrVisTextureResolver::createOnceTexturePreserver(nullptr, nullptr);
  EXPECT_FALSE(lonely->extractUnderlyingTexture());
}

std::vector<std::uint8_t> imageBytes(const HxSrVisTexture* texture, std::uint32_t rows)
{
  auto image = HxSrVisTextureImageRGBA::createObject(texture);
  std::vector<std::uint8_t> bytes(rows * image->scanLineSize());
  image->scanLines(bytes.data(), 0, rows);
  return bytes;
}

TEST(TextureImage, RowsComeOutAsBlueGreenRedAlphaBytes)
{
  std::vector<std::uint8_t> rgba = {10, 20, 30, 40};
  std::vector<std::uint8_t> bgra = {30, 20, 10, 40};
  std::vector<std::uint8_t> alpha = {7};
  std::vector<std::uint8_t> red = {9};
  std::vector<std::uint8_t> rgb = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  const std::uint16_t wide[4] = {65535, 32768, 0, 65535};
  const float floats[4] = {0.5f, 1.0f, 0.2f, 1.0f};
  const struct
  {
    F format;
    std::uint32_t width, height;
    const void* data;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {F::kRGBA8, 1, 1, rgba.data(), {30, 20, 10, 40}},
      {F::kBGRA8, 1, 1, bgra.data(), {30, 20, 10, 40}},
      {F::kAlpha8, 1, 1, alpha.data(), {255, 255, 255, 7}},
      {F::kR8, 1, 1, red.data(), {9, 9, 9, 255}},
      {F::kRGBA16, 1, 1, wide, {0, 127, 255, 255}},
      {F::kRGBA32F, 1, 1, floats, {51, 255, 127, 255}},
      {F::kRGB8, 4, 2, rgb.data(), {3,  2,  1,  255, 6,  5,  4,  255, 9,  8,  7,  255, 12, 11, 10, 255,
                                    15, 14, 13, 255, 18, 17, 16, 255, 21, 20, 19, 255, 24, 23, 22, 255}},
  };
  for (const auto& c : cases) {
    auto t = M::createTextureFrom(c.format, c.width, c.height, 1, c.data, nullptr, true);
    EXPECT_EQ(imageBytes(t.get(), c.height), c.expected) << "format " << c.format;
  }
}

TEST(TextureImage, PaletteCloneAndEmptyRequests)
{
  std::vector<std::uint8_t> colors = {1, 2, 3, 4, 5, 6, 7, 8};
  auto palette = M::createTextureFrom(F::kRGBA8, 2, 1, 1, colors.data(), nullptr, false);
  std::vector<std::uint8_t> indexes = {1, 0};
  auto t = M::createTextureFrom(F::kPalette8, 2, 1, 1, indexes.data(), nullptr, false);
  t->setPalette(palette.get());
  EXPECT_EQ(imageBytes(t.get(), 1), (std::vector<std::uint8_t>{7, 6, 5, 8, 3, 2, 1, 4}));

  auto image = HxSrVisTextureImageRGBA::createObject(t.get());
  auto clone = image->clone();
  std::vector<std::uint8_t> a(8), b(8);
  image->scanLines(a.data(), 0, 1);
  clone->scanLines(b.data(), 0, 1);
  EXPECT_EQ(a, b);
  std::vector<std::uint8_t> untouched(8, 0xCD);
  image->scanLines(untouched.data(), 0, 0);
  EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 0xCD));
}

TEST(TextureImage, AnswersAsAPalettelessImageAndWritesNoRowPastTheTexture)
{
  // Pixels of a value the row checks below never take for untouched bytes.
  std::vector<std::uint8_t> pixels(3 * 2 * 4, 0x11);
  auto t = M::createTextureFrom(F::kRGBA8, 3, 2, 1, pixels.data(), nullptr, false);
  auto image = HxSrVisTextureImageRGBA::createObject(t.get());
  double x = -1, y = -1;
  image->defaultResolution(x, y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(image->transparentColor(), HxSrVisTextureImageRGBA::kNoTransparentColor);
  EXPECT_EQ(image->imageSource(), 11);
  EXPECT_EQ(image->transparencyMode(), 2);
  EXPECT_EQ(image->numColors(), 0u);
  EXPECT_EQ(image->color(5), 0xff000000u);
  EXPECT_EQ(image->scanLines(), nullptr);
  EXPECT_EQ(image->scanLineSize(), 12u);

  // The declared layout must agree with the bytes written: blue first, alpha last.
  const HxSrVisTextureImageRGBA::PixelFormat f = image->pixelFormat();
  EXPECT_EQ(f.bitsPerPixel, image->colorDepth());
  const unsigned offsets[] = {f.blueOffset, f.greenOffset, f.redOffset, f.alphaOffset};
  for (unsigned i = 0; i < 4; ++i)
    EXPECT_EQ(offsets[i], 8 * i);
  std::vector<std::uint8_t> palette(4, 0xCD);
  image->paletteData(palette.data());
  EXPECT_EQ(palette, std::vector<std::uint8_t>(4, 0xCD));

  // Asking for more rows than remain writes only the rows the texture has.
  const struct
  {
    std::uint32_t first, rows, written;
  } cases[] = {{0, 5, 2}, {1, 3, 1}, {2, 1, 0}, {9, 1, 0}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes(6 * 12, 0xCD);
    image->scanLines(bytes.data(), c.first, c.rows);
    const auto touched = std::find(bytes.begin(), bytes.end(), 0xCD) - bytes.begin();
    EXPECT_EQ(touched, std::ptrdiff_t(c.written * 12)) << "first " << c.first;
  }
}

} // namespace
