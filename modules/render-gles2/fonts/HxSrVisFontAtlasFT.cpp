// The glyph atlas rendered with FreeType: glyph boxes measured first, then each glyph's
// LCD bitmap copied into its cell on a shared baseline.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fonts/HxSrVisFont.h"
#include "fonts/HxSrVisGlyphOutline.h"
#include "textures/HxSrVisTextureManager.h"

namespace {

constexpr FT_ULong kFirstCode = 32;
constexpr FT_ULong kLastCode = 255;
constexpr unsigned kColumns = 32;
constexpr unsigned kRows = 7;

// Releases the library (and with it the face) on every path out.
struct FreeTypeLibrary
{
  FT_Library library = nullptr;
  ~FreeTypeLibrary()
  {
    if (library)
      FT_Done_FreeType(library);
  }
};

struct GlyphBounds
{
  FT_Pos maxXMax = 0, minXMin = 0, minYMin = 0, maxYMax = 0;
};

bool glyphBox(FT_Face face, FT_BBox& box)
{
  FT_Glyph glyph;
  if (FT_Get_Glyph(face->glyph, &glyph))
    return false;
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
  FT_Done_Glyph(glyph);
  return true;
}

void measure(FT_Face face, FT_ULong first, FT_ULong last, GlyphBounds& b)
{
  for (FT_ULong code = first; code <= last; ++code) {
    FT_BBox box;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) || !glyphBox(face, box))
      continue;
    b.maxXMax = std::max(b.maxXMax, box.xMax);
    b.minXMin = std::min(b.minXMin, box.xMin);
    b.minYMin = std::min(b.minYMin, box.yMin);
    b.maxYMax = std::max(b.maxYMax, box.yMax);
  }
}

struct AtlasBuffer
{
  unsigned cw, ch;
  std::vector<std::uint8_t> bytes;
  std::size_t rowBytes() const { return std::size_t(kColumns) * cw * 3; }
};

// Copies the slot's rendered bitmap into the cell of glyph n, keeping every byte inside the
// cell, and answers the pixel column of the cell where the bitmap starts. The glyph's box is
// measured before rendering: copying a rendered slot into a glyph object hands it the slot's
// bitmap, which would then go with that object.
long copyGlyph(FT_Face face, unsigned n, const GlyphBounds& b, const FT_BBox* box, AtlasBuffer& atlas)
{
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  long x0 = std::labs(long(b.minXMin));
  if (box) {
    const long boxWidth = long(box->xMax - box->xMin);
    if (long(atlas.cw) > boxWidth)
      x0 = (long(atlas.cw) - boxWidth) / 2;
  }
  const long y0 = long(b.maxYMax) - long(face->glyph->bitmap_top);
  const long cellX = long(n % kColumns) * atlas.cw, cellY = long(n / kColumns) * atlas.ch;
  const long cellBytes = long(atlas.cw) * 3;
  const long startByte = std::min(x0, long(atlas.cw)) * 3;
  const long pitch = std::labs(long(bitmap.pitch));
  const long bytes = std::min(pitch, cellBytes - startByte);
  for (unsigned r = 0; r < bitmap.rows && bytes > 0; ++r) {
    const long y = y0 + long(r);
    if (y < 0 || y >= long(atlas.ch))
      continue;
    const std::uint8_t* source = bitmap.buffer + std::size_t(r) * std::size_t(pitch);
    std::uint8_t* target =
        atlas.bytes.data() + std::size_t(cellY + y) * atlas.rowBytes() + std::size_t(cellX) * 3 + startByte;
    std::memcpy(target, source, std::size_t(bytes));
  }
  return startByte / 3;
}

// A letter's rectangle starts one texel into its cell (HxSrVisFont::letterRect), so the
// bitmap's first column, bitmap_left from the pen, lies `start` - 1 texels into what it shows.
// The advance is the outline's own, not the one hinting rounds to whole pixels of the atlas:
// a line of text is drawn far larger than the atlas, where those roundings would add up.
HxSrVisFont::GlyphPlacement placementOf(FT_Face face, long start)
{
  HxSrVisFont::GlyphPlacement placement;
  placement.advance = double(face->glyph->linearHoriAdvance) / 65536.0;
  placement.cellLeft = double(face->glyph->bitmap_left) - double(start) + 1.0;
  return placement;
}

// Outlines are cut within this share of an atlas pixel of their curves: drawn 20 times the
// atlas's size, a third of a screen pixel.
constexpr double kOutlineTolerance = 1.0 / 64.0;

// The loaded glyph's outline in its cell as the atlas shows it (HxSrVisFont::letterRect: from
// one texel into the cell, cw texels wide and ch - 1 tall), once its bitmap starts `start`
// texels into the cell: an outline point lies where the bitmap shows it.
HxSrVisFont::GlyphShape shapeInCell(const FT_Outline& outline, long start, FT_Int bitmapLeft, const GlyphBounds& b,
                                    const AtlasBuffer& atlas)
{
  const double width = double(atlas.cw), height = double(atlas.ch) - 1.0;
  if (!(height > 0.0))
    return HxSrVisFont::GlyphShape();
  return glyphShapeOf(outline, kOutlineTolerance, [&](double x, double y) {
    const double texelX = double(start) + x - double(bitmapLeft);
    const double texelY = double(b.maxYMax) - y;
    return HxGePoint2d((texelX - 1.0) / width, (texelY - 1.0) / height);
  });
}

} // namespace

HxSmartPtr<HxSrVisTexture> HxSrVisFont::generateFontTextureFT(const HxString& fontFile, unsigned size,
                                                              unsigned firstCode,
                                                              std::vector<GlyphPlacement>* placements,
                                                              std::vector<GlyphShape>* shapes)
{
  FreeTypeLibrary ft;
  if (FT_Init_FreeType(&ft.library))
    return HxSmartPtr<HxSrVisTexture>();
  FT_Face face;
  if (FT_New_Face(ft.library, fontFile.toStdString().c_str(), 0, &face))
    return HxSmartPtr<HxSrVisTexture>();
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 0, 0);

  // Cells fit the first atlas's letters too, so that every atlas of the typeface draws its
  // letters at one scale.
  const FT_ULong last = FT_ULong(firstCode) + kCodesPerAtlas - 1;
  GlyphBounds bounds;
  measure(face, kFirstCode, kLastCode, bounds);
  if (firstCode != kFirstCode)
    measure(face, firstCode, last, bounds);
  if (bounds.maxYMax == 0 || bounds.maxXMax == 0)
    return HxSmartPtr<HxSrVisTexture>();
  AtlasBuffer atlas;
  atlas.cw = cellWidthForSpan(unsigned(bounds.maxXMax - bounds.minXMin + 1));
  atlas.ch = unsigned(bounds.maxYMax - bounds.minYMin + 1);
  atlas.bytes.assign(std::size_t(atlas.ch) * atlas.cw * 672, 0);
  // A glyph that cannot be drawn still takes room on the line: half a cell.
  std::vector<GlyphPlacement> placed(kCodesPerAtlas, GlyphPlacement{double(atlas.cw) / 2.0, 0.0});
  std::vector<GlyphShape> outlined(shapes ? kCodesPerAtlas : 0);
  FT_Outline outline = {};
  for (FT_ULong code = firstCode; code <= last; ++code) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT))
      continue;
    FT_BBox box;
    const bool measured = glyphBox(face, box);
    // The outline as loaded, before rendering makes the slot a bitmap's.
    const bool hasOutline =
        shapes && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        !FT_Outline_New(ft.library, face->glyph->outline.n_points, face->glyph->outline.n_contours, &outline);
    if (hasOutline)
      FT_Outline_Copy(&face->glyph->outline, &outline);
    if (!FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LCD)) {
      const long start = copyGlyph(face, unsigned(code - firstCode), bounds, measured ? &box : nullptr, atlas);
      placed[code - firstCode] = placementOf(face, start);
      if (hasOutline)
        outlined[code - firstCode] = shapeInCell(outline, start, face->glyph->bitmap_left, bounds, atlas);
    }
    if (hasOutline)
      FT_Outline_Done(ft.library, &outline);
  }
  if (placements)
    placements->swap(placed);
  if (shapes)
    shapes->swap(outlined);
  return HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kRGB8, kColumns * atlas.cw, kRows * atlas.ch, 1,
                                                  atlas.bytes.data(), nullptr, false);
}

bool HxSrVisFont::measureFontFT(const HxString& fontFile, unsigned size, unsigned firstCode, LetterMetrics& metrics)
{
  FreeTypeLibrary ft;
  if (FT_Init_FreeType(&ft.library))
    return false;
  FT_Face face;
  if (FT_New_Face(ft.library, fontFile.toStdString().c_str(), 0, &face))
    return false;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 0, 0);
  // The cells' rows as generateFontTextureFT measures them.
  GlyphBounds bounds;
  measure(face, kFirstCode, kLastCode, bounds);
  if (firstCode != kFirstCode)
    measure(face, firstCode, FT_ULong(firstCode) + kCodesPerAtlas - 1, bounds);
  const double rows = double(bounds.maxYMax - bounds.minYMin + 1);
  // The capitals' height is the outline's own, as the advances are: hinting rounds it to whole
  // pixels of the atlas, and the letters drawn to it would stand up to a pixel in 23 (some
  // 1.5 % of their advances) wider apart than the typeface sets them.
  FT_Glyph glyph;
  if (!(rows > 1) || FT_Load_Glyph(face, FT_Get_Char_Index(face, 'H'), FT_LOAD_NO_HINTING) ||
      FT_Get_Glyph(face->glyph, &glyph))
    return false;
  FT_BBox capital;
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_SUBPIXELS, &capital);
  FT_Done_Glyph(glyph);
  if (capital.yMax <= 0)
    return false;
  metrics.baseline = double(bounds.maxYMax) / rows;
  metrics.capitals = double(capital.yMax) / 64.0 / rows;
  return true;
}
