// Pages of a font file's letters past code 255, filled as texts ask for them.
#include "fonts/HxSrVisFontPages.h"

#include "fonts/HxSrVisFontFace.h"

#include <utility>

HxSrVisFontPages::HxSrVisFontPages(const HxString& fontFile, unsigned size)
{
  std::unique_ptr<HxSrVisFontFace> face = HxSrVisFontFace::open(fontFile, size);
  if (face && !face->bounds().empty())
    m_face = std::move(face);
}

HxSrVisFontPages::~HxSrVisFontPages() = default;

HxSrVisFontPages::Letter HxSrVisFontPages::letter(std::uint32_t code)
{
  if (!m_face)
    return Letter();
  const unsigned glyph = m_face->glyphIndex(code);
  return glyph ? cellOf(glyph) : Letter();
}

HxSrVisFontPages::Letter HxSrVisFontPages::missingLetter()
{
  return m_face ? cellOf(0) : Letter();
}

HxSrVisFontPages::Letter HxSrVisFontPages::cellOf(unsigned glyphIndex)
{
  const auto known = m_cells.find(glyphIndex);
  if (known != m_cells.end())
    return known->second;
  Letter letter;
  letter.page = m_pages.empty() ? nullptr : m_pages.back().get();
  letter.code = letter.page ? m_pages.back()->addGlyph(glyphIndex) : 0;
  if (!letter.code) {
    // The last page is full: a new one.
    HxSmartPtr<HxSrVisFont> page = HxSrVisFont::createPage(m_face);
    letter.code = page->addGlyph(glyphIndex);
    m_pages.push_back(page);
    letter.page = page.get();
  }
  // A cell the map cannot take is given again: the page then holds the glyph twice.
  m_cells.emplace(glyphIndex, letter);
  return letter;
}
