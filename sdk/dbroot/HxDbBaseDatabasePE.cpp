#include "dbroot/HxDbBaseDatabasePE.h"

#include "gi/HxCmEntityColor.h"

HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseDatabasePE, HxRxObject)

std::vector<std::uint32_t> HxDbBaseDatabasePE::devicePalette(HxRxObject*, std::uint32_t background) const
{
  const std::uint32_t* standard = hxcmDoziPalette(background);
  std::vector<std::uint32_t> palette(standard, standard + 256);
  return palette;
}
