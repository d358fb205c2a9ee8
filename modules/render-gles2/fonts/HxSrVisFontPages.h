#pragma once
// The letters past code 255 of one font file, as texts draw them: each glyph takes a cell of a
// page (an HxSrVisFont without an atlas) the first time a text asks for a letter it draws, the
// pages filling in that order whatever blocks of codes their letters come from. Memory grows
// with the glyphs drawn, and a code the file has no glyph for takes none.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "fonts/HxSrVisFont.h"
#include "kit/HxString.h"

class HxSrVisFontFace;

class HxSrVisFontPages
{
public:
  // The pages of the font file at the size in pixels; without any letter where FreeType cannot
  // open the file or it has no atlas.
  HxSrVisFontPages(const HxString& fontFile, unsigned size);
  ~HxSrVisFontPages();
  HxSrVisFontPages(const HxSrVisFontPages&) = delete;
  HxSrVisFontPages& operator=(const HxSrVisFontPages&) = delete;

  bool isOpen() const { return m_face != nullptr; }

  // A letter's page and the code of its cell there.
  struct Letter
  {
    const HxSrVisFont* page = nullptr;
    unsigned char code = 0;
  };
  // The letter of the character code; a null page where the file has no glyph for it.
  Letter letter(std::uint32_t code);
  // The file's missing-glyph box, which stands for the codes no typeface has a glyph for.
  Letter missingLetter();

  std::size_t pageCount() const { return m_pages.size(); }
  // The glyphs loaded, over all pages.
  std::size_t glyphCount() const { return m_cells.size(); }

private:
  Letter cellOf(unsigned glyphIndex);

  std::shared_ptr<HxSrVisFontFace> m_face;
  std::vector<HxSmartPtr<HxSrVisFont>> m_pages;
  // By glyph index: codes that share a glyph share its cell.
  std::unordered_map<unsigned, Letter> m_cells;
};
