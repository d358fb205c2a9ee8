// Palette texture: lookup, the nearest-colour search and the editing bracket.
#include <gtest/gtest.h>

#include <vector>

#include "kit/HxResult.h"
#include "textures/HxSrVisPaletteTexture.h"
#include "textures/HxSrVisTextureFormats.h"

namespace {

using Color = HxSrVisTexture::TextureColor;

// Checks which index a palette texture stores for a written colour and which colour it reads back.
// The fixture builds the palette as a one-row RGBA8 texture, in which a column is an index, and
// attaches it to a one-row palette texture. Writes go through the editing bracket, and the tests
// look at the stored bytes directly, because reading a colour back would not tell equal entries
// apart.
struct PaletteFixture {
  HxSmartPtr<HxSrVisTexture> palette;
  HxSmartPtr<HxSrVisTexture> texture;

  explicit PaletteFixture(const std::vector<Color>& colors, std::uint32_t width = 1)
  {
    // An empty colour list gives a palette of width 0, in which no index can be found.
    palette = hxSrVisCreateTexture(HxSrVisTexture::kRGBA8, static_cast<std::uint32_t>(colors.size()), 1, nullptr, 1);
    palette->setScanline(0, 1, colors.data());
    texture = hxSrVisCreateTexture(HxSrVisTexture::kPalette8, width, 1, nullptr, 1);
    texture->setPalette(palette.get());
  }

  std::uint8_t write(const Color& c)
  {
    texture->beginEditing();
    texture->setColor(0, 0, c);
    texture->endEditing();
    return texture->data()[0];
  }
};

Color rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 255)
{
  return Color::fromUInt(r, g, b, a);
}

TEST(PaletteTexture, StoresTheNearestEntry)
{
  const struct {
    // Luminance weighs red, green and blue by 30, 59 and 11 over 100, truncated. (98, 15, 0) gives
    // 38, midway between 0 and the 76 of pure red, hence the tie; (59, 0, 0) and (0, 30, 0) both
    // give 17. The written alpha of 3 matches no entry and so forces the distance search: 140 is
    // 40 from 100 but 60 from 200.
    std::vector<Color> palette;
    Color written;
    std::uint8_t index;
  } cases[] = {
      // two classes: the luminance distance decides, the second entry wins ties
      {{rgba(0, 0, 0), rgba(255, 0, 0)}, rgba(200, 0, 0), 1},
      {{rgba(0, 0, 0), rgba(255, 0, 0)}, rgba(50, 0, 0), 0},
      {{rgba(0, 0, 0), rgba(255, 0, 0)}, rgba(98, 15, 0), 1},
      // equal colours: the sorted list keeps the first index, the two-entry rule the last
      {{rgba(0, 0, 0), rgba(255, 255, 255), rgba(9, 9, 9), rgba(90, 90, 90), rgba(1, 1, 1), rgba(9, 9, 9)},
       rgba(9, 9, 9), 2},
      {{rgba(0, 0, 0), rgba(0, 0, 0), rgba(9, 9, 9), rgba(0, 0, 0), rgba(0, 0, 0), rgba(9, 9, 9)}, rgba(9, 9, 9), 5},
      // same luminance and alpha count as the same entry whatever the hue
      {{rgba(59, 0, 0), rgba(0, 30, 0), rgba(0, 0, 0), rgba(255, 255, 255)}, rgba(0, 30, 0), 0},
      // no equivalent entry: the weighted distance over all columns, alpha ignored
      {{rgba(0, 0, 0), rgba(100, 100, 100), rgba(200, 200, 200)}, rgba(140, 140, 140, 3), 1},
      {{rgba(0, 0, 0), rgba(100, 100, 100), rgba(200, 200, 200)}, rgba(160, 160, 160, 3), 2},
  };
  for (const auto& c : cases) {
    PaletteFixture f(c.palette);
    EXPECT_EQ(f.write(c.written), c.index);
  }
}

TEST(PaletteTexture, IntegerDistancesAreSymmetric)
{
  // Four entries keep clear of the two-entry rule, and the written alpha of 1 rules out an
  // equivalent entry. 90 and 110 both lie 10 from entry 1, so a difference that wrapped below zero
  // would show on one side.
  PaletteFixture f({rgba(0, 0, 0), rgba(100, 0, 0), rgba(200, 0, 0), rgba(0, 0, 255)});
  EXPECT_EQ(f.write(rgba(90, 0, 0, 1)), 1);
  EXPECT_EQ(f.write(rgba(110, 0, 0, 1)), 1);
}

TEST(PaletteTexture, WritesNeedTheEditingBracket)
{
  PaletteFixture f({rgba(0, 0, 0), rgba(255, 0, 0)});
  // Preset to 1 because black would be stored as 0, so a write that slipped through would be seen.
  f.texture->data()[0] = 1;
  EXPECT_THROW(f.texture->setColor(0, 0, rgba(0, 0, 0)), HxResult);
  EXPECT_EQ(f.texture->data()[0], 1);
}

TEST(PaletteTexture, ScanlineStopsWhereNoIndexIsFound)
{
  PaletteFixture f({}, 3);
  f.texture->data()[0] = 7;
  const Color row[3] = {rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3)};
  f.texture->beginEditing();
  f.texture->setScanline(0, 1, row);
  f.texture->endEditing();
  // The first pixel already finds no index, so its old byte stays.
  EXPECT_EQ(f.texture->data()[0], 7);
}

TEST(PaletteTexture, ReadsThePaletteColourAndNothingOutsideThePalette)
{
  PaletteFixture f({rgba(1, 2, 3, 4), rgba(5, 6, 7, 8)}, 3);
  // 200 lies past the two entries and must read as the default colour.
  const std::uint8_t indexes[3] = {1, 0, 200};
  std::copy(indexes, indexes + 3, f.texture->data());
  Color row[3];
  f.texture->getScanline(0, 1, row);
  EXPECT_EQ(row[0], rgba(5, 6, 7, 8));
  EXPECT_EQ(row[1], rgba(1, 2, 3, 4));
  EXPECT_EQ(row[2], Color());
}

} // namespace
