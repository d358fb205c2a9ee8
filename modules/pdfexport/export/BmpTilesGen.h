#pragma once

#include "gs/HxGsDevice.h"

#include <memory>

namespace SX_PDF_2D_EXPORT {

// Renders a render device region by region: for each tile the device takes the tile's size
// and every view is shifted so that the tile's part of the full rectangle falls on it.
class BmpTilesGen
{
public:
  BmpTilesGen() = default;
  BmpTilesGen(HxGsDevice* pDevice, const HxGsDCRect& fullRect);
  void init(HxGsDevice* pDevice, const HxGsDCRect& fullRect);

  // The picture of one tile of the full rectangle (corners in any order); null when the
  // device keeps no picture.
  HxGiRasterImagePtr regenTile(const HxGsDCRect& tile);

private:
  HxGsDevicePtr m_pDevice;
  HxGsDCRect m_fullRect;
};

} // namespace SX_PDF_2D_EXPORT
