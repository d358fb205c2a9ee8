// Texture persistence: the order of the saved values, the palette chain, and damaged streams.
#include <gtest/gtest.h>

#include <vector>

#include "gs/HxGsFiler.h"
#include "kit/HxError.h"
#include "textures/HxSrVisTextureManager.h"
#include "textures/HxSrVisTexturePersistence.h"

namespace {

using Color = HxSrVisTexture::TextureColor;

// A 3 x 2 palette texture over a red, green, blue and white palette; rows of 4 bytes.
HxSmartPtr<HxSrVisTexture> paletteTexture()
{
  HxSmartPtr<HxSrVisTexture> palette = HxSrVisTextureManager::createTexture(HxSrVisTexture::kRGBA8, 4, 1, 1);
  const Color colors[] = {Color::fromUInt(255, 0, 0, 255), Color::fromUInt(0, 255, 0, 255),
                          Color::fromUInt(0, 0, 255, 255), Color::fromUInt(255, 255, 255, 255)};
  palette->setScanline(0, 1, colors);
  HxSmartPtr<HxSrVisTexture> texture = HxSrVisTextureManager::createTexture(HxSrVisTexture::kPalette8, 3, 2, 4);
  const std::uint8_t indexes[] = {0, 1, 2, 0, 3, 2, 1, 0};
  std::copy(indexes, indexes + 8, texture->data());
  texture->setPalette(palette.get());
  return texture;
}

} // namespace

TEST(TexturePersistence, FieldsDataThenThePaletteBehindAFlag)
{
  HxSrVisTextureDef def;
  def.options = 0x5;
  def.texture = paletteTexture();
  HxGsFiler filer;
  ASSERT_TRUE(hxSrVisSaveTextureDef(filer, def));

  filer.rewind();
  EXPECT_EQ(filer.rdUInt16(), 0x5);
  EXPECT_EQ(std::vector<std::uint32_t>(
                {filer.rdUInt32(), filer.rdUInt32(), filer.rdUInt32(), filer.rdUInt32(), filer.rdUInt32()}),
            std::vector<std::uint32_t>({HxSrVisTexture::kPalette8, 3, 2, 4, 8}));
  std::uint8_t rows[8];
  filer.rdBytes(rows, 8);
  EXPECT_EQ(rows[4], 3);
  EXPECT_TRUE(filer.rdBool()) << "a palette follows";
  EXPECT_EQ(std::vector<std::uint32_t>(
                {filer.rdUInt32(), filer.rdUInt32(), filer.rdUInt32(), filer.rdUInt32(), filer.rdUInt32()}),
            std::vector<std::uint32_t>({HxSrVisTexture::kRGBA8, 4, 1, 1, 16}));
  std::uint8_t colors[16];
  filer.rdBytes(colors, 16);
  EXPECT_FALSE(filer.rdBool()) << "the palette has none";
  EXPECT_TRUE(filer.atEnd());

  filer.rewind();
  HxSrVisTextureDef loaded;
  ASSERT_TRUE(hxSrVisLoadTextureDef(filer, loaded, nullptr));
  ASSERT_TRUE(loaded.texture);
  EXPECT_NE(loaded.texture.get(), def.texture.get()) << "a new texture";
  EXPECT_EQ(loaded.options, 0x5);
  EXPECT_EQ(loaded.texture->format(), HxSrVisTexture::kPalette8);
  EXPECT_EQ(std::vector<std::uint8_t>(loaded.texture->data(), loaded.texture->data() + 8),
            std::vector<std::uint8_t>(def.texture->data(), def.texture->data() + 8));
  Color c;
  loaded.texture->getColor(0, 1, c); // index 3: white through the loaded palette
  EXPECT_EQ(c, Color::fromUInt(255, 255, 255, 255));
  loaded.texture->getColor(2, 0, c);
  EXPECT_EQ(c, Color::fromUInt(0, 0, 255, 255));
}

TEST(TexturePersistence, DamagedStreamsAreRefusedAndTheDefinitionKept)
{
  struct Case
  {
    const char* what;
    std::uint32_t format, width, height, alignment, size;
  };
  const Case cases[] = {
      {"unknown format", 99, 2, 2, 1, 16},
      {"alignment 0", HxSrVisTexture::kRGBA8, 2, 2, 0, 16},
      {"size not rows times height", HxSrVisTexture::kRGBA8, 2, 2, 1, 12},
      {"more data than the stream holds", HxSrVisTexture::kRGBA8, 4096, 4096, 1, 4096u * 4096u * 4u},
  };
  for (const Case& c : cases) {
    HxGsFiler filer;
    filer.wrUInt16(1);
    for (std::uint32_t v : {c.format, c.width, c.height, c.alignment, c.size})
      filer.wrUInt32(v);
    filer.rewind();
    HxSrVisTextureDef def;
    def.options = 7;
    def.texture = paletteTexture();
    HxSrVisTexture* held = def.texture.get();
    EXPECT_THROW(hxSrVisLoadTextureDef(filer, def, nullptr), HxError) << c.what;
    EXPECT_EQ(def.texture.get(), held) << c.what;
    EXPECT_EQ(def.options, 7) << c.what;
  }
}
