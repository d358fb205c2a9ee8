#pragma once

#include "gs/HxGsCameraView.h"

// A view of the bitmap device: its camera and the drawables it shows.
class HxWinRasterView : public HxGsCameraView
{
public:
  HxWinRasterView() : HxGsCameraView(HxGePoint3d(0.0, 0.0, 1.0), HxGePoint3d()) {}
  // Whether the camera looks straight down the z axis in parallel projection, the one view
  // of a shell's outline the device paints.
  bool looksDownZ() const;
};
