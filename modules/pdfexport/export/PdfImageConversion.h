#pragma once

#include "gi/HxGiRasterImage.h"
#include "pdftoolkit/PDFImage.h"

namespace SX_PDF_2D_EXPORT {

// The grey above which a pixel turns white under the black-and-white policy; pictures the
// export renders itself (rendered viewports, hatch pictures) keep only their white white.
constexpr int kMonochromeThreshold = 127;
constexpr int kRenderedMonochromeThreshold = 254;

// The pixels of an image as the page's image takes them, under the export's colour policy
// (0 colours as they are, 1 black and white, 2 greys): the policy's raster transformer is
// wrapped around the image, and a policy other than 0 keeps one grey channel. An image
// with an alpha channel keeps it as the image's soft mask.
SX_PDF::PDFImageData dcImageToPdfImage(const HxGiRasterImage& image, int colorPolicy,
                                       int monochromeThreshold = kMonochromeThreshold);

// The colour an image is laid over (RGB words, red in the low byte, top byte kept) under the
// colour policy: black and white puts white ink on black when the ink is the brighter of the
// two, else black ink on white; greys turns it grey.
uint32_t imageBackground(uint32_t ink, uint32_t background, int colorPolicy);

} // namespace SX_PDF_2D_EXPORT
