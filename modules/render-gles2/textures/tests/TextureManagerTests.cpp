// Texture manager: creation over caller data, conversion, resampling and power-of-two sizing.
#include <gtest/gtest.h>

#include <vector>

#include "textures/HxSrVisTextureManager.h"

namespace {

using Color = HxSrVisTexture::TextureColor;
using F = HxSrVisTexture::Format;
using M = HxSrVisTextureManager;

HxSmartPtr<HxSrVisTexture> r8(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> values)
{
  return M::createTextureFrom(F::kR8, w, h, 1, values.data(), nullptr, false);
}

std::uint32_t red(const HxSrVisTexture* t, std::uint32_t x, std::uint32_t y)
{
  Color c;
  t->getColor(x, y, c);
  return c.uint(0);
}

TEST(TextureManager, Pow2Dimensions)
{
  const struct
  {
    std::uint32_t w, h;
    bool pow2;
    std::uint32_t maxSize, outW, outH;
    bool changed;
  } cases[] = {{5, 3, true, 4, 4, 4, true},
               {4, 4, true, 4096, 4, 4, false},
               {0, 7, true, 4096, 1, 8, true},
               {300, 200, false, 256, 256, 200, true},
               {1025, 1, true, 4096, 2048, 1, true}};
  for (const auto& c : cases) {
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(M::pow2ResampleDimensions(w, h, c.w, c.h, c.pow2, c.maxSize), c.changed);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
  }
}

TEST(TextureManager, CreationCopiesOrSharesTheCallersRows)
{
  std::vector<std::uint8_t> data = {1, 2, 3, 4};
  auto copied = M::createTextureFrom(F::kR8, 2, 2, 1, data.data(), nullptr, false);
  auto shared = M::createTextureFrom(F::kR8, 2, 2, 1, data.data(), nullptr, true);
  auto fromForeign = M::createTextureFrom(F::kR8, 2, 2, 1, F::kR8, 2, 2, 1, data.data(), M::kNearest, nullptr);
  // Alignment 0 stands for the source's: the result owns its rows all the same.
  auto sourceAligned = M::createTextureFrom(F::kR8, 2, 2, 0, F::kR8, 2, 2, 1, data.data(), M::kNearest, nullptr);
  auto pow2Aligned = M::createPow2TextureFrom(F::kR8, false, 64, 0, F::kR8, 2, 2, 1, data.data(), M::kNearest, nullptr);
  data[0] = 50;
  EXPECT_EQ(red(copied.get(), 0, 0), 1u);
  EXPECT_EQ(red(fromForeign.get(), 0, 0), 1u);
  EXPECT_EQ(red(sourceAligned.get(), 0, 0), 1u);
  EXPECT_EQ(red(pow2Aligned.get(), 0, 0), 1u);
  EXPECT_EQ(red(shared.get(), 0, 0), 50u);
}

TEST(TextureManager, ConvertKeepsOrCopiesBySourceFormatAndAlignment)
{
  auto source = r8(3, 2, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(M::convert(F::kR8, source.get(), 0, nullptr), source);
  auto padded = M::convert(F::kR8, source.get(), 4, nullptr);
  ASSERT_NE(padded, source);
  EXPECT_EQ(padded->scanlineLength(), 4u);
  EXPECT_EQ(red(padded.get(), 2, 1), 6u);
  auto rgba = M::convert(F::kRGBA16, source.get(), 0, nullptr);
  Color c;
  rgba->getColor(1, 0, c);
  EXPECT_EQ(c, Color::fromUInt(514, 514, 514, 65535));
  EXPECT_FALSE(M::convert(F::kPalette8, source.get(), 0, nullptr));
  EXPECT_FALSE(M::convert(F::kR8, nullptr, 0, nullptr));
}

TEST(TextureManager, NearestResampleRepeatsPixels)
{
  auto source = r8(2, 2, {10, 20, 30, 40});
  EXPECT_EQ(M::resample(M::kNearest, 2, 2, source.get()), source);
  auto big = M::resample(M::kNearest, 4, 4, source.get());
  const std::uint32_t expected[4][4] = {{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 4; ++x)
      EXPECT_EQ(red(big.get(), x, y), expected[y][x]);
}

TEST(TextureManager, BilinearResampleInterpolatesWithTruncatedWeights)
{
  auto pair = r8(2, 1, {0, 255});
  auto wide = M::resample(M::kBilinear, 4, 1, pair.get());
  EXPECT_EQ(red(wide.get(), 1, 0), 127u); // half-way: 0.5 x 255 truncated
  EXPECT_EQ(red(wide.get(), 3, 0), 255u); // the last column is the source's last

  auto square = r8(2, 2, {10, 20, 30, 40});
  auto big = M::resample(M::kBilinear, 4, 4, square.get());
  EXPECT_EQ(red(big.get(), 0, 3), 30u);
  EXPECT_EQ(red(big.get(), 3, 3), 40u);
  EXPECT_EQ(red(big.get(), 3, 0), 20u);
}

TEST(TextureManager, BilinearSumsOfWideIntegerFormatsDoNotOverflow)
{
  for (F format : {F::kDepth32, F::kDepth24Stencil8}) {
    auto source = M::createTexture(format, 2, 1, 4);
    const std::uint32_t top = format == F::kDepth32 ? 4294967295u : 16777215u;
    source->setColor(0, 0, Color::fromUInt(top, top, top, 0));
    source->setColor(1, 0, Color::fromUInt(top, top, top, 0));
    auto wide = M::resample(M::kBilinear, 4, 1, source.get());
    for (std::uint32_t x = 0; x < 4; ++x)
      EXPECT_GE(red(wide.get(), x, 0), top - 1) << "format " << format << " x " << x;
  }
}

TEST(TextureManager, FailedResamplingIsReportedAsFailure)
{
  auto source = r8(2, 2, {1, 2, 3, 4});
  auto destination = M::createTexture(F::kR8, 4, 4, 1);
  std::fill(destination->data(), destination->data() + destination->dataSize(), 0xAB);
  const auto badMethod = static_cast<M::Resampler>(7);
  EXPECT_FALSE(M::convert(destination.get(), source.get(), badMethod));
  EXPECT_EQ(red(destination.get(), 0, 0), 0xABu);
  EXPECT_FALSE(M::resample(badMethod, 4, 4, source.get()));
  EXPECT_EQ(M::convert(destination.get(), source.get(), M::kNearest), destination);
  EXPECT_EQ(red(destination.get(), 3, 3), 4u);
}

TEST(TextureManager, Pow2CreationFromForeignData)
{
  std::vector<std::uint8_t> rgb(3 * 5 * 3, 100);
  auto t = M::createPow2TextureFrom(F::kRGBA8, true, 4, 1, F::kRGB8, 3, 5, 1, rgb.data(), M::kNearest, nullptr);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 4u);
  EXPECT_EQ(t->height(), 4u);
  Color c;
  t->getColor(3, 3, c);
  EXPECT_EQ(c, Color::fromUInt(100, 100, 100, 255));
}

TEST(TextureManager, NearestResampleBetweenPaletteTextures)
{
  std::vector<std::uint8_t> colors = {0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255};
  auto paletteA = M::createTextureFrom(F::kRGBA8, 3, 1, 1, colors.data(), nullptr, false);
  std::vector<std::uint8_t> reversed = {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255};
  auto paletteB = M::createTextureFrom(F::kRGBA8, 3, 1, 1, reversed.data(), nullptr, false);
  std::vector<std::uint8_t> indexes = {1, 2};
  auto source = M::createTextureFrom(F::kPalette8, 2, 1, 1, indexes.data(), nullptr, false);
  source->setPalette(paletteA.get());

  auto samePalette = M::createTexture(F::kPalette8, 4, 1, 1);
  samePalette->setPalette(paletteA.get());
  ASSERT_TRUE(M::convert(samePalette.get(), source.get(), M::kNearest));
  EXPECT_EQ(std::vector<std::uint8_t>(samePalette->data(), samePalette->data() + 4),
            (std::vector<std::uint8_t>{1, 1, 2, 2}));

  auto otherPalette = M::createTexture(F::kPalette8, 4, 1, 1);
  otherPalette->setPalette(paletteB.get());
  ASSERT_TRUE(M::convert(otherPalette.get(), source.get(), M::kNearest));
  EXPECT_EQ(std::vector<std::uint8_t>(otherPalette->data(), otherPalette->data() + 4),
            (std::vector<std::uint8_t>{1, 1, 0, 0}));
}

} // namespace
