#pragma once
// The render module's bitmap font: one typeface at one pixel size, drawn from an atlas of
// the character codes 32 to 255 in 32 columns and 7 rows of equal cells, rendered with
// FreeType on first use and registered with the rendition. A page of a font file holds the
// letters past code 255 that texts draw, in cells of the same size without an atlas.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ge/HxGePoint2d.h"

#include "kit/HxString.h"
#include "textures/HxSrVisTexture.h"

class HxSrVisFontFace;
class HxSrVisRendition;

class HxSrVisFont : public HxRxObject
{
public:
  // Texture coordinates of a letter's cell: first corner u, v, then the opposite corner.
  struct UVRect
  {
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };

  static HxSmartPtr<HxSrVisFont> createFont(const wchar_t* typeface, unsigned size, unsigned value,
                                            unsigned char styleFlags, HxSrVisRendition* rendition);
  void setup(const wchar_t* typeface, unsigned size, unsigned value, unsigned char styleFlags,
             HxSrVisRendition* rendition);

  // The atlas, made when missing; null when no font file is found or it cannot be rendered.
  HxSmartPtr<HxSrVisTexture> getTexture() const;
  // The atlas and the letter's cell; a code below 32 gets a zero rectangle.
  HxSmartPtr<HxSrVisTexture> getTextureForLetter(char letter, UVRect& rect) const;
  // The cell size; 0 and 0 without an atlas, but a page's.
  void getLetterSize(unsigned& width, unsigned& height) const;

  // Where letters stand in their cells, as shares of a cell's height from its top: the
  // baseline, and the height of the capitals above it. Both 0 without an atlas, but a page's.
  struct LetterMetrics
  {
    double baseline = 0, capitals = 0;
  };
  LetterMetrics letterMetrics() const;
  // The metrics of the atlas generateFontTextureFT renders; false when FreeType cannot tell.
  static bool measureFontFT(const HxString& fontFile, unsigned size, LetterMetrics& metrics);
  // Where a letter stands on its line, in atlas pixels: how far it moves the pen, and the left
  // edge of what its letter rectangle shows, from the pen. Text drawn at these stands as in
  // print: each glyph at its own advance, not one pitch for all.
  struct GlyphPlacement
  {
    double advance = 0, cellLeft = 0;
  };
  // The placement of the letter in the atlas's cell of the code (32 to 255); zeros without an
  // atlas or for a code below 32.
  GlyphPlacement glyphPlacement(unsigned char code) const;
  // A letter's outline filled: triangles over points given in its cell as the atlas shows
  // it, x from the cell's left and y from its top, each as a share of the cell's width and
  // height (the rectangle letterRect gives). Drawn from these, a letter stays as sharp as a
  // line however far the view is zoomed in, where the atlas's pixels grow. The outline's
  // loops come first among the points, one after another, and end where loopEnds say; drawn
  // as lines around the fill, they keep strokes thinner than a pixel on the screen, which a
  // fill alone lets fall between the pixels' centres.
  struct GlyphShape
  {
    std::vector<HxGePoint2d> points;
    std::vector<std::array<std::uint32_t, 3>> triangles; // turning as the cell's own two do
    std::vector<std::uint32_t> loopEnds;
  };
  // The shape of the letter in the atlas's cell of the code (32 to 255); empty without an
  // atlas, for a code below 32 and for a letter that draws no ink.
  const GlyphShape& glyphShape(unsigned char code) const;
  // Renders the atlas of a font file with FreeType; null on failure. Placements and shapes,
  // when given, receive each cell's glyph placement and the shape of its outline.
  static HxSmartPtr<HxSrVisTexture> generateFontTextureFT(const HxString& fontFile, unsigned size,
                                                          std::vector<GlyphPlacement>* placements = nullptr,
                                                          std::vector<GlyphShape>* shapes = nullptr);
  static constexpr unsigned kCellsPerAtlas = 224;

  // A page of the font file open in the face: its cells, as large as the file's atlas cells,
  // take the glyphs addGlyph gives them one by one, each drawn from its outline. A page has no
  // atlas (getTexture answers null); its letter size, metrics, placements and shapes are those
  // of its cells.
  static HxSmartPtr<HxSrVisFont> createPage(const std::shared_ptr<HxSrVisFontFace>& face);
  // Loads the glyph into the page's next cell and answers that cell's code (32 to 255); 0 when
  // the page is full or is no page.
  unsigned char addGlyph(unsigned glyphIndex);
  // A cell's width for a measured glyph span: the span plus its remainder modulo 4.
  static unsigned cellWidthForSpan(unsigned span) { return span + span % 4; }
  static UVRect letterRect(unsigned char code, double atlasWidth, double atlasHeight);

  const HxString& typeface() const { return m_typeface; }
  unsigned size() const { return m_size; }

protected:
  HxSrVisFont() = default;
  ~HxSrVisFont() override;

private:
  // Whether the font's cells are known: its atlas is made, or it is a page.
  bool hasCells() const { return m_pAtlas || m_page; }

  struct Page;

  HxString m_typeface;
  unsigned m_size = 0;
  unsigned m_value = 0;
  unsigned char m_styleFlags = 0;
  HxSrVisRendition* m_pRendition = nullptr;
  mutable HxSmartPtr<HxSrVisTexture> m_pAtlas;
  mutable LetterMetrics m_metrics;
  mutable std::vector<GlyphPlacement> m_placements;
  mutable std::vector<GlyphShape> m_shapes;
  std::unique_ptr<Page> m_page;
};
