#include "dbroot/HxDbBaseDatabasePE.h"

#include "gi/HxCmEntityColor.h"

HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseDatabasePE, HxRxObject)

std::vector<std::uint32_t> HxDbBaseDatabasePE::devicePalette(HxRxObject*, std::uint32_t background) const
{
  std::vector<std::uint32_t> palette(256);
  for (std::uint16_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t rgb = HxCmEntityColor::lookUpRGB(i);
    palette[i] = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }
  const std::uint32_t r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
  const bool light = 30 * r + 59 * g + 11 * b >= 100 * 128;
  palette[7] = light ? 0x000000 : 0xFFFFFF;
  return palette;
}
