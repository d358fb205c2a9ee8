#pragma once

#include "HxWinRasterView.h"
#include "gs/HxGsBitmapDevice.h"

#include <vector>

// The bitmap device: its views, each over the whole output, look down the z axis in
// parallel projection (a view looking another way paints nothing); an update paints the
// faces of the shells their drawables draw (each face with its holes by the even-odd rule,
// sampled at pixel centres) in their colour over the background; a colour index is looked
// up in the device's palette. Its pictures have 32 bits per pixel unless "BitPerPixel" is
// set to 24.
class HxWinRasterDevice : public HxGsBitmapDevice
{
public:
  // The standard colours of colour indices over white until a palette is given.
  HxWinRasterDevice();
  HxGsViewPtr createView() override;
  // HxError 4 for a view of another kind.
  using HxGsBitmapDevice::addView;
  void addView(HxGsView* pView) override;
  bool eraseView(HxGsView* pView) override;
  void setLogicalPalette(const uint32_t* palette, int count) override;
  uint32_t paletteColor(uint16_t index) const { return index < m_palette.size() ? m_palette[index] : 0; }

protected:
  void drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image) override;

private:
  // By the index of the device's view; null once erased.
  std::vector<HxSmartPtr<HxWinRasterView>> m_views;
  std::vector<uint32_t> m_palette;
};
