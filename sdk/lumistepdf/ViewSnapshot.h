#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkResult.h"

#include <cstdint>
#include <string>

namespace lumistepdf {

// A view drawn into an RGB image, rows from the top.
struct ViewImage
{
  unsigned width = 0;
  unsigned height = 0;
  std::string rgb;
};

// Draws the device's active view at the given size through the registered GS device driver,
// in an offscreen GL context of its own, by way of a temporary device of the same database
// (so that the device's on-screen drawing is left alone). With zoomToExtents the camera is
// framed on what the view shows.
HxSkResult snapshotView(const HxSkGsDeviceId& device, unsigned width, unsigned height, std::uint32_t background,
                        bool zoomToExtents, ViewImage& image);

} // namespace lumistepdf
