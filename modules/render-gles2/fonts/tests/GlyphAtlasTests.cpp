// The glyph atlas rendered from DejaVu Sans, letter rectangles and rendition registration.
#include <gtest/gtest.h>

#include <map>

#include "fonts/HxSrVisFont.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisRendition.h"
#include "textures/HxSrVisTextureDef.h"

namespace {

const HxString kDejaVuSans = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keeps the textures announced to it by identifier.
class TextureRecordingRendition : public HxSrVisRendition {
public:
  bool isContextCreated() const override { return false; }
  void makeCurrentContext(HxSrVisRenderClient*) override {}
  void finalizeCurrentContext(HxSrVisRenderClient*) override {}
  void onTextureAdded(std::uint64_t id, const HxSrVisTextureDef& def) override
  {
    textures[id] = def.texture;
    options = def.options;
  }
  void onTextureDeleted(std::uint64_t id) override { textures.erase(id); }

  std::map<std::uint64_t, HxSmartPtr<HxSrVisTexture>> textures;
  std::uint16_t options = 0;
};

TEST(GlyphAtlas, LetterRectanglesFollowTheGrid)
{
  const auto a = HxSrVisFont::letterRect('A', 320, 70);
  EXPECT_DOUBLE_EQ(a.u0, 11.0 / 320);
  EXPECT_DOUBLE_EQ(a.v0, 11.0 / 70);
  EXPECT_DOUBLE_EQ(a.u1, 21.0 / 320);
  EXPECT_DOUBLE_EQ(a.v1, 20.0 / 70);
  const auto last = HxSrVisFont::letterRect(255, 320, 70);
  EXPECT_DOUBLE_EQ(last.u0, (31 * 10.0 + 1) / 320);
  EXPECT_DOUBLE_EQ(last.v1, 70.0 / 70);
  const auto control = HxSrVisFont::letterRect(31, 320, 70);
  EXPECT_EQ(control.u0 + control.v0 + control.u1 + control.v1, 0.0);
  EXPECT_EQ(HxSrVisFont::cellWidthForSpan(5), 6u);
  EXPECT_EQ(HxSrVisFont::cellWidthForSpan(7), 10u);
  EXPECT_EQ(HxSrVisFont::cellWidthForSpan(8), 8u);
}

TEST(GlyphAtlas, DejaVuAtlasHasWholeCellsAndInkInTheLetterA)
{
  auto atlas = HxSrVisFont::generateFontTextureFT(kDejaVuSans, 14);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->format(), HxSrVisTexture::kRGB8);
  EXPECT_EQ(atlas->width() % 32, 0u);
  EXPECT_EQ(atlas->height() % 7, 0u);
  const unsigned cw = atlas->width() / 32, ch = atlas->height() / 7;
  EXPECT_GE(ch, 14u);
  EXPECT_EQ(atlas->scanlineLength(), 96 * cw);

  // 'A' is cell 33: column 1, row 1; the space (cell 0) stays empty.
  const auto inkIn = [&](unsigned column, unsigned row) {
    unsigned ink = 0;
    for (unsigned y = row * ch; y < (row + 1) * ch; ++y)
      for (unsigned x = column * cw * 3; x < (column + 1) * cw * 3; ++x)
        ink += atlas->data()[y * atlas->scanlineLength() + x] != 0;
    return ink;
  };
  EXPECT_GT(inkIn(1, 1), 10u);
  EXPECT_EQ(inkIn(0, 0), 0u);

  const auto rect = HxSrVisFont::letterRect('A', atlas->width(), atlas->height());
  EXPECT_DOUBLE_EQ(rect.u0, (cw + 1.0) / atlas->width());
  EXPECT_DOUBLE_EQ(rect.v0, (ch + 1.0) / atlas->height());
}

TEST(GlyphAtlas, FontMakesRegistersAndRemovesItsAtlas)
{
  auto rendition = HxRxObjectImpl<TextureRecordingRendition>::createObject();
  {
    auto font = HxSrVisFont::createFont(L"DejaVu Sans", 14, 50, 0, rendition.get());
    unsigned w = 1, h = 1;
    font->getLetterSize(w, h);
    EXPECT_EQ(w + h, 0u);
    HxSrVisFont::UVRect rect;
    auto atlas = font->getTextureForLetter('A', rect);
    ASSERT_TRUE(atlas);
    EXPECT_GT(rect.u1, rect.u0);
    font->getLetterSize(w, h);
    EXPECT_EQ(w, atlas->width() / 32);
    EXPECT_EQ(h, atlas->height() / 7);
    ASSERT_EQ(rendition->textures.size(), 1u);
    EXPECT_EQ(rendition->textures.begin()->second, atlas);
    EXPECT_EQ(rendition->options, 3);
    EXPECT_EQ(font->getTexture(), atlas);
  }
  EXPECT_TRUE(rendition->textures.empty());

  auto missing = HxSrVisFont::createFont(L"No Such Typeface", 14, 50, 0, rendition.get());
  HxSrVisFont::UVRect rect;
  rect.u0 = 5;
  EXPECT_FALSE(missing->getTextureForLetter('A', rect));
  EXPECT_EQ(rect.u0, 0.0);
  EXPECT_FALSE(HxSrVisFont::generateFontTextureFT(L"/nonexistent.ttf", 14));
}

} // namespace
