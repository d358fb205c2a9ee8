#pragma once
// A font file open in FreeType at one pixel size, for as long as the object lives, with the
// cells of its glyph atlas: the atlas is rendered from it, and a font's pages load the letters
// past code 255 from it one at a time, as texts first ask for them.

#include <cstdint>
#include <memory>

#include "fonts/HxSrVisFont.h"
#include "kit/HxString.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_BBox_;

class HxSrVisFontFace
{
public:
  // The file at the character size in pixels, its Unicode character map selected and the
  // atlas's cells measured; null where the file is no font file the kit's reader of named
  // files would read (HxNamedFile), or FreeType cannot be started or cannot open it.
  static std::unique_ptr<HxSrVisFontFace> open(const HxString& fontFile, unsigned size);
  ~HxSrVisFontFace();
  HxSrVisFontFace(const HxSrVisFontFace&) = delete;
  HxSrVisFontFace& operator=(const HxSrVisFontFace&) = delete;

  FT_LibraryRec_* library() const { return m_library; }
  FT_FaceRec_* face() const { return m_face; }

  // The pixel box over the glyphs of the codes 32 to 255 as they load by default, from the
  // pen on the baseline (each edge at least as far out as the pen). Empty where no glyph
  // reaches above the baseline or right of the pen: the face then has no atlas.
  struct Bounds
  {
    long maxXMax = 0, minXMin = 0, minYMin = 0, maxYMax = 0;
    bool empty() const { return maxYMax == 0 || maxXMax == 0; }
  };
  const Bounds& bounds() const { return m_bounds; }
  // The atlas's cells over the box: the span plus its remainder modulo 4 wide, the box tall.
  unsigned cellWidth() const { return m_cellWidth; }
  unsigned cellHeight() const { return m_cellHeight; }
  // Where letters stand in the cells; false where the face has no capital H above the baseline
  // or no atlas.
  bool letterMetrics(HxSrVisFont::LetterMetrics& metrics) const;

  // The pixel box of the glyph loaded in the face's slot, as FT_GLYPH_BBOX_PIXELS gives it;
  // false where FreeType cannot copy the glyph.
  static bool loadedGlyphBox(FT_FaceRec_* face, FT_BBox_& box);

  // The glyph of the character code; 0, the face's missing-glyph box, where it has none.
  unsigned glyphIndex(std::uint32_t code) const;
  // A glyph's outline in an atlas cell, as the atlas would show the glyph there (centred
  // across the cell, on the cell's baseline), and its placement on the line. A glyph that
  // cannot be loaded keeps half a cell of advance and no shape; one without contours, a space,
  // its advance and no shape.
  void outlineGlyph(unsigned index, HxSrVisFont::GlyphPlacement& placement, HxSrVisFont::GlyphShape& shape);

private:
  HxSrVisFontFace() = default;

  FT_LibraryRec_* m_library = nullptr;
  FT_FaceRec_* m_face = nullptr;
  Bounds m_bounds;
  unsigned m_cellWidth = 0, m_cellHeight = 0;
};
