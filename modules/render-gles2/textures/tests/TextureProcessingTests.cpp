// Texture copies, negation, grayscale, channel mixing, blur, sphere maps and saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "textures/HxSrVisTextureManager.h"

namespace {

using Color = HxSrVisTexture::TextureColor;
using F = HxSrVisTexture::Format;
using M = HxSrVisTextureManager;

HxSmartPtr<HxSrVisTexture> filled(F format, std::uint32_t w, std::uint32_t h, const Color& c)
{
  auto t = M::createTexture(format, w, h, 1);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      t->setColor(x, y, c);
  return t;
}

Color at(const HxSmartPtr<HxSrVisTexture>& t, std::uint32_t x = 0, std::uint32_t y = 0)
{
  Color c;
  t->getColor(x, y, c);
  return c;
}

TEST(TextureProcessing, NegateGrayscaleAndMapChannels)
{
  auto rgba = filled(F::kRGBA8, 1, 1, Color::fromUInt(10, 20, 30, 40));
  EXPECT_EQ(at(M::negate(rgba.get())), Color::fromUInt(245, 235, 225, 40));
  EXPECT_EQ(at(rgba), Color::fromUInt(10, 20, 30, 40));
  auto floats = filled(F::kRGBA32F, 1, 1, Color::fromFloat(0.25f, 0, 1, 0.5f));
  EXPECT_EQ(at(M::negate(floats.get())), Color::fromFloat(0.75f, 1, 0, 0.5f));

  auto red = filled(F::kRGBA8, 1, 1, Color::fromUInt(255, 0, 0, 200));
  EXPECT_EQ(at(M::grayscale(red.get(), 7)), Color::fromUInt(76, 76, 76, 200));
  EXPECT_EQ(at(M::grayscale(red.get(), 15)), Color::fromUInt(76, 76, 76, 76));

  M::ChannelMapping r{{0, 0, 1, 0}}, g{{0, 1, 0, 0}}, b{{1, 0, 0, 0}}, a{{0, 0, 0, 1}};
  EXPECT_EQ(at(M::mapChannels(rgba.get(), r, g, b, a)), Color::fromUInt(30, 20, 10, 40));
  EXPECT_FALSE(M::negate(nullptr));
}

TEST(TextureProcessing, PaletteCopiesChangeTheirOwnPalette)
{
  auto palette = M::createTexture(F::kRGBA8, 2, 1, 1);
  palette->setColor(0, 0, Color::fromUInt(255, 0, 0, 255));
  palette->setColor(1, 0, Color::fromUInt(0, 0, 255, 255));
  auto indexed = M::createTexture(F::kPalette8, 2, 1, 1);
  indexed->setPalette(palette.get());
  indexed->data()[0] = 1, indexed->data()[1] = 0;
  auto grey = M::grayscale(indexed.get(), 7);
  ASSERT_TRUE(grey);
  EXPECT_NE(grey->palette(), indexed->palette());
  EXPECT_EQ(grey->data()[0], 1);
  EXPECT_EQ(grey->data()[1], 0);
  EXPECT_EQ(at(grey, 1), Color::fromUInt(76, 76, 76, 255));
  EXPECT_EQ(at(indexed, 1), Color::fromUInt(255, 0, 0, 255));
}

TEST(TextureProcessing, GaussianBlur)
{
  const auto kernel = M::blurKernel(1, 1.0f);
  ASSERT_EQ(kernel.size(), 3u);
  EXPECT_NEAR(kernel[0], 0.274069, 1e-6);
  EXPECT_NEAR(kernel[1], 0.451863, 1e-6);
  EXPECT_NEAR(kernel[2], 0.274069, 1e-6);
  auto white = filled(F::kRGBA8, 5, 4, Color::fromUInt(255, 255, 255, 255));
  M::blurTexture(white.get(), 3, 0.5f);
  EXPECT_EQ(at(white, 2, 2).uint(0), 254u);

  auto line = M::createTexture(F::kR32F, 3, 1, 1);
  line->setColor(0, 0, Color::fromFloat(0, 0, 0, 1));
  line->setColor(1, 0, Color::fromFloat(1, 1, 1, 1));
  line->setColor(2, 0, Color::fromFloat(0, 0, 0, 1));
  auto blurred = M::blur(line.get(), 1, 1.0f);
  EXPECT_NEAR(at(blurred, 1).flt(0), kernel[1], 1e-6);
  EXPECT_NEAR(at(blurred, 0).flt(0), kernel[2], 1e-6);
}

TEST(TextureProcessing, SphereMapOfUniformFaces)
{
  const struct
  {
    int samples;
    std::uint32_t lowest;
  } cases[] = {{1, 9}, {2, 9}, {3, 8}, {0, 9}};
  auto face = filled(F::kRGBA8, 2, 2, Color::fromUInt(9, 9, 9, 255));
  for (const auto& c : cases) {
    auto map = M::sphereMap(face.get(), face.get(), face.get(), face.get(), face.get(), face.get(), c.samples, false);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width(), 8u);
    EXPECT_EQ(map->height(), 4u);
    std::uint32_t lowest = 255, highest = 0;
    for (std::uint32_t y = 0; y < 4; ++y)
      for (std::uint32_t x = 0; x < 8; ++x) {
        lowest = std::min(lowest, at(map, x, y).uint(0));
        highest = std::max(highest, at(map, x, y).uint(0));
      }
    EXPECT_EQ(lowest, c.lowest) << c.samples;
    EXPECT_LE(highest, 9u);
  }
}

TEST(TextureProcessing, SphereMapWithoutAllFacesIsAFailure)
{
  auto face = filled(F::kRGBA8, 2, 2, Color::fromUInt(9, 9, 9, 255));
  auto other = filled(F::kRGBA8, 3, 2, Color::fromUInt(9, 9, 9, 255));
  EXPECT_FALSE(M::sphereMap(face.get(), face.get(), nullptr, face.get(), face.get(), face.get(), 1, false));
  EXPECT_FALSE(M::sphereMap(face.get(), face.get(), other.get(), face.get(), face.get(), face.get(), 1, false));
  EXPECT_FALSE(M::sphereMap(nullptr, face.get(), face.get(), face.get(), face.get(), face.get(), 1, false));
}

TEST(TextureProcessing, SavesAnImageFile)
{
  auto t = filled(F::kRGB8, 4, 3, Color::fromUInt(200, 100, 50, 255));
  const std::string path = ::testing::TempDir() + "hfn-texture-save.bmp";
  // The file name's extension picks the format, whatever its case.
  const struct
  {
    const char* name;
    unsigned char magic[2];
  } cases[] = {{"hfn-texture-save.bmp", {'B', 'M'}},
               {"hfn-texture-save.JPG", {0xFF, 0xD8}},
               {"hfn-texture-save.jpeg", {0xFF, 0xD8}}};
  for (const auto& c : cases) {
    const std::string file = ::testing::TempDir() + c.name;
    std::remove(file.c_str());
    ASSERT_TRUE(M::save(t.get(), HxString(file.c_str()))) << c.name;
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr) << c.name;
    unsigned char magic[2] = {};
    EXPECT_EQ(std::fread(magic, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_EQ(magic[0], c.magic[0]) << c.name;
    EXPECT_EQ(magic[1], c.magic[1]) << c.name;
    std::remove(file.c_str());
  }
  EXPECT_FALSE(M::save(t.get(), L"/nonexistent-folder/x.bmp"));

  // An image the raster services cannot write makes no file.
  auto empty = M::createTexture(F::kRGBA8, 0, 0, 1);
  EXPECT_FALSE(M::save(empty.get(), HxString(path.c_str())));
  EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

} // namespace
