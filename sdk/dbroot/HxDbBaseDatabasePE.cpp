#include "dbroot/HxDbBaseDatabasePE.h"

#include "gi/HxCmEntityColor.h"

HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseDatabasePE, HxRxObject)

std::vector<std::uint32_t> HxDbBaseDatabasePE::devicePalette(HxRxObject*, std::uint32_t background) const
{
  const std::uint32_t* standard = hxcmDoziPalette(background);
  std::vector<std::uint32_t> palette(standard, standard + 256);
  return palette;
}

std::unique_ptr<HxDbTextIterator> HxDbBaseDatabasePE::createTextIterator(HxRxObject*, const wchar_t* text, int length,
                                                                         bool raw, const HxGiTextStyle* pStyle) const
{
  return std::make_unique<HxDbTextIterator>(text, length, raw, pStyle);
}
