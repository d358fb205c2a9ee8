#pragma once

#include "gi/HxGiRasterImage.h"

namespace SX_PDF_2D_EXPORT
{

// The size an image goes out at: an image finer than the target resolution by more than a
// tenth of its own is brought down to it, and a coarser one is brought up only when asked.
// A larger copy is kept below 80 million bytes. `pixelUnits` is the device length of one
// pixel at `geomDPI` device units an inch. Answers false when the image stays as it is.
bool resampledImageSize(unsigned width, unsigned height, double pixelUnits, double geomDPI, double targetDPI,
                        bool upsample, unsigned& newWidth, unsigned& newHeight);

// The image at another size: each new pixel the average of the source pixels it covers.
HxGiRasterImageRGB resampleImage(const HxGiRasterImage& image, unsigned width, unsigned height);

} // namespace SX_PDF_2D_EXPORT
