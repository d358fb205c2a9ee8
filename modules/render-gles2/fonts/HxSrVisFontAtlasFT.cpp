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
#include "fonts/HxSrVisFontFace.h"
#include "fonts/HxSrVisGlyphOutline.h"
#include "textures/HxSrVisTextureManager.h"

namespace {

constexpr FT_ULong kFirstCode = 32;
constexpr FT_ULong kLastCode = 255;
constexpr unsigned kColumns = 32;
constexpr unsigned kRows = 7;

using GlyphBounds = HxSrVisFontFace::Bounds;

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

} // namespace

HxSmartPtr<HxSrVisTexture> HxSrVisFont::generateFontTextureFT(const HxString& fontFile, unsigned size,
                                                              std::vector<GlyphPlacement>* placements,
                                                              std::vector<GlyphShape>* shapes)
{
  const std::unique_ptr<HxSrVisFontFace> opened = HxSrVisFontFace::open(fontFile, size);
  if (!opened)
    return HxSmartPtr<HxSrVisTexture>();
  FT_Face face = opened->face();

  const GlyphBounds& bounds = opened->bounds();
  if (bounds.empty())
    return HxSmartPtr<HxSrVisTexture>();
  AtlasBuffer atlas;
  atlas.cw = opened->cellWidth();
  atlas.ch = opened->cellHeight();
  atlas.bytes.assign(std::size_t(atlas.ch) * atlas.cw * 672, 0);
  // A glyph that cannot be drawn still takes room on the line: half a cell.
  std::vector<GlyphPlacement> placed(kCellsPerAtlas, GlyphPlacement{double(atlas.cw) / 2.0, 0.0});
  std::vector<GlyphShape> outlined(shapes ? kCellsPerAtlas : 0);
  FT_Outline outline = {};
  for (FT_ULong code = kFirstCode; code <= kLastCode; ++code) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT))
      continue;
    FT_BBox box;
    const bool measured = HxSrVisFontFace::loadedGlyphBox(face, box);
    // The outline as loaded, before rendering makes the slot a bitmap's.
    const bool hasOutline =
        shapes && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        !FT_Outline_New(opened->library(), face->glyph->outline.n_points, face->glyph->outline.n_contours, &outline);
    // Released on every path out, a failing allocation's too.
    struct OutlineCopy
    {
      FT_Library library;
      FT_Outline* outline;
      ~OutlineCopy()
      {
        if (outline)
          FT_Outline_Done(library, outline);
      }
    } copy{opened->library(), hasOutline ? &outline : nullptr};
    if (hasOutline)
      FT_Outline_Copy(&face->glyph->outline, &outline);
    if (!FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LCD)) {
      const unsigned cell = unsigned(code - kFirstCode);
      const long start = copyGlyph(face, cell, bounds, measured ? &box : nullptr, atlas);
      placed[cell] = placementOf(face, start);
      if (hasOutline)
        outlined[cell] = glyphShapeInCell(outline, start, face->glyph->bitmap_left, bounds.maxYMax, atlas.cw, atlas.ch);
    }
  }
  HxSmartPtr<HxSrVisTexture> texture = HxSrVisTextureManager::createTextureFrom(
      HxSrVisTexture::kRGB8, kColumns * atlas.cw, kRows * atlas.ch, 1, atlas.bytes.data(), nullptr, false);
  if (!texture)
    return texture;
  if (placements)
    placements->swap(placed);
  if (shapes)
    shapes->swap(outlined);
  return texture;
}

bool HxSrVisFont::measureFontFT(const HxString& fontFile, unsigned size, LetterMetrics& metrics)
{
  const std::unique_ptr<HxSrVisFontFace> opened = HxSrVisFontFace::open(fontFile, size);
  return opened && opened->letterMetrics(metrics);
}
