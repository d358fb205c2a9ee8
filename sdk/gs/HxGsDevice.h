#pragma once

#include "gi/HxGiRasterImage.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

// A device that draws its views into pixels, as exports use for viewports they cannot
// vectorize. Each view lays its viewport (fractions, from the lower left) out over a
// rectangle of the device, the whole output unless set; an update draws every visible
// view and keeps the picture as the device's "RasterImage", at the depth its "BitPerPixel"
// setting asks for where the device offers one (24: R, G, B; 32: R, G, B and an opaque A),
// else at 24 bits.
class HxGsDevice : public HxRxObject
{
public:
  // Where a view's viewport falls on the picture, in pixels from the top-left corner: the
  // whole viewport (it may run past the picture) and the part of it on the picture.
  struct ViewArea
  {
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
    int partLeft = 0, partTop = 0, partWidth = 0, partHeight = 0;
  };

  HxGsDevice() : m_properties(hxrxCreateRxDictionary()) {}
  ~HxGsDevice() override;

  // The device's settings by name, as its clients set them; a device class offers the ones
  // it acts on and a plain device none.
  HxRxDictionary& properties() const { return *m_properties; }

  // The output in pixels; a minimum y above the maximum y has rows running top-down.
  void onSize(const HxGsDCRect& rect) { m_outputRect = rect; }
  const HxGsDCRect& outputRect() const { return m_outputRect; }

  // Appends a view with its viewport; answers its index.
  int addView(double minX, double minY, double maxX, double maxY);
  int numViews() const { return int(m_views.size()); }
  // HxError_InvalidIndex for a view the device does not have.
  void setViewport(int view, const HxGsDCRect& rect);
  bool isViewVisible(int view) const;
  void showView(int view, bool visible);
  // The device units one hundredth of a millimetre of lineweight takes in the view; 0 (the
  // default) draws lines as thin as the device draws them. A device that draws lineweights
  // reads it.
  void setLineweightToDcScale(int view, double scale);
  double lineweightToDcScale(int view) const;

  // The colour the picture starts from, as 0xRRGGBB.
  void setBackgroundColor(std::uint32_t color) { m_background = color; }
  std::uint32_t getBackgroundColor() const { return m_background; }
  // The colours of palette indices (red in the low byte). The device keeps a copy: hosts
  // may hold their render devices longer than the palette they were given lives.
  void setLogicalPalette(const std::uint32_t* pPalette, int numColors)
  {
    m_palette.assign(pPalette, pPalette && numColors > 0 ? pPalette + numColors : pPalette);
  }
  // Null when unset.
  const std::uint32_t* getLogicalPalette(int& numColors) const
  {
    numColors = int(m_palette.size());
    return m_palette.empty() ? nullptr : m_palette.data();
  }

  // Draws the visible views, in order, over the background.
  void update();
  // The "RasterImage" property: the picture of the last update, null before the first.
  HxGiRasterImagePtr rasterImage() const { return m_image; }
  // The bits per pixel of the pictures: 32 when "BitPerPixel" asks for 32, else 24.
  unsigned pictureDepth() const;

  // Where a view falls on a picture of the output's size.
  ViewArea viewArea(int view) const;

protected:
  // Draws the view's part on the picture into the image at that part's place.
  virtual void drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image) = 0;

private:
  struct View
  {
    double viewport[4] = {0.0, 0.0, 1.0, 1.0};
    bool hasLayout = false;
    HxGsDCRect layout;
    bool visible = true;
    double lineweightToDcScale = 0.0;
  };
  const View& viewRecord(int view) const;

  HxRxDictionaryPtr m_properties;
  HxGsDCRect m_outputRect;
  std::vector<View> m_views;
  std::uint32_t m_background = 0x00FFFFFF;
  std::vector<std::uint32_t> m_palette;
  HxGiRasterImagePtr m_image;
};

typedef HxSmartPtr<HxGsDevice> HxGsDevicePtr;
