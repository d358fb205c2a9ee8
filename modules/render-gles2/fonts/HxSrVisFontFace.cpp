// The FreeType face of a font file: opening, measuring the atlas's cells and loading one
// glyph's outline at a time.
#include "fonts/HxSrVisFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdlib>

#include "fonts/HxSrVisGlyphOutline.h"
#include "kit/HxNamedFile.h"

namespace {

constexpr FT_ULong kFirstCode = 32;
constexpr FT_ULong kLastCode = 255;

} // namespace

std::unique_ptr<HxSrVisFontFace> HxSrVisFontFace::open(const HxString& fontFile, unsigned size)
{
  // FreeType reads the file itself, once it is known to be one a font may be: a regular file
  // within a font's size (a pipe under a font's name made the opening wait for ever).
  if (!HxNamedFile::check(fontFile.toStdString(), HxNamedFileKind::kFontProgram).isRead())
    return nullptr;
  std::unique_ptr<HxSrVisFontFace> opened(new HxSrVisFontFace());
  if (FT_Init_FreeType(&opened->m_library)) {
    opened->m_library = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(opened->m_library, fontFile.toStdString().c_str(), 0, &face))
    return nullptr;
  opened->m_face = face;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 0, 0);
  Bounds& b = opened->m_bounds;
  for (FT_ULong code = kFirstCode; code <= kLastCode; ++code) {
    FT_BBox box;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) || !loadedGlyphBox(face, box))
      continue;
    b.maxXMax = std::max(b.maxXMax, long(box.xMax));
    b.minXMin = std::min(b.minXMin, long(box.xMin));
    b.minYMin = std::min(b.minYMin, long(box.yMin));
    b.maxYMax = std::max(b.maxYMax, long(box.yMax));
  }
  if (!b.empty()) {
    opened->m_cellWidth = HxSrVisFont::cellWidthForSpan(unsigned(b.maxXMax - b.minXMin + 1));
    opened->m_cellHeight = unsigned(b.maxYMax - b.minYMin + 1);
  }
  return opened;
}

HxSrVisFontFace::~HxSrVisFontFace()
{
  // The library frees its faces with it.
  if (m_library)
    FT_Done_FreeType(m_library);
}

bool HxSrVisFontFace::loadedGlyphBox(FT_FaceRec_* face, FT_BBox_& box)
{
  FT_Glyph glyph;
  if (FT_Get_Glyph(face->glyph, &glyph))
    return false;
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
  FT_Done_Glyph(glyph);
  return true;
}

unsigned HxSrVisFontFace::glyphIndex(std::uint32_t code) const
{
  return FT_Get_Char_Index(m_face, FT_ULong(code));
}

bool HxSrVisFontFace::letterMetrics(HxSrVisFont::LetterMetrics& metrics) const
{
  if (m_bounds.empty())
    return false;
  const double rows = double(m_bounds.maxYMax - m_bounds.minYMin + 1);
  // The capitals' height is the outline's own, as the advances are: hinting rounds it to whole
  // pixels of the atlas, and the letters drawn to it would stand up to a pixel in 23 (some
  // 1.5 % of their advances) wider apart than the typeface sets them.
  FT_Glyph glyph;
  if (!(rows > 1) || FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, 'H'), FT_LOAD_NO_HINTING) ||
      FT_Get_Glyph(m_face->glyph, &glyph))
    return false;
  FT_BBox capital;
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_SUBPIXELS, &capital);
  FT_Done_Glyph(glyph);
  if (capital.yMax <= 0)
    return false;
  metrics.baseline = double(m_bounds.maxYMax) / rows;
  metrics.capitals = double(capital.yMax) / 64.0 / rows;
  return true;
}

void HxSrVisFontFace::outlineGlyph(unsigned index, HxSrVisFont::GlyphPlacement& placement,
                                   HxSrVisFont::GlyphShape& shape)
{
  placement = HxSrVisFont::GlyphPlacement{double(m_cellWidth) / 2.0, 0.0};
  shape = HxSrVisFont::GlyphShape();
  // The outline, never a bitmap strike the face may hold for the size.
  if (m_bounds.empty() || FT_Load_Glyph(m_face, index, FT_LOAD_NO_BITMAP) ||
      m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return;
  placement.advance = double(m_face->glyph->linearHoriAdvance) / 65536.0;
  FT_BBox box;
  if (!loadedGlyphBox(m_face, box))
    return;
  // Where the atlas would start the glyph's ink in its cell: centred, or at the cell's edge
  // where the glyph is as wide as the cell. The ink's first column is the box's.
  long start = std::labs(m_bounds.minXMin);
  if (long(m_cellWidth) > long(box.xMax - box.xMin))
    start = (long(m_cellWidth) - long(box.xMax - box.xMin)) / 2;
  start = std::min(start, long(m_cellWidth));
  const long inkLeft = long(box.xMin);
  placement.cellLeft = double(inkLeft) - double(start) + 1.0;
  shape = glyphShapeInCell(m_face->glyph->outline, start, inkLeft, m_bounds.maxYMax, m_cellWidth, m_cellHeight);
}
