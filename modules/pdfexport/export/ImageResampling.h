#pragma once

#include "pdftoolkit/PDFImage.h"

namespace SX_PDF_2D_EXPORT {

// Whether every sample of a one-component image is black or white.
bool isTwoColorImage(const SX_PDF::PDFImageData& image);

// The image at a new pixel size: each new pixel the mean of the source pixels it covers
// when shrinking, interpolated between the nearest four when growing. A two-colour image
// (as isTwoColorImage finds it) stays two-colour: dithered by error diffusion when shrunk,
// thresholded when grown. A soft mask is resampled with the pixels.
SX_PDF::PDFImageData resampleImage(const SX_PDF::PDFImageData& image, int width, int height, bool twoColor);

// The scale that brings an image of `imageDPI` to `targetDPI`, or 1 when the two are within
// a tenth of the image's resolution of each other, or when it would grow the image and
// growing is not allowed. Growing is held to 80,000,000 bytes of pixels.
double resamplingScale(const SX_PDF::PDFImageData& image, double imageDPI, double targetDPI, bool upsample);

} // namespace SX_PDF_2D_EXPORT
