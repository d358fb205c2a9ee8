#pragma once

#include "gs/HxGsDevice.h"
#include "gs/HxGsView.h"

#include <cstdint>

// A device that renders the drawables of views it makes into its picture: a graphics
// module's bitmap device (HxGsModule::createBitmapDevice). Colour indices take their
// colours from the device's logical palette.
class HxGsBitmapDevice : public HxGsDevice
{
public:
  // A new view of this device, not yet on it.
  virtual HxGsViewPtr createView() = 0;
  // Puts a view this device made on it, over the whole output.
  using HxGsDevice::addView;
  virtual void addView(HxGsView* pView) = 0;
  // Takes the view off the device; false when the device does not show it.
  virtual bool eraseView(HxGsView* pView) = 0;
  // The colours of colour indices, packed red in the low byte.
  virtual void setLogicalPalette(const std::uint32_t* palette, int count) = 0;
};

typedef HxSmartPtr<HxGsBitmapDevice> HxGsBitmapDevicePtr;
