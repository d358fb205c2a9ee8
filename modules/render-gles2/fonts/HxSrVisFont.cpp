// Bitmap font: atlas creation on first use, letter rectangles, and the cells of pages.
#include "fonts/HxSrVisFont.h"

#include "fonts/HxFontFileCache.h"
#include "fonts/HxSrVisFontFace.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisRendition.h"
#include "textures/HxSrVisTextureDef.h"

#include <utility>

namespace {

constexpr unsigned kAtlasColumns = 32;
// 32 columns by 7 rows make the 224 cells of codes 32 to 255. The atlas renderer has its own
// constants for this grid, and both must agree.
constexpr unsigned kAtlasRows = 7;
constexpr std::uint16_t kAtlasTextureOptions = 3;

// The address serves as the id, so the same texture gives the same id when it is added and when it
// is deleted.
std::uint64_t textureId(const HxSrVisTexture* texture)
{
  return reinterpret_cast<std::uintptr_t>(texture);
}

} // namespace

// A page reads its glyphs from the face its pages share.
struct HxSrVisFont::Page
{
  // Shared ownership keeps the face alive as long as one of its pages is.
  std::shared_ptr<HxSrVisFontFace> face;
};

HxSmartPtr<HxSrVisFont> HxSrVisFont::createFont(const wchar_t* typeface, unsigned size, unsigned value,
                                                unsigned char styleFlags, HxSrVisRendition* rendition)
{
  HxSmartPtr<HxSrVisFont> font = HxRxObjectImpl<HxSrVisFont>::createObject();
  font->setup(typeface, size, value, styleFlags, rendition);
  return font;
}

// Just records the request; the font file is first looked for in getTexture. An atlas already made
// isn't made again, so call this before then. The rendition isn't owned and must outlive the font,
// whose destructor calls it.
void HxSrVisFont::setup(const wchar_t* typeface, unsigned size, unsigned value, unsigned char styleFlags,
                        HxSrVisRendition* rendition)
{
  m_typeface = HxString(typeface);
  m_size = size;
  m_value = value;
  m_styleFlags = styleFlags;
  m_pRendition = rendition;
}

HxSrVisFont::~HxSrVisFont()
{
  // Runs while m_pAtlas still holds the texture, so the address can't yet belong to another one.
  if (m_pRendition && m_pAtlas)
    m_pRendition->onTextureDeleted(textureId(m_pAtlas.get()));
}

HxSmartPtr<HxSrVisFont> HxSrVisFont::createPage(const std::shared_ptr<HxSrVisFontFace>& face)
{
  HxSmartPtr<HxSrVisFont> page = HxRxObjectImpl<HxSrVisFont>::createObject();
  page->m_page.reset(new Page{face});
  if (!face->letterMetrics(page->m_metrics))
    page->m_metrics = LetterMetrics();
  return page;
}

unsigned char HxSrVisFont::addGlyph(unsigned glyphIndex)
{
  if (!m_page || m_placements.size() >= kCellsPerAtlas)
    return 0;
  GlyphPlacement placement;
  GlyphShape shape;
  m_page->face->outlineGlyph(glyphIndex, placement, shape);
  // Both or neither: a cell has a placement and a shape.
  m_placements.reserve(m_placements.size() + 1);
  m_shapes.reserve(m_shapes.size() + 1);
  // With room reserved in both lists, neither push can fail for want of memory, and the lists stay
  // equally long.
  m_placements.push_back(placement);
  m_shapes.push_back(std::move(shape));
  // The first glyph gets 32 and the 224th gets 32 + 224 - 1 = 255, so the code fits a byte and 0
  // stays free to mean failure.
  return static_cast<unsigned char>(32 + m_placements.size() - 1);
}

// Fills mutable members without a lock, so calls on one font must not overlap.
HxSmartPtr<HxSrVisTexture> HxSrVisFont::getTexture() const
{
  if (m_pAtlas || m_page)
    return m_pAtlas;
  // A typeface that is not installed is asked for again by the next call, at the cost of a
  // look-up in the process's answers rather than a new scan of the font folders.
  HxString file;
  if (!HxFontFileCache::findFontFile(m_typeface, m_styleFlags, file))
    return m_pAtlas;
  // Placements and shapes are handed over only along with a texture, so after a failure the font
  // still has no cells and the next call tries again.
  m_pAtlas = generateFontTextureFT(file, m_size, &m_placements, &m_shapes);
  if (!m_pAtlas)
    return m_pAtlas;
  if (!measureFontFT(file, m_size, m_metrics))
    m_metrics = LetterMetrics();
  if (m_pRendition) {
    HxSrVisTextureDef def;
    def.options = kAtlasTextureOptions;
    def.texture = m_pAtlas;
    m_pRendition->onTextureAdded(textureId(m_pAtlas.get()), def);
  }
  return m_pAtlas;
}

// For 'A' (65) in a 320 by 140 atlas, cells are 10 by 20, column and row are both 1, and u runs
// from 11/320 to 21/320, v from 21/140 to 40/140. Placements count on the one-texel shift to the
// right, so change both together.
HxSrVisFont::UVRect HxSrVisFont::letterRect(unsigned char code, double atlasWidth, double atlasHeight)
{
  UVRect rect;
  if (code < 32)
    return rect;
  const double cw = atlasWidth * 0.03125, ch = atlasHeight / kAtlasRows;
  const unsigned column = code % kAtlasColumns, row = (code - 32u) / kAtlasColumns;
  rect.u0 = (column * cw + 1) / atlasWidth;
  rect.v0 = (row * ch + 1) / atlasHeight;
  rect.u1 = (column * cw + 1 + cw) / atlasWidth;
  rect.v1 = (row * ch + ch) / atlasHeight;
  return rect;
}

HxSmartPtr<HxSrVisTexture> HxSrVisFont::getTextureForLetter(char letter, UVRect& rect) const
{
  rect = UVRect();
  HxSmartPtr<HxSrVisTexture> atlas = getTexture();
  // The cast matters where char is signed: code 228 would otherwise arrive as -28.
  if (atlas)
    rect = letterRect(static_cast<unsigned char>(letter), atlas->width(), atlas->height());
  return atlas;
}

HxSrVisFont::GlyphPlacement HxSrVisFont::glyphPlacement(unsigned char code) const
{
  // Wraps to a huge number for codes below 32, which the test of the code catches before the index
  // is used.
  const std::size_t cell = std::size_t(code) - 32;
  return hasCells() && code >= 32 && cell < m_placements.size() ? m_placements[cell] : GlyphPlacement();
}

// The reference points into the font's own list, so on a page it holds only until the next
// addGlyph, which may move the list.
const HxSrVisFont::GlyphShape& HxSrVisFont::glyphShape(unsigned char code) const
{
  static const GlyphShape kNone;
  const std::size_t cell = std::size_t(code) - 32;
  return hasCells() && code >= 32 && cell < m_shapes.size() ? m_shapes[cell] : kNone;
}

HxSrVisFont::LetterMetrics HxSrVisFont::letterMetrics() const
{
  return hasCells() ? m_metrics : LetterMetrics();
}

void HxSrVisFont::getLetterSize(unsigned& width, unsigned& height) const
{
  if (m_page) {
    width = m_page->face->cellWidth();
    height = m_page->face->cellHeight();
    return;
  }
  // Doesn't make the atlas: the size is 0 until getTexture has succeeded. The shift divides by the
  // 32 columns.
  width = m_pAtlas ? m_pAtlas->width() >> 5 : 0;
  height = m_pAtlas ? m_pAtlas->height() / kAtlasRows : 0;
}
