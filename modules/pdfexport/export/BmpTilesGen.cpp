#include "export/BmpTilesGen.h"

#include "kit/HxError.h"

#include <algorithm>
#include <cstdlib>

namespace SX_PDF_2D_EXPORT {

BmpTilesGen::BmpTilesGen(HxGsDevice* pDevice, const HxGsDCRect& fullRect)
{
  init(pDevice, fullRect);
}

void BmpTilesGen::init(HxGsDevice* pDevice, const HxGsDCRect& fullRect)
{
  m_fullRect = fullRect;
  if (m_pDevice.get() != pDevice)
    m_pDevice = pDevice;
}

HxGiRasterImagePtr BmpTilesGen::regenTile(const HxGsDCRect& tile)
{
  if (!m_pDevice)
    throw HxError(kNullObjectPointer);
  const int64_t x1 = tile.m_min.x, y1 = tile.m_min.y, x2 = tile.m_max.x, y2 = tile.m_max.y;
  const int64_t w = std::abs(x2 - x1), h = std::abs(y2 - y1);
  const int64_t x0 = std::min(x1, x2), y0 = std::min(y1, y2);
  // The device keeps the tile's orientation.
  HxGsDCRect deviceRect;
  deviceRect.m_min = {x1 < x2 ? 0 : w, y1 < y2 ? 0 : h};
  deviceRect.m_max = {x1 < x2 ? w : 0, y1 < y2 ? h : 0};
  HxGsDCRect viewRect = m_fullRect;
  viewRect.m_min = {viewRect.m_min.x - x0, viewRect.m_min.y - y0};
  viewRect.m_max = {viewRect.m_max.x - x0, viewRect.m_max.y - y0};
  m_pDevice->onSize(deviceRect);
  for (int i = 0; i < m_pDevice->numViews(); ++i)
    m_pDevice->setViewport(i, viewRect);
  m_pDevice->update();
  return m_pDevice->rasterImage();
}

} // namespace SX_PDF_2D_EXPORT
