#pragma once

#include "gi/HxGiRasterImage.h"
#include "pdftoolkit/PDFImage.h"

namespace SX_PDF_2D_EXPORT {

// The pixels of an image as the page's image takes them, under the export's colour policy
// (0 colours as they are, 1 black and white, 2 greys): the policy's raster transformer is
// wrapped around the image, and a policy other than 0 keeps one grey channel. An image
// with an alpha channel keeps it as the image's soft mask.
SX_PDF::PDFImageData dcImageToPdfImage(const HxGiRasterImage& image, int colorPolicy);

} // namespace SX_PDF_2D_EXPORT
