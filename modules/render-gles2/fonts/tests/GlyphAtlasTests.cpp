// The glyph atlas rendered from DejaVu Sans, letter rectangles, the letters' outlines and
// rendition registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "NamedFileCases.h"
#include "fonts/HxSrVisFont.h"
#include "fonts/HxSrVisFontFace.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisRendition.h"
#include "textures/HxSrVisTextureDef.h"

namespace {

const HxString kDejaVuSans = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keeps the textures announced to it by identifier.
class TextureRecordingRendition : public HxSrVisRendition
{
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

// A face is opened only from a file a font may be: a pipe under a font's name (FreeType's
// opening waited on it for ever), a device, a folder, a file past a font's size or no one may
// read, a name too long or a file of another kind give no face, at once.
TEST(GlyphAtlas, FacesOpenOnlyFromFontFiles)
{
  std::ifstream in(kDejaVuSans.toStdString(), std::ios::binary);
  const std::string dejaVu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const NamedFileCases files("srgl2-face", dejaVu, 300ull << 20, ".ttf");
  for (const NamedFileCase& c : files.cases()) {
    const auto start = std::chrono::steady_clock::now();
    const bool opened = HxSrVisFontFace::open(HxString(c.path.c_str()), 14) != nullptr;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << c.label;
    EXPECT_EQ(opened, c.good) << c.label;
  }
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

// Whether a triangle of the shape covers the point (cell shares).
bool covers(const HxSrVisFont::GlyphShape& shape, double x, double y)
{
  const auto side = [](const HxGePoint2d& a, const HxGePoint2d& b, double px, double py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
  };
  for (const auto& t : shape.triangles) {
    const HxGePoint2d &a = shape.points[t[0]], &b = shape.points[t[1]], &c = shape.points[t[2]];
    const double s0 = side(a, b, x, y), s1 = side(b, c, x, y), s2 = side(c, a, x, y);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
      return true;
  }
  return false;
}

// Each letter's outline, which text is filled from, lies in its cell where the atlas shows
// the letter's ink (within a texel and a half: the bitmap's edges are smoothed), and keeps its
// holes: the middle of "o" is empty, its ring is filled.
TEST(GlyphAtlas, OutlinesLieWhereTheAtlasShowsTheInk)
{
  std::vector<HxSrVisFont::GlyphPlacement> placements;
  std::vector<HxSrVisFont::GlyphShape> shapes;
  auto atlas = HxSrVisFont::generateFontTextureFT(kDejaVuSans, 32, &placements, &shapes);
  ASSERT_TRUE(atlas);
  ASSERT_EQ(shapes.size(), 224u);
  EXPECT_TRUE(shapes[0].triangles.empty()); // the space
  const unsigned cw = atlas->width() / 32, ch = atlas->height() / 7;
  for (const char letter : {'H', 'o', 'g', 'W', 'I', '1'}) {
    SCOPED_TRACE(letter);
    const unsigned code = static_cast<unsigned char>(letter);
    const HxSrVisFont::GlyphShape& shape = shapes[code - 32];
    ASSERT_FALSE(shape.triangles.empty());
    // The ink's texels in the cell, as letterRect shows them: x from 1 to cw, y from 1 to ch - 1.
    const unsigned column = code % 32, row = (code - 32) / 32;
    double inkX0 = 1e9, inkX1 = -1e9, inkY0 = 1e9, inkY1 = -1e9;
    for (unsigned y = 0; y < ch; ++y)
      for (unsigned x = 0; x < cw; ++x) {
        const std::uint8_t* texel = atlas->data() + (row * ch + y) * atlas->scanlineLength() + (column * cw + x) * 3;
        if (std::max({texel[0], texel[1], texel[2]}) < 128)
          continue;
        inkX0 = std::min(inkX0, x - 1.0), inkX1 = std::max(inkX1, x + 0.0);
        inkY0 = std::min(inkY0, y - 1.0), inkY1 = std::max(inkY1, y + 0.0);
      }
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const HxGePoint2d& p : shape.points) {
      x0 = std::min(x0, p.x * cw), x1 = std::max(x1, p.x * cw);
      y0 = std::min(y0, p.y * (ch - 1)), y1 = std::max(y1, p.y * (ch - 1));
    }
    EXPECT_NEAR(x0, inkX0, 1.5);
    EXPECT_NEAR(x1, inkX1, 1.5);
    EXPECT_NEAR(y0, inkY0, 1.5);
    EXPECT_NEAR(y1, inkY1, 1.5);
    if (letter == 'o') {
      const double middleX = (x0 + x1) / 2.0 / cw, middleY = (y0 + y1) / 2.0 / (ch - 1);
      EXPECT_FALSE(covers(shape, middleX, middleY));
      EXPECT_TRUE(covers(shape, (x0 + 1.0) / cw, middleY));
    }
  }
}

// The outline's loops are kept in order, first among the points, for the lines drawn around
// the fill: one for "l", the stem and the dot of "i", the ring of "o" and its hole, "B"'s
// outside and two holes. Each loop runs between the letter's edges.
TEST(GlyphAtlas, OutlinesKeepTheirLoops)
{
  std::vector<HxSrVisFont::GlyphShape> shapes;
  ASSERT_TRUE(HxSrVisFont::generateFontTextureFT(kDejaVuSans, 32, nullptr, &shapes));
  const struct
  {
    char letter;
    std::size_t loops;
  } cases[] = {{'l', 1}, {'i', 2}, {'o', 2}, {'B', 3}, {'8', 3}, {' ', 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    const HxSrVisFont::GlyphShape& shape = shapes[static_cast<unsigned char>(c.letter) - 32];
    ASSERT_EQ(shape.loopEnds.size(), c.loops);
    std::uint32_t first = 0;
    for (const std::uint32_t end : shape.loopEnds) {
      EXPECT_GE(end, first + 3) << "a loop of three points or more";
      EXPECT_LE(end, shape.points.size());
      first = end;
    }
  }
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
